/*
 * Scans a drive held in memory and compares the 8.3 names that come back, order included, with
 * lists written out by hand. The fixture fills the drive anew for each test, and `kept` reduces a
 * scan to its names. Rules are written as directory, patterns, exclusions and attribute selection,
 * and an empty selection stands for a scan without -a.
 */
#include "scan/scan_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/drive_files.h"
#include "support/memory_drive.h"

namespace vux {
namespace {

using names = std::vector<std::string>;

// C: holds a label and SUB, whose entries cover every kind the filter tells apart.
class scan_over_memory : public ::testing::Test {
 protected:
  // The order of these calls is the directory order the tests expect. "." and ".." are not added
  // here, yet a scan of SUB lists them first and a scan of the root does not.
  scan_over_memory() {
    drive_.add("VOLUME", attr_volume_label);
    drive_.add("SUB\\MAIN.C");
    drive_.add("SUB\\TEST.C");
    drive_.add("SUB\\TOOL.H", attr_archive | attr_read_only);
    drive_.add("SUB\\HIDDEN.SYS", attr_hidden | attr_system);
    drive_.add("SUB\\LONGNA~1.TXT", attr_archive, 10, "Long name.txt");
    drive_.add("SUB\\DIR", attr_directory);
  }

  // Drops `failure`, so a folder that is not there would look like one without a match.
  std::vector<std::string> kept(scan_rules rules) {
    names found;
    // Naming a data member keeps the whole returned temporary alive for the loop.
    for (const listed_entry& listed : scan_entries(rules, files_).entries) {
      found.emplace_back(listed.entry.name_view());
    }
    return found;
  }

  testing::memory_drive drive_;
  // Members are initialised in order, so `drive_` must stand before `files_`, which is built from
  // it while it is still empty.
  drive_files files_{std::make_unique<testing::memory_drives>(drive_)};
};

// One bit of `mask` is enough: read-only with system keeps both TOOL.H and HIDDEN.SYS, though
// neither has both.
attr_selection only(std::uint8_t mask) { return {mask, true, false}; }

// "*NAME.TXT" excludes by the long name alone: on LONGNA~1.TXT the "*" stops at the first N, where
// G follows and not A.
TEST_F(scan_over_memory, keeps_what_the_patterns_and_the_attributes_admit_in_folder_order) {
  const struct {
    const char* name;
    scan_rules rules;
    names expected;
  } cases[] = {
      {"everything",
       {"C:\\SUB", {"*"}, {}, {}},
       {".", "..", "MAIN.C", "TEST.C", "TOOL.H", "HIDDEN.SYS", "LONGNA~1.TXT", "DIR"}},
      {"a pattern", {"C:\\SUB", {"*.C"}, {}, {}}, {"MAIN.C", "TEST.C"}},
      {"an exclusion", {"C:\\SUB", {"*.C"}, {"T*"}, {}}, {"MAIN.C"}},
      {"two patterns, one exclusion",
       {"C:\\SUB", {"*.C", "*.H"}, {"M*"}, {}},
       {"TEST.C", "TOOL.H"}},
      {"a pattern of the long name", {"C:\\SUB", {"long*"}, {}, {}}, {"LONGNA~1.TXT"}},
      {"an exclusion of the long name", {"C:\\SUB", {"*.TXT"}, {"*NAME.TXT"}, {}}, {}},
      {"hidden alone", {"C:\\SUB", {"*"}, {}, only(attr_hidden)}, {"HIDDEN.SYS"}},
      {"folders alone", {"C:\\SUB", {"*"}, {}, only(attr_directory)}, {".", "..", "DIR"}},
      {"read-only or system",
       {"C:\\SUB", {"*"}, {}, only(attr_read_only | attr_system)},
       {"TOOL.H", "HIDDEN.SYS"}},
      {"the root has no label but by its bit", {"C:", {"*"}, {}, {}}, {"SUB"}},
      {"the label by its bit", {"C:", {"*"}, {}, only(attr_volume_label)}, {"VOLUME"}},
  };
  for (const auto& c : cases) EXPECT_EQ(kept(c.rules), c.expected) << c.name;
}

// Both tables are empty, so only `failure` tells the two cases apart.
TEST_F(scan_over_memory, a_folder_that_is_not_there_is_a_failure_and_no_match_is_none) {
  const scanned_entries missing = scan_entries({"C:\\NONE", {"*"}, {}, {}}, files_);
  EXPECT_TRUE(missing.entries.empty());
  EXPECT_EQ(missing.failure, find_error::path_not_found);
  const scanned_entries none = scan_entries({"C:\\SUB", {"*.Z"}, {}, {}}, files_);
  EXPECT_TRUE(none.entries.empty());
  EXPECT_EQ(none.failure, std::nullopt);
}

}  // namespace
}  // namespace vux
