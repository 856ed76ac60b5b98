/*
 * Builds real folder trees in a temporary folder and checks what a drive opened on them reports
 * through searches. One test compares the drive's count of folder reads with the folders walked,
 * one follows a link through many levels, and one matches file sizes to names.
 */
#include "platform/host/host_drive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/folder_path.h"
#include "support/drive_walk.h"
#include "support/temp_folder.h"

namespace vux {
namespace {

using testing::temp_folder;

TEST(host_drive, a_tree_walk_reads_each_folder_once) {
  temp_folder t;
  int folders = 1;
  for (int a = 0; a < 6; ++a) {
    for (int b = 0; b < 6; ++b) {
      for (int c = 0; c < 8; ++c) {
        t.make_file("long folder name " + std::to_string(a) + "/level two " + std::to_string(b) +
                    "/third level " + std::to_string(c) + "/a file.txt");
      }
    }
  }
  // With the root this makes 1 + 6 + 36 + 288 = 331, more than the 256 folders the cache is set up
  // for, so a folder dropped too early and read again would raise the count.
  folders += 6 + 6 * 6 + 6 * 6 * 8;
  std::filesystem::create_directory_symlink(".", t / "self");  // not walked: a system entry
  const std::unique_ptr<host_drive> drive = host_drive::open(t.path());
  ASSERT_TRUE(drive);
  std::vector<std::string> path;
  EXPECT_EQ(testing::walk_drive_tree(*drive, path), folders);
  EXPECT_EQ(drive->folder_reads(), folders);
}

TEST(host_drive, a_link_to_its_own_folder_can_be_followed_by_name) {
  temp_folder t;
  t.make_file("f.txt");
  std::filesystem::create_directory_symlink(".", t / "self");
  const std::unique_ptr<host_drive> drive = host_drive::open(t.path());
  ASSERT_TRUE(drive);
  // Each level has its own host path (self, self/self, ...) and is opened from the one above, so
  // one open follows one link, not forty.
  const std::vector<std::string> deep(40, "SELF");
  const std::unique_ptr<find_search> search =
      drive->open_search(join_folder_path(deep), find_detail::full);
  ASSERT_TRUE(search);
  std::vector<std::string> names;
  file_entry entry;
  while (search->next(entry)) names.emplace_back(entry.name_view());
  EXPECT_EQ(names.size(), 4u) << ". .. F.TXT SELF";
}

TEST(host_drive, a_large_folder_s_entries_each_come_with_their_own_status) {
  // Large enough for the statuses to be read on threads of their own, where there are
  // processors for them.
  temp_folder t;
  constexpr int files = 1500;
  for (int i = 0; i < files; ++i) {
    t.make_file("F" + std::to_string(i), std::string(static_cast<std::size_t>(i), 'x'));
  }
  const std::unique_ptr<host_drive> drive = host_drive::open(t.path());
  ASSERT_TRUE(drive);
  const std::unique_ptr<find_search> search = drive->open_search("", find_detail::full);
  ASSERT_TRUE(search);
  int seen = 0;
  file_entry entry;
  while (search->next(entry)) {
    // Sizes are unique, so a status shifted by one entry shows. The root delivers no dot entries,
    // whose names would not parse here.
    ASSERT_EQ(entry.size, std::stoll(std::string(entry.name_view().substr(1)))) << entry.name;
    ++seen;
  }
  EXPECT_EQ(seen, files);
}

}  // namespace
}  // namespace vux
