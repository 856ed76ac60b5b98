// The set of patterns against the one-by-one match it stands for, over patterns with and
// without wildcards and names that differ from them by case, by a character, or not at all.
#include "scan/pattern_set.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "scan/scan_entries.h"

namespace vux {
namespace {

TEST(pattern_set, matches_as_every_pattern_tried_in_turn) {
  const std::vector<std::string> patterns = {"README.TXT", "CMAKELISTS.TXT", "*.C", "A?C",
                                             ".",          "NOTES",          "",    "X*Y.*"};
  const struct {
    std::string name;
    std::string long_name;
  } entries[] = {
      {"README.TXT", ""},
      {"readme.txt", ""},
      {"README.TX", ""},
      {"CMAKEL~1.TXT", "CMakeLists.txt"},
      {"CMAKEL~1.TXT", "CMakeLists.tx"},
      {"MAIN.C", ""},
      {"ABC", ""},
      {"AC", ""},
      {".", ""},
      {"..", ""},
      {"NOTES~1", "notes"},
      {"NOTES", "Notes."},
      {"XAY.Z", ""},
      {"OTHER", "x-y.z"},
      {"OTHER", ""},
  };
  const pattern_set set(patterns);
  for (const auto& e : entries) {
    const bool one_by_one = std::any_of(patterns.begin(), patterns.end(), [&](const auto& p) {
      return pattern_matches(p, e.name, e.long_name);
    });
    EXPECT_EQ(set.matches(e.name, e.long_name), one_by_one) << e.name << " " << e.long_name;
  }
  EXPECT_TRUE(set.matches("CMAKEL~1.TXT", "CMakeLists.txt"));
  EXPECT_FALSE(pattern_set({}).matches("README.TXT", "readme.txt"));
}

}  // namespace
}  // namespace vux
