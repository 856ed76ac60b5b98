/*
 * Runs command lines through the whole path from arguments to scanned names, on real files in a
 * temporary folder mapped as C:. The fixture's `scanned` turns the arguments into settings, the
 * settings into a listing target and the target into a sorted list of names, which the tests
 * compare with what the folder should give. The files must exist before `scanned` is called,
 * because it reads the folder at once. Tests that look at the target itself, such as its DOS
 * folder or its failure, pass a pointer to receive it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/host_args.h"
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
    // WORK and EMPTY are the whole root, which is why listing "\" must give just these two names.
    root.make_folder("WORK");
    root.make_folder("EMPTY");
  }

  // The names the scan keeps for a command line, and the target it scanned.
  names scanned(const std::vector<std::string>& command_line, listing_target* scanned_target) {
    // WORK is the current folder, so "*.c" searches C:\WORK and "../EMPTY" reaches its sibling.
    drive_table drives(drive_settings{{{'C', root.path()}}, root / "WORK"});
    drive_files files(drives);
    std::vector<std::string> args{"vux"};
    args.insert(args.end(), command_line.begin(), command_line.end());
    const auto kind_of = [&drives](std::string_view path) { return drives.host_path_kind(path); };
    // The environment lookup finds nothing, so a variable set on the host cannot change the
    // expected names.
    const run_settings settings = settings_from(
        args, [](const char*) { return std::nullopt; },
        [&kind_of](std::string_view arg) { return is_host_path_argument(arg, kind_of); });
    const listing_target target = listing_target_for(settings, files, drives);
    if (scanned_target != nullptr) *scanned_target = target;
    names found;
    // With a failure set the rules are unset, so there is nothing to scan.
    if (target.failure) return found;
    for (const listed_entry& listed : scan_entries(target.rules, files).entries) {
      found.emplace_back(listed.entry.name);
    }
    // Folder order depends on the host. In byte order "." comes before the letters, and the lists
    // below are written that way.
    std::sort(found.begin(), found.end());
    return found;
  }
  names scanned(const std::vector<std::string>& command_line) {
    return scanned(command_line, nullptr);
  }

  temp_folder root;
};

TEST_F(scan_fixture, dot_entries_and_patterns) {
  root.make_file("WORK/A.C");
  root.make_file("WORK/README");
  EXPECT_EQ(scanned({}), (names{".", "..", "A.C", "README"}));
  // "*.*" also takes README, which has no dot, but it loses ".".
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
  // The pattern is typed in lower case and still removes TEST.C and TOOL.C, since the parser
  // upper-cases DOS arguments.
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
  // Without its write bits the file counts as read-only, so -ar finds it; -aa still does too.
  ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
  ASSERT_EQ(symlink("PLAIN.TXT", (root / "WORK/link").c_str()), 0);
  ASSERT_EQ(mkfifo((root / "WORK/pipe").c_str(), 0644), 0);

  const names everything{".", "..", "HIDDEN~1", "LINK", "LOCKED.TXT", "PIPE", "PLAIN.TXT", "SUB"};
  EXPECT_EQ(scanned({}), everything);
  // One matching attribute is enough: LOCKED.TXT is listed under -aa and under -ar, LINK under -aa
  // and under -as.
  EXPECT_EQ(scanned({"-aa"}), (names{"HIDDEN~1", "LINK", "LOCKED.TXT", "PLAIN.TXT"}));
  EXPECT_EQ(scanned({"-ad"}), (names{".", "..", "SUB"}));
  EXPECT_EQ(scanned({"-ah"}), (names{"HIDDEN~1"}));
  EXPECT_EQ(scanned({"-as"}), (names{"LINK", "PIPE"}));
  EXPECT_EQ(scanned({"-ar"}), (names{"LOCKED.TXT"}));
  EXPECT_EQ(scanned({"-aan"}), everything);
  // A bare -a turns the filter on with an empty mask, so no entry passes. The n of -an lets all of
  // them through again, even the folder SUB.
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

TEST_F(scan_fixture, host_paths_and_long_names) {
  for (const char* name :
       {"a.conf", "b.conf", "CMakeLists.txt", "My Notes.txt", "Case", "case", "sub/x.c"}) {
    // "Case" and "case" must become two files, so the temporary folder has to be on a file system
    // that tells case apart.
    root.make_file(std::string("WORK/") + name);
  }
  const std::string work = root / "WORK";
  // These are the 8.3 aliases: "a.conf" has its extension cut to three letters, "My Notes.txt"
  // loses its space and keeps six letters before "~1", and the twin of CASE gets a number.
  const names everything{".",      "..",           "A~1.CON",      "B~1.CON", "CASE",
                         "CASE~1", "CMAKEL~1.TXT", "MYNOTE~1.TXT", "SUB"};
  const names conf{"A~1.CON", "B~1.CON"};
  struct path_case {
    std::vector<std::string> args;
    names expected;
  };
  // A folder given first is listed by its contents, with or without the final "/". Given later it
  // counts by its last component, so `work + "/sub"` in third place adds SUB itself and not X.C.
  const path_case cases[] = {
      {{work}, everything},
      {{work + "/"}, everything},
      {{work + "/*.conf"}, conf},
      {{work + "/CMakeLists.txt"}, {"CMAKEL~1.TXT"}},
      {{"sub/"}, {".", "..", "X.C"}},
      {{"./sub"}, {".", "..", "X.C"}},
      {{"../EMPTY"}, {".", ".."}},
      {{work + "/a.conf", work + "/b.conf", work + "/sub"}, {"A~1.CON", "B~1.CON", "SUB"}},
      {{"*.conf"}, conf},  // the long names, in the current folder
      {{"-x", "*.conf"}, {".", "..", "CASE", "CASE~1", "CMAKEL~1.TXT", "MYNOTE~1.TXT", "SUB"}},
      {{"case"}, {"CASE", "CASE~1"}},  // both twins: case is not counted
      {{"my notes*"}, {"MYNOTE~1.TXT"}},
      {{"a*", "./b.conf"}, conf},
      {{"*.conf", "-x", work + "/b.conf"}, {"A~1.CON"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scanned(c.args), c.expected) << ::testing::PrintToString(c.args);
  }

  listing_target target;
  scanned({work + "/sub"}, &target);
  EXPECT_EQ(target.rules.search_dir, "C:\\WORK\\SUB");
  EXPECT_EQ(target.tree_root, "C:\\WORK\\SUB");
  EXPECT_EQ(target.drive, 'C' - 'A');
  EXPECT_EQ(target.host_path, work + "/sub");
  // The same target is passed again; `scanned` overwrites it whole, so the host path of the
  // previous call must be gone.
  scanned({"a.conf"}, &target);
  EXPECT_EQ(target.host_path, "") << "a DOS file specification";
}

TEST_F(scan_fixture, host_paths_that_cannot_be_listed) {
  root.make_file("WORK/a.conf");
  root.make_file("WORK/sub/x.c");
  const std::string work = root / "WORK";
  struct failure_case {
    std::vector<std::string> args;
    std::string path;
    std::string reason;
    bool of_folder;
  };
  // The flag `of_folder` is true where the first path fails and false where a later one or an
  // exclusion does. In the fifth row "sub/x.c" makes WORK/sub the folder listed, which leaves
  // `work + "/a.conf"` outside it.
  const failure_case cases[] = {
      {{work + "/missing/"}, work + "/missing/", "path not found", true},
      {{work + "/missing/*.c"}, work + "/missing/*.c", "path not found", true},
      {{work + "/a.conf/"}, work + "/a.conf/", "path not found", true},
      {{"/"}, "/", "not on any drive", true},  // above C:'s root here
      {{"sub/x.c", work + "/a.conf"}, work + "/a.conf", "not in the folder listed", false},
      {{"*.c", "sub/x.c"}, "sub/x.c", "not in the folder listed", false},
      {{"\\DOS\\*.C", "./a.conf"}, "./a.conf", "not in the folder listed", false},
      {{"*.c", "-x", "gone/x"}, "gone/x", "path not found", false},
  };
  for (const auto& c : cases) {
    listing_target target;
    scanned(c.args, &target);
    const std::string name = ::testing::PrintToString(c.args);
    // The checks below dereference the failure, so the test has to stop here when there is none.
    ASSERT_TRUE(target.failure) << name;
    EXPECT_EQ(target.failure->path, c.path) << name;
    EXPECT_EQ(target.failure->reason, c.reason) << name;
    EXPECT_EQ(target.failure->of_folder, c.of_folder) << name;
  }
}

TEST_F(scan_fixture, a_large_folder_is_scanned_whole) {
  for (int i = 0; i < 5000; ++i) root.make_file("WORK/F" + std::to_string(i) + ".DAT");
  const names found = scanned({"*.dat"});
  // `front` needs a list that is not empty, so a wrong count ends the test here.
  ASSERT_EQ(found.size(), 5000u);
  EXPECT_EQ(found.front(), "F0.DAT");
  // The two names more than the 5000 files are "." and "..".
  EXPECT_EQ(scanned({}).size(), 5002u);
}

}  // namespace
}  // namespace vux
