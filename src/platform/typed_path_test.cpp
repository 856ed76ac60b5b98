/*
 * Checks follow_typed_names against a small drive held in memory, with one long name set to clash
 * with another entry's 8.3 name. Each case lists the typed names and the kind, folders and file
 * index they should lead to.
 */
#include "platform/typed_path.h"

#include <gtest/gtest.h>

#include "support/memory_drive.h"

namespace vux {
namespace {

using names = std::vector<std::string>;

TEST(follow_typed_names, by_8_3_names_else_long_names_through_folders_only) {
  testing::memory_drive drive;
  drive.add("LONGFO~1", attr_directory, 0, "Long Folder");
  drive.add("LONGFO~1\\SUB", attr_directory, 0, "sub");
  drive.add("LONGFO~1\\DISK.IMG", attr_archive, 0, "disk image.img");
  drive.add("OTHER", attr_directory, 0, "LONGFO~1");  // a long name that is another's 8.3 name
  // The index counts typed names from 0: in Long Folder, DISK.IMG, x the file is name 1. It is not
  // added to the folders, which stay at LONGFO~1.
  const struct {
    names typed;
    host_kind kind;
    names folders;
    std::optional<std::size_t> through_file;
  } cases[] = {
      {{}, host_kind::folder, {}, {}},
      {{"Long Folder"}, host_kind::folder, {"LONGFO~1"}, {}},
      {{"long folder", "SUB"}, host_kind::folder, {"LONGFO~1", "SUB"}, {}},
      {{"longfo~1"}, host_kind::folder, {"LONGFO~1"}, {}},  // the 8.3 name wins
      {{".", "Long Folder", "..", "OTHER"}, host_kind::folder, {"OTHER"}, {}},
      {{"..", ".."}, host_kind::folder, {}, {}},  // never above the root
      {{"Long Folder", "disk image.img"}, host_kind::other, {"LONGFO~1"}, {}},
      {{"Long Folder", "DISK.IMG", "x"}, host_kind::missing, {"LONGFO~1"}, 1},
      {{"Long Folder", "nothing"}, host_kind::missing, {"LONGFO~1"}, {}},
      {{"Long"}, host_kind::missing, {}, {}},  // whole names only
  };
  for (const auto& c : cases) {
    const typed_place place = follow_typed_names(drive, c.typed);
    const std::string name = ::testing::PrintToString(c.typed);
    EXPECT_EQ(place.kind, c.kind) << name;
    EXPECT_EQ(place.folders, c.folders) << name;
    EXPECT_EQ(place.through_file, c.through_file) << name;
    // The drive holds one file, so a path through a file can only report DISK.IMG.
    EXPECT_EQ(place.file_name, place.through_file ? "DISK.IMG" : "") << name;
  }
}

}  // namespace
}  // namespace vux
