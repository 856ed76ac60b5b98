// An archive's items become a tree by the parts of their paths: folders that only paths imply
// are made, and what cannot be placed safely (a ".." part, a path through a file, a name
// taken twice) is left out.
#include "disk/archive/archive_drive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vux {
namespace {

// Every node's path below the root, in the order the tree holds them, folders marked "/".
std::vector<std::string> paths_of(const archive_tree& tree) {
  std::vector<std::string> paths;
  for (std::size_t i = 1; i < tree.nodes.size(); ++i) {
    std::string path = tree.nodes[i].name;
    for (std::uint32_t up = tree.nodes[i].parent; up != 0; up = tree.nodes[up].parent) {
      path = tree.nodes[up].name + "/" + path;
    }
    paths.push_back(path + (tree.nodes[i].directory ? "/" : ""));
  }
  return paths;
}

TEST(archive_tree, items_are_placed_by_their_paths) {
  const auto file = [](const char* path) { return archive_item{path, 1, 0, false, false}; };
  const auto folder = [](const char* path) { return archive_item{path, 0, 0, true, false}; };
  const archive_tree tree = archive_tree::of({
      file("a/b/c.txt"),    // a and a/b implied
      folder("a/"),         // recorded after what it holds: the same folder
      file("./d.txt"),      // "." parts dropped
      file("/e.txt"),       // so is a leading slash
      file("win\\f.txt"),   // a backslash parts a path too
      file("../up.txt"),    // leaves the archive: left out
      file("a/../g.txt"),   // so does this
      file("d.txt"),        // taken already
      file("d.txt/inner"),  // through a file
      file("a"),            // a file where a folder is
      file("a/b/c.txt/"),   // through a file again
      file(""),
  });
  EXPECT_EQ(paths_of(tree), (std::vector<std::string>{"a/", "a/b/", "a/b/c.txt", "d.txt", "e.txt",
                                                      "win/", "win/f.txt"}));
  EXPECT_EQ(tree.nodes[1].item, std::optional<std::size_t>(1)) << "a/ takes its own item";
  EXPECT_FALSE(tree.nodes[2].item) << "a/b/ is only implied";
}

TEST(archive_tree, the_drive_finds_folders_and_files_by_either_name) {
  archive_drive drive(archive_tree::of({{"Long Folder/Read Me.txt", 5, 0, false, false},
                                        {"Long Folder/x.txt", 6, 0, false, true}}),
                      100);
  for (const char* path : {"LONGFO~1", "long folder", "Long Folder"}) {
    EXPECT_TRUE(drive.open_search(path, find_detail::full)) << path;
  }
  for (const char* path : {"LONGFO~1\\README~1.TXT", "long folder\\read me.txt"}) {
    const std::optional<std::uint32_t> node = drive.node_of(path);
    ASSERT_TRUE(node) << path;
    EXPECT_EQ(drive.tree().nodes[*node].name, "Read Me.txt") << path;
  }
  EXPECT_FALSE(drive.node_of("LONGFO~1\\MISSING"));
  EXPECT_FALSE(drive.open_search("LONGFO~1\\X.TXT", find_detail::full)) << "a file is no folder";
  const std::optional<disk_space> space = drive.free_space({});
  ASSERT_TRUE(space);
  EXPECT_EQ(space->total_clusters * space->sectors_per_cluster * space->bytes_per_sector, 100u);
  EXPECT_EQ(space->free_clusters, 0u);
}

}  // namespace
}  // namespace vux
