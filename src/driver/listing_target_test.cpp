#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/run_driver.h"
#include "platform/drive_files.h"
#include "platform/host/drive_table.h"
#include "scan/scan_entries.h"
#include "support/temp_folder.h"

namespace vux {
namespace {

using testing::temp_folder;
using names = std::vector<std::string>;

// A folder mapped as C:, the process in its WORK subfolder.
class scan_fixture : public ::testing::Test {
 protected:
  scan_fixture() {
    root.make_folder("WORK");
    root.make_folder("EMPTY");
  }

  // The names the scan keeps for a command line.
  names scanned(const std::vector<std::string>& command_line) {
    drive_files files(
        std::make_unique<drive_table>(drive_settings{{{'C', root.path()}}, root / "WORK"}));
    std::vector<std::string> args{"vux"};
    args.insert(args.end(), command_line.begin(), command_line.end());
    const run_settings settings = settings_from(args, [](const char*) { return std::nullopt; });
    const listing_target target = listing_target_for(settings, files);
    names found;
    for (const file_entry& entry : scan_entries(target.rules, files).entries) {
      found.emplace_back(entry.name);
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  temp_folder root;
};

TEST_F(scan_fixture, dot_entries_and_patterns) {
  root.make_file("WORK/A.C");
  root.make_file("WORK/README");
  EXPECT_EQ(scanned({}), (names{".", "..", "A.C", "README"}));
  EXPECT_EQ(scanned({"*.*"}), (names{"..", "A.C", "README"}));
  EXPECT_EQ(scanned({"*.c"}), (names{"A.C"}));
  EXPECT_EQ(scanned({"..\\EMPTY\\"}), (names{".", ".."}));
  EXPECT_EQ(scanned({"..\\EMPTY\\*.C"}), (names{}));
  // At a drive's root there are no dot entries to list.
  EXPECT_EQ(scanned({"\\"}), (names{"EMPTY", "WORK"}));
}

TEST_F(scan_fixture, exclusions_and_further_specifications) {
  for (const char* name : {"MAIN.C", "TEST.C", "TOOL.C", "MAIN.H", "NOTES.TXT"}) {
    root.make_file(std::string("WORK/") + name);
  }
  root.make_file("SRC/MAIN.H");
  EXPECT_EQ(scanned({"*.c", "-x", "t*.c"}), (names{"MAIN.C"}));
  EXPECT_EQ(scanned({"*.c", "*.h", "-x", "t*"}), (names{"MAIN.C", "MAIN.H"}));
  // A later file specification keeps its path and so matches no bare name.
  EXPECT_EQ(scanned({"*.c", "\\SRC\\*.H"}), (names{"MAIN.C", "TEST.C", "TOOL.C"}));
  // ".*" takes ".." but not ".": the name is used up before the "*".
  EXPECT_EQ(scanned({"-x", "*.c", "*.h", ".*"}), (names{".", "NOTES.TXT"}));
}

TEST_F(scan_fixture, attribute_selection) {
  root.make_file("WORK/PLAIN.TXT");
  root.make_file("WORK/.hidden");
  root.make_folder("WORK/SUB");
  const std::string locked = root.make_file("WORK/LOCKED.TXT");
  ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
  ASSERT_EQ(symlink("PLAIN.TXT", (root / "WORK/link").c_str()), 0);
  ASSERT_EQ(mkfifo((root / "WORK/pipe").c_str(), 0644), 0);

  const names everything{".", "..", "HIDDEN~1", "LINK", "LOCKED.TXT", "PIPE", "PLAIN.TXT", "SUB"};
  EXPECT_EQ(scanned({}), everything);
  EXPECT_EQ(scanned({"-aa"}), (names{"HIDDEN~1", "LINK", "LOCKED.TXT", "PLAIN.TXT"}));
  EXPECT_EQ(scanned({"-ad"}), (names{".", "..", "SUB"}));
  EXPECT_EQ(scanned({"-ah"}), (names{"HIDDEN~1"}));
  EXPECT_EQ(scanned({"-as"}), (names{"LINK", "PIPE"}));
  EXPECT_EQ(scanned({"-ar"}), (names{"LOCKED.TXT"}));
  EXPECT_EQ(scanned({"-aan"}), everything);
  EXPECT_EQ(scanned({"-a"}), (names{}));
  EXPECT_EQ(scanned({"-an"}), everything);
  EXPECT_EQ(scanned({"-av"}), (names{}));  // host drives have no volume label
}

TEST_F(scan_fixture, folders_that_cannot_be_searched) {
  EXPECT_EQ(scanned({"\\NOWHERE\\"}), (names{}));
  EXPECT_EQ(scanned({"Q:"}), (names{}));
  root.make_file("WORK/FILE.TXT");
  EXPECT_EQ(scanned({"FILE.TXT\\"}), (names{}));
}

TEST_F(scan_fixture, a_large_folder_is_scanned_whole) {
  for (int i = 0; i < 5000; ++i) root.make_file("WORK/F" + std::to_string(i) + ".DAT");
  const names found = scanned({"*.dat"});
  ASSERT_EQ(found.size(), 5000u);
  EXPECT_EQ(found.front(), "F0.DAT");
  EXPECT_EQ(scanned({}).size(), 5002u);
}

}  // namespace
}  // namespace vux
