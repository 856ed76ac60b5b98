/*
 * Checks the drive table against real files in temporary folders, with openers and a problem sink
 * that record what they are given. The recorded lists show when an image is opened, how often, and
 * how a problem is worded. Tests that change the environment, the current directory or the user
 * run their body in a helper and get back an optional result. Several tests depend on the order of
 * their steps, because the first use of a letter changes the table.
 */
#include "platform/host/drive_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/memory_drive.h"
#include "support/temp_folder.h"

namespace vux {
namespace {

using testing::temp_folder;

// Runs in a child because it changes the environment and the current directory, which belong to
// the whole process and would leak into other tests.
TEST(drive_settings, come_from_the_environment_and_the_current_directory) {
  temp_folder t;
  const std::string work = t.make_folder("work");
  const std::optional<bool> read = testing::run_in_child([&work] {
    // The environment the tests are started in may hold mappings of its own, which would spoil the
    // count of one below.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      ::unsetenv((std::string("VUX_DRIVE_") + letter).c_str());
    }
    ::setenv("VUX_DRIVE_Q", "/some/where", 1);
    ::setenv("VUX_DRIVE_c", "/lower/case/is/not/read", 1);
    if (::chdir(work.c_str()) != 0) return false;
    const drive_settings settings = read_drive_settings();
    // A size of one shows that the lower-case VUX_DRIVE_c was passed over: only 'A' to 'Z' are
    // looked up, and names of variables are case-sensitive.
    return settings.mappings.size() == 1 && settings.mappings.at('Q') == "/some/where" &&
           settings.current_dir == work;
  });
  // First that there is an answer at all, then that the answer is true.
  ASSERT_TRUE(read);
  EXPECT_TRUE(*read);
}

// Removing the folder the process stands in makes getcwd fail with an error other than ERANGE, so
// the loop in read_drive_settings ends without setting a directory.
TEST(drive_settings, a_deleted_current_directory_reads_as_none) {
  temp_folder t;
  const std::string gone = t.make_folder("gone");
  const std::optional<bool> read = testing::run_in_child([&gone] {
    if (::chdir(gone.c_str()) != 0 || ::rmdir(gone.c_str()) != 0) return false;
    return read_drive_settings().current_dir.empty();
  });
  ASSERT_TRUE(read);
  EXPECT_TRUE(*read);
}

// No opener is given, so E: is invalid whatever the file holds. G: has an empty mapping, which is
// skipped, and H: names a character device, neither folder nor image.
TEST(drive_table, maps_host_folders_and_nothing_else) {
  temp_folder t;
  t.make_folder("folder");
  t.make_file("image.img", std::string(512, '\0'));
  const drive_table drives(drive_settings{{{'D', t / "folder"},
                                           {'E', t / "image.img"},
                                           {'F', t / "missing"},
                                           {'G', ""},
                                           {'H', "/dev/null"}},
                                          {}});
  EXPECT_TRUE(drives.drive('C' - 'A')) << "C: is the host's root unless mapped";
  EXPECT_TRUE(drives.drive('D' - 'A'));
  for (const char letter : {'A', 'E', 'F', 'G', 'H', 'Z'}) {
    EXPECT_FALSE(drives.drive(letter - 'A')) << letter;
  }
  // One below and one above the range 0 to 25 give null rather than reading outside the arrays.
  EXPECT_FALSE(drives.drive(-1));
  EXPECT_FALSE(drives.drive(26));
}

// Each letter shows how one form of mapping is taken apart. The opener always fails with a text,
// so a drive is never made, and the path and part it was asked for can be compared.
TEST(drive_table, images_are_opened_when_first_used_with_the_part_their_mapping_names) {
  temp_folder t;
  t.make_file("disk.img");
  t.make_file("odd@5");  // a file that has the whole name is no partition
  const std::string disk = t / "disk.img";
  std::vector<std::string> asked;
  std::vector<std::string> problems;
  const drive_table drives(
      drive_settings{{{'D', disk},
                      {'E', disk + "@5"},
                      {'F', disk + "@255"},
                      {'G', disk + "@4096"},  // the disk says which numbers it has
                      {'H', disk + "@0"},
                      {'I', t / "missing.img@1"},
                      {'J', t / "odd@5"},
                      {'K', disk + "@boot"},
                      {'L', disk + "@boot@2"},
                      {'M', disk + "@boots"}},
                     {}},
      [&asked](const std::string& path, const image_part& part) {
        // Path and part are joined again, so one string shows how the mapping was split: D: gives
        // the bare path, E: the path with "@5".
        asked.push_back(path + image_part_suffix(part));
        return opened<dos_drive>{nullptr, "no volume"};
      },
      [&problems](std::string_view problem) { problems.emplace_back(problem); });
  EXPECT_TRUE(asked.empty()) << "nothing is opened before it is used";
  const struct {
    char letter;
    const char* opened;  // nothing: the drive is invalid without an image
  } cases[] = {
      {'D', "disk.img"},        {'E', "disk.img@5"}, {'F', "disk.img@255"}, {'G', "disk.img@4096"},
      {'H', "disk.img@0"},      {'I', nullptr},      {'J', "odd@5"},        {'K', "disk.img@boot"},
      {'L', "disk.img@boot@2"}, {'M', nullptr},
  };
  for (const auto& c : cases) {
    asked.clear();
    problems.clear();
    const int index = c.letter - 'A';
    EXPECT_FALSE(drives.drive(index)) << c.letter;
    // unreadable() goes through drive() as well, so this is a second use of the letter; the list
    // below still holds a single opening. I: and M: never had an image and are invalid without
    // being unreadable.
    EXPECT_EQ(drives.unreadable(index), c.opened != nullptr) << c.letter;
    if (!c.opened) {
      EXPECT_TRUE(asked.empty()) << c.letter;
      continue;
    }
    // For J: the expected name is the whole "odd@5": the file exists, so nothing is split off.
    const std::string where = t / c.opened;
    EXPECT_EQ(asked, std::vector<std::string>{where}) << c.letter << ": opened once";
    EXPECT_EQ(problems,
              std::vector<std::string>{std::string{c.letter} + ": " + where + ": no volume"})
        << c.letter;
  }
}

TEST(drive_table, host_folders_as_dos_paths_on_the_longest_root) {
  temp_folder t;
  t.make_folder("c/Long Folder/inner");
  t.make_folder("c/d/sub");
  t.make_file("c/file.txt");
  // D: lies inside C:'s folder, so paths below c/d have two possible roots. The current directory
  // is two levels deep, which gives the relative cases something to climb out of.
  drive_table drives(drive_settings{{{'C', t / "c"}, {'D', t / "c/d"}}, t / "c/Long Folder"});
  struct folder_case {
    std::string path;
    std::string dos_path;  // empty: not found
    find_error error;
  };
  const folder_case cases[] = {
      {t / "c", "C:", {}},
      {t / "c/Long Folder/inner/", "C:\\LONGFO~1\\INNER", {}},
      {t / "c/d/sub", "D:\\SUB", {}},  // the longest root holds it
      {t / "c/d", "D:", {}},
      {"inner", "C:\\LONGFO~1\\INNER", {}},  // from the current directory
      {"../d/./sub/..", "D:", {}},
      {t / "c/file.txt", "", find_error::path_not_found},
      {t / "c/missing", "", find_error::path_not_found},
      {t.path(), "", find_error::invalid_drive},  // above every root
  };
  // The error is compared only for places not found; in the other rows it is a mere filler.
  for (const auto& c : cases) {
    const host_folder_place place = drives.dos_folder_of(c.path);
    EXPECT_EQ(place.found, !c.dos_path.empty()) << c.path;
    if (place.found) {
      EXPECT_EQ(place.dos_path, c.dos_path) << c.path;
    } else {
      EXPECT_EQ(place.error, c.error) << c.path;
    }
  }
  EXPECT_EQ(drives.host_path_kind(t / "c/d"), host_kind::folder);
  EXPECT_EQ(drives.host_path_kind("inner"), host_kind::folder);
  EXPECT_EQ(drives.host_path_kind(t / "c/file.txt"), host_kind::other);
  // With the slash the host refuses the path, as a file is no folder. It is then tried as an
  // image, and without an opener that leads nowhere.
  EXPECT_EQ(drives.host_path_kind(t / "c/file.txt/"), host_kind::missing);
  EXPECT_EQ(drives.host_path_kind(t / "c/missing"), host_kind::missing);
  // stat fails on this link and lstat does not, which is what makes it `other` and not `missing`.
  ASSERT_EQ(::symlink("nowhere", (t / "c/dangling").c_str()), 0);
  EXPECT_EQ(drives.host_path_kind(t / "c/dangling"), host_kind::other);
}

// An unreadable folder must be told apart from a missing one. The body runs as an ordinary user,
// since root passes permission checks and would simply find the folder.
TEST(drive_table, a_host_folder_below_one_that_may_not_be_entered) {
  temp_folder t;
  t.make_folder("locked/inner");
  ASSERT_EQ(::chmod((t / "locked").c_str(), 0700), 0);
  const std::string root = t.path();
  const std::optional<bool> denied = testing::run_unprivileged([&root] {
    drive_table drives(drive_settings{{{'C', root}}, root});
    // The locked folder itself is still found: reaching it needs rights on the folders above it
    // only, while reaching `inner` needs to enter it.
    return drives.dos_folder_of(root + "/locked/inner").error == find_error::access_denied &&
           drives.dos_folder_of(root + "/locked").found;
  });
  if (!denied) GTEST_SKIP() << "cannot run as an ordinary user";
  EXPECT_TRUE(*denied);
}

// The cases share one table and build on each other: a letter given out in one row stays taken in
// the next, so reordering the rows changes the letters expected.
TEST(drive_table, a_host_path_through_an_image_file_maps_it_to_the_first_free_letter) {
  temp_folder t;
  for (const char* file : {"c/disk.img", "c/disk2.img", "c/bad.img", "c/text.txt"}) {
    t.make_file(file, "x");
  }
  std::vector<std::string> asked;
  std::vector<std::string> problems;
  drive_table drives(
      drive_settings{{{'C', t / "c"}, {'E', t / "c/disk2.img@2"}}, t / "c"},
      [&asked](const std::string& path, const image_part& part) -> opened<dos_drive> {
        asked.push_back(path + image_part_suffix(part));
        // Two ways to fail: "bad.img" is an image that cannot be read, while the third value for
        // "text.txt" says that the file is no image at all.
        if (path.ends_with("bad.img")) return {nullptr, "damaged"};
        if (path.ends_with("text.txt")) return {nullptr, "no volume", true};
        auto image = std::make_unique<testing::memory_drive>();
        image->add("LONGFO~1", attr_directory, 0, "Long Folder");
        image->add("LONGFO~1\\X.TXT");
        return {std::move(image), {}};
      },
      [&problems](std::string_view problem) { problems.emplace_back(problem); });
  struct folder_case {
    std::string path;
    std::string dos_path;  // empty: not found
    find_error error;
  };
  const folder_case cases[] = {
      {t / "c/disk.img/", "A:", {}},                  // the first letter no drive holds
      {"disk.img/long FOLDER/", "A:\\LONGFO~1", {}},  // by its long name, once opened
      {t / "c/disk.img/LONGFO~1/../LONGFO~1", "A:\\LONGFO~1", {}},
      {t / "c/disk.img/LONGFO~1/X.TXT", "", find_error::path_not_found},
      {t / "c/disk.img/nothing/", "", find_error::path_not_found},
      {t / "c/disk2.img@2/", "E:", {}},                     // the letter that maps it already
      {t / "c/text.txt/", "", find_error::path_not_found},  // no image: a file on the way
      {t / "c/bad.img/", "", find_error::unreadable_image},
      {t / "c/disk2.img/", "D:", {}},  // the whole disk is another drive; C: is held
  };
  for (const auto& c : cases) {
    const host_folder_place place = drives.dos_folder_of(c.path);
    EXPECT_EQ(place.found, !c.dos_path.empty()) << c.path;
    // The letters follow from the order: disk.img takes A:, text.txt is tried but leaves B: free,
    // bad.img then keeps B:, and the whole disk2.img gets D:, since C: is held by its mapping. It
    // does not share E:, which maps only part 2.
    EXPECT_EQ(place.found ? place.dos_path : "", c.dos_path) << c.path;
    if (!place.found) {
      EXPECT_EQ(place.error, c.error) << c.path;
    }
  }
  // Nine cases but five openings: the first five rows all go through disk.img, which is opened for
  // the first and then found by its letter.
  EXPECT_EQ(asked, (std::vector<std::string>{t / "c/disk.img", t / "c/disk2.img@2",
                                             t / "c/text.txt", t / "c/bad.img", t / "c/disk2.img"}))
      << "each opened once";
  // text.txt adds no problem, as a file that is no image is treated like any other file on a path.
  EXPECT_EQ(problems, std::vector<std::string>{t / "c/bad.img" + ": damaged"}) << "named as typed";
  EXPECT_TRUE(drives.unreadable('B' - 'A')) << "the damaged image keeps its letter";
  // These go through A: again, and names match in either case: "x.txt" finds X.TXT.
  EXPECT_EQ(drives.host_path_kind(t / "c/disk.img/Long Folder"), host_kind::folder);
  EXPECT_EQ(drives.host_path_kind(t / "c/disk.img/Long Folder/x.txt"), host_kind::other);
  EXPECT_EQ(drives.host_path_kind(t / "c/disk.img/Long Folder/y.txt"), host_kind::missing);
  // Without anything after it, the path names the host's own file, so the image is not looked
  // into.
  EXPECT_EQ(drives.host_path_kind(t / "c/disk.img"), host_kind::other);
}

// The problem texts are made in the constructor but held back until a letter is used, which the
// empty list checks first.
TEST(drive_table, a_mapping_that_names_nothing_says_so_when_first_used) {
  temp_folder t;
  std::vector<std::string> problems;
  const drive_table drives(drive_settings{{{'D', t / "gone/disk.img"}, {'H', "/dev/null"}}, {}}, {},
                           [&problems](std::string_view p) { problems.emplace_back(p); });
  EXPECT_TRUE(problems.empty());
  EXPECT_FALSE(drives.drive('D' - 'A'));
  // The second use returns null again and must add nothing, as the text was cleared after the
  // first.
  EXPECT_FALSE(drives.drive('D' - 'A'));
  EXPECT_TRUE(drives.explained('D' - 'A'));
  // H: has not been used before this line: explained() itself uses the drive, and that is what
  // brings its text into the list.
  EXPECT_TRUE(drives.explained('H' - 'A'));
  EXPECT_EQ(problems,
            (std::vector<std::string>{"D: " + t / "gone/disk.img" + ": no such file or folder",
                                      "H: /dev/null: neither a folder nor a disk image"}));
  EXPECT_FALSE(drives.explained('Q' - 'A')) << "an unmapped letter is just an invalid drive";
}

// The common code page is 852 and not the default 437, so a letter that falls back to it can be
// told from one that ignores the setting.
TEST(drive_table, each_drive_reads_its_names_in_its_code_page) {
  temp_folder t;
  t.make_folder("dos");
  t.make_folder("a,cp852");  // a folder that has the whole name
  std::vector<std::string> problems;
  const drive_table drives(drive_settings{{{'D', t / "dos,cp850"},
                                           {'E', t / "a,cp852"},
                                           {'F', t / "dos,CP866"},
                                           {'G', t / "dos,cp999"}},
                                          {},
                                          "852"},
                           {}, [&problems](std::string_view p) { problems.emplace_back(p); });
  EXPECT_TRUE(drives.drive('D' - 'A')) << "the folder before the suffix";
  EXPECT_TRUE(drives.drive('G' - 'A')) << "a code page it does not know leaves the folder";
  // Using D: and G: as drives has not brought up the bad suffix; only code_page() tells of it.
  EXPECT_TRUE(problems.empty()) << "said when a code page is asked for";
  // This first call already reports G:'s problem, though it asks about D:. The four calls after it
  // add nothing, hence the single entry expected at the end.
  EXPECT_EQ(drives.code_page('D' - 'A'), 850);
  EXPECT_EQ(drives.code_page('E' - 'A'), 852) << "VUX_CODEPAGE's";
  // The suffix was written "CP866", so its letters may be in either case.
  EXPECT_EQ(drives.code_page('F' - 'A'), 866);
  EXPECT_EQ(drives.code_page('G' - 'A'), 852);
  EXPECT_EQ(drives.code_page('C' - 'A'), 852);
  // The text quotes the mapping whole, suffix included, although the drive itself was made from
  // the path before the comma.
  EXPECT_EQ(problems, std::vector<std::string>{"G: " + t / "dos,cp999" +
                                               ": no code page 999 (VUX reads 437, 737, 775, 850, "
                                               "852, 857, 860 to 866, 869)"});
}

}  // namespace
}  // namespace vux
