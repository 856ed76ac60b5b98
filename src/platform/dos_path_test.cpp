#include "platform/dos_path.h"

#include <gtest/gtest.h>

namespace vux {
namespace {

TEST(dos_path, takes_paths_apart) {
  const struct {
    const char* text;
    int drive;
    bool absolute;
    std::vector<std::string> folders;
    const char* last;
  } cases[] = {
      {"C:\\UTIL\\*.*", 2, true, {"UTIL"}, "*.*"},
      {"\\*.*", -1, true, {}, "*.*"},
      {"*.*", -1, false, {}, "*.*"},
      {"a:\\*.*", 0, true, {}, "*.*"},
      {"z:*.*", 25, false, {}, "*.*"},
      {"C:DOS\\*.*", 2, false, {"DOS"}, "*.*"},
      {"..\\X\\.\\*.*", -1, false, {"..", "X", "."}, "*.*"},
      {"C:\\UTIL\\", 2, true, {"UTIL"}, ""},
      {"", -1, false, {}, ""},
      {"C:", 2, false, {}, ""},
      {"A\\B:C\\*.*", -1, false, {"A", "B:C"}, "*.*"},
  };
  for (const auto& c : cases) {
    const std::optional<dos_path> path = parse_dos_path(c.text);
    ASSERT_TRUE(path) << c.text;
    EXPECT_EQ(path->drive, c.drive) << c.text;
    EXPECT_EQ(path->absolute, c.absolute) << c.text;
    EXPECT_EQ(path->folders, c.folders) << c.text;
    EXPECT_EQ(path->last, c.last) << c.text;
  }
}

TEST(dos_path, refuses_invalid_paths) {
  for (const char* text : {"C:\\UTIL\\\\*.*", "\\\\*.*", "C:\\\\", "1:\\*.*", "::", "A\\\\B"}) {
    EXPECT_FALSE(parse_dos_path(text)) << text;
  }
}

TEST(dos_path, joins_dots_lexically_and_never_above_the_root) {
  const std::vector<std::string> work{"HOME", "WORK"};
  const struct {
    const char* what;
    std::vector<std::string> start;
    std::vector<std::string> typed;
    std::vector<std::string> expected;
  } cases[] = {
      {"down", work, {"SRC"}, {"HOME", "WORK", "SRC"}},
      {"dot", work, {".", "SRC", "."}, {"HOME", "WORK", "SRC"}},
      {"up", work, {".."}, {"HOME"}},
      {"up past the root", work, {"..", "..", "..", "..", "ETC"}, {"ETC"}},
      {"up from the root", {}, {".."}, {}},
      {"up after down", {}, {"A", "..", "B"}, {"B"}},
  };
  for (const auto& c : cases) EXPECT_EQ(join_folders(c.start, c.typed), c.expected) << c.what;
}

}  // namespace
}  // namespace vux
