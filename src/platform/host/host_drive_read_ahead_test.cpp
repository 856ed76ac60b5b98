#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/host/folder_reader.h"
#include "platform/host/host_drive.h"
#include "support/temp_folder.h"

namespace vux {
namespace {

using testing::temp_folder;

// What a search of `path` delivers, entry by entry: name, attribute, size, date and time.
std::vector<std::string> searched(host_drive& drive, const std::string& path, find_detail detail) {
  std::vector<std::string> seen;
  std::unique_ptr<find_search> search = drive.open_search(path, detail);
  if (!search) return {"none"};
  file_entry entry;
  while (search->next(entry)) {
    seen.push_back(std::string(entry.name_view()) + " " + std::to_string(entry.attribute) + " " +
                   std::to_string(entry.size) + " " + std::to_string(entry.date) + " " +
                   std::to_string(entry.time) + " " + std::string(search->long_name()));
  }
  return seen;
}

// A folder read ahead, by the walk's word or because its parent was, is searched as it is
// without: the same entries, statuses and all, and the same folder key.
TEST(host_drive_read_ahead, folders_read_ahead_are_searched_as_without) {
  temp_folder t;
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 5; ++b) {
      t.make_file("Folder " + std::to_string(a) + "/sub" + std::to_string(b) + "/file.txt",
                  std::string(static_cast<std::size_t>(a * 10 + b), 'x'));
      t.make_folder("Folder " + std::to_string(a) + "/.dot" + std::to_string(b));
    }
  }
  t.make_folder("locked/inner");
  ASSERT_EQ(chmod((t / "locked").c_str(), 0), 0);
  const std::vector<std::string> folders = {"FOLDER~1",       "FOLDER~1\\SUB0", "FOLDER~1\\SUB4",
                                            "FOLDER~3\\SUB2", "FOLDER~4\\SUB3", "LOCKED"};
  for (const find_detail detail : {find_detail::full, find_detail::kinds}) {
    const std::unique_ptr<host_drive> plain = host_drive::open(t.path());
    const std::unique_ptr<host_drive> ahead = host_drive::open(t.path());
    ASSERT_TRUE(plain && ahead);
    ahead->read_ahead_always();
    // The root's children are named; those below them are read because their parents were.
    const std::vector<std::string> top = searched(*ahead, "", detail);
    const read_plan plan{detail, attr_directory};
    std::size_t index = 0;
    for (const char* name : {"FOLDER~1", "FOLDER~2", "FOLDER~3", "FOLDER~4", "LOCKED"}) {
      std::string place;
      append_walk_place(place, index++);
      ahead->read_ahead(name, plan, place);
    }
    EXPECT_EQ(top, searched(*plain, "", detail));
    for (const std::string& folder : folders) {
      SCOPED_TRACE(folder);
      EXPECT_EQ(searched(*ahead, folder, detail), searched(*plain, folder, detail));
      const auto plain_search = plain->open_search(folder, detail);
      const auto ahead_search = ahead->open_search(folder, detail);
      if (plain_search) {
        ASSERT_TRUE(ahead_search);
        EXPECT_EQ(ahead_search->key(), plain_search->key());
      }
    }
  }
  chmod((t / "locked").c_str(), 0755);
}

// Many folders asked and few taken: the reader keeps a bounded number, and lets all go.
TEST(host_drive_read_ahead, a_reader_left_with_folders_asked_ends_cleanly) {
  temp_folder t;
  for (int i = 0; i < 300; ++i) t.make_folder("f" + std::to_string(i) + "/below");
  auto root = std::make_shared<const unique_fd>(::open(t.path().c_str(), O_RDONLY | O_DIRECTORY));
  folder_reader reader(4);
  for (int i = 0; i < 300; ++i) {
    std::string place;
    append_walk_place(place, static_cast<std::size_t>(i));
    reader.ask("f" + std::to_string(i), root, "f" + std::to_string(i),
               {find_detail::full, attr_directory}, place);
  }
  // Asked twice is asked once; what was read is there, below folders too.
  reader.ask("f0", root, "f0", {find_detail::full, attr_directory}, "");
  const std::optional<folder_read_ahead> first = reader.take("f0");
  if (first) {
    ASSERT_TRUE(first->names);
    EXPECT_EQ(first->names->size(), 1u);
    EXPECT_EQ(first->statuses.size(), 1u);
  }
  EXPECT_FALSE(reader.take("f0")) << "taken once";
  EXPECT_FALSE(reader.take("never asked"));
}

}  // namespace
}  // namespace vux
