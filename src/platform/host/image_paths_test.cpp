/*
 * Checks split_at_file against real files in a temporary folder, first with a table of whole paths
 * and then with the suffix spellings one by one. The table compares all three fields of the
 * result, the second test mostly the file and its part. Relative paths are resolved against the
 * folder passed in, so the process's own current directory plays no role.
 */
#include "platform/host/image_paths.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace vux {
namespace {

using testing::temp_folder;
using strings = std::vector<std::string>;

TEST(split_at_file, cuts_a_host_path_at_the_file_it_passes_through) {
  temp_folder t;
  t.make_file("disks/disk.img", "x");
  t.make_file("disks/odd@5", "x");  // a file that has the whole name
  // The result holds the path with links resolved, so the comparisons need a temporary folder
  // whose own path has no link in it.
  const std::string disk = t / "disks/disk.img";
  struct split_case {
    std::string path;
    std::optional<path_through_file> expected;
  };
  const split_case cases[] = {
      {t / "disks/disk.img/", path_through_file{disk, {disk, {}}, {}}},
      {t / "disks//disk.img//SUB//x.c",
       path_through_file{t / "disks//disk.img", {disk, {}}, {"SUB", "x.c"}}},
      {t / "disks/disk.img@2/Long name/../*.EXE",
       path_through_file{disk + "@2", {disk, 2}, {"Long name", "..", "*.EXE"}}},
      {t / "disks/odd@5/", path_through_file{t / "disks/odd@5", {t / "disks/odd@5", {}}, {}}},
      {"disk.img/A", path_through_file{"disk.img", {disk, {}}, {"A"}}},  // from the current folder
      {t / "disks/disk.img", std::nullopt},                              // the file itself
      {t / "disks/disk.img@2", std::nullopt},
      // No partition of that number: the disk says so once opened.
      {t / "disks/disk.img@256/", path_through_file{disk + "@256", {disk, 256}, {}}},
      {t / "disks/missing.img/", std::nullopt},
      {t / "disks/", std::nullopt},
      {"/dev/null/x", std::nullopt},  // no image file: a character device
  };
  for (const auto& c : cases) {
    // The absolute cases get a current folder too, which must not change their result.
    const std::optional<path_through_file> split = split_at_file(c.path, t / "disks");
    ASSERT_EQ(split.has_value(), c.expected.has_value()) << c.path;
    // Both sides are known to be empty here, so there are no fields to compare.
    if (!split) continue;
    EXPECT_EQ(split->shown, c.expected->shown) << c.path;
    EXPECT_EQ(split->file, c.expected->file) << c.path;
    EXPECT_EQ(split->inside, c.expected->inside) << c.path;
  }
}

TEST(split_at_file, takes_the_suffixes_of_a_part_from_a_name_that_names_no_file) {
  temp_folder t;
  t.make_file("disk.img", "x");
  t.make_file("a@b", "x");
  const std::string disk = t / "disk.img";
  EXPECT_EQ(split_at_file("disk.img@5/", t.path())->file, (image_name{disk, 5}));
  // Only the last suffix comes off: "a@b@255" is no file, while "a@b" is one and keeps its own
  // "@".
  EXPECT_EQ(split_at_file("a@b@255/", t.path())->file, (image_name{t / "a@b", 255}));
  EXPECT_EQ(split_at_file("disk.img@boot/", t.path())->file,
            (image_name{disk, image_part(true, std::nullopt)}));
  EXPECT_EQ(split_at_file("disk.img@boot@1/", t.path())->file,
            (image_name{disk, image_part(true, 1)}));
  // disk.img exists, so it is the spelling after "@" that fails: no digits, too many, a letter
  // behind the number, leading zeros. "@5" has no file name before it.
  for (const char* odd :
       {"disk.img@/", "disk.img@1234567890/", "@5/", "disk.img@1x/", "disk.img@0005/"}) {
    EXPECT_FALSE(split_at_file(odd, t.path())) << odd;
  }
}

}  // namespace
}  // namespace vux
