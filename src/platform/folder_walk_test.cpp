#include "platform/folder_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "support/memory_drive.h"

namespace vux {
namespace {

using testing::memory_drive;

std::vector<std::string> names_in(memory_drive& drive, std::string_view path) {
  std::vector<std::string> names;
  const std::unique_ptr<find_search> search = drive.open_search(path, find_detail::full);
  file_entry entry;
  while (search && search->next(entry)) names.emplace_back(entry.name_view());
  return names;
}

// Each path is walked after the one above it: whether it leads to a folder, and how many
// names have been looked up in all by then.
TEST(folder_walk, a_path_is_walked_from_where_it_parts_from_the_last) {
  memory_drive drive;
  drive.add("A\\B\\C\\F.TXT");
  drive.add("A\\B\\D", attr_directory);
  drive.add("A\\X", attr_directory);
  drive.add("A\\README");
  const struct {
    const char* path;
    bool found;
    int lookups;
  } cases[] = {
      {"A\\B\\C", true, 3},
      {"A\\B\\D", true, 4},  // D alone: A\B is shared
      {"A\\B\\C", true, 4},  // each name remembered
      {"a\\b\\d", true, 4},  // and remembered folded
      {"A\\X", true, 5},
      {"A\\NONE", false, 6},
      {"A\\NONE", false, 6},    // a name that leads nowhere too
      {"A\\README", false, 7},  // a file is no folder
      {"A\\B\\C\\F.TXT", false, 8},
      {"", true, 8},
      {"A\\B", true, 8},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<find_search> search = drive.open_search(c.path, find_detail::full);
    EXPECT_EQ(search != nullptr, c.found) << c.path;
    EXPECT_EQ(drive.lookups(), c.lookups) << c.path;
  }
  EXPECT_EQ(names_in(drive, "a\\B"), (std::vector<std::string>{".", "..", "C", "D"}));
}

TEST(folder_walk, past_its_bound_it_lets_go_of_all_but_the_chain) {
  memory_drive drive(walk_bounds{2});
  for (int i = 0; i < 10; ++i)
    drive.add("P\\Q\\R\\S" + std::to_string(i) + "\\F" + std::to_string(i));
  std::size_t most = 0;
  for (int i = 0; i < 10; ++i) {
    const std::string path = "P\\Q\\R\\S" + std::to_string(i);
    EXPECT_EQ(names_in(drive, path), (std::vector<std::string>{".", "..", "F" + std::to_string(i)}))
        << path;
    most = std::max(most, drive.remembered());
  }
  // At most the bound beside a chain of five levels, and the one folder a walk adds.
  EXPECT_LE(most, 2u + 5 + 1);
  EXPECT_EQ(drive.lookups(), 3 + 10) << "P, Q and R are looked up once, let go or not";
  EXPECT_EQ(names_in(drive, "P\\Q\\R\\S0"), (std::vector<std::string>{".", "..", "F0"}));
  EXPECT_EQ(drive.lookups(), 3 + 10 + 1) << "S0 was let go, and is looked up again";
}

// A walk over names alone: each name it is asked for is a folder of that name.
struct named_folders {
  using walk = folder_walk<std::string>;
  std::vector<std::string> asked;

  std::optional<std::string> find(std::string_view name) {
    asked.emplace_back(name);
    return std::string(name);
  }
  std::monostate enter(walk::node_id) { return {}; }
  void cut() {}
  std::string kept(const std::string& name) { return name; }
};

TEST(folder_walk, pinned_folders_outlast_the_letting_go) {
  folder_walk<std::string> walk("", {}, walk_bounds{1});
  named_folders steps;
  walk.pin("HOME", "home", true);
  walk.pin("ME~1", "me and you", true);
  walk.pin("UNSEEN", "unseen", false);  // not linked: a walk asks for it as for any name
  for (const char* sibling : {"A", "B", "C", "D", "E"}) ASSERT_TRUE(walk.walk_to(sibling, steps));
  ASSERT_LT(walk.remembered(), 1u + 5 + 3) << "the siblings were let go";
  steps.asked.clear();
  ASSERT_TRUE(walk.walk_to("home\\me~1\\UNSEEN", steps));
  EXPECT_EQ(steps.asked, std::vector<std::string>{"UNSEEN"});
  EXPECT_EQ(walk.node_at(1), "home");
  EXPECT_EQ(walk.node_at(2), "me and you");
  EXPECT_EQ(walk.path(), "home\\me~1\\UNSEEN");
}

}  // namespace
}  // namespace vux
