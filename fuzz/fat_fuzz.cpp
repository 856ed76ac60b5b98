// libFuzzer entry over the FAT reader and the drive over it: any bytes as an image, every
// directory walked, by the reader's own steps and by paths as a tree walk names them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/fat/fat_drive.h"
#include "platform/fat/fat_volume.h"

namespace {

// Enough to reach deep trees; the reader itself keeps cross-linked trees from growing.
constexpr int max_directories = 256;

void walk_tree(vux::fat_volume& volume) {
  std::vector<vux::fat_directory> pending{volume.root()};
  int directories = 0;
  while (!pending.empty() && directories++ < max_directories) {
    const vux::fat_directory directory = pending.back();
    pending.pop_back();
    std::vector<vux::fat_entry> children;
    auto cursor = volume.list(directory);
    while (const auto found = cursor.next()) {
      if ((found->entry.attribute & vux::attr_directory) != 0) children.push_back(*found);
    }
    volume.lookup_directory(directory, "..");
    for (const auto& child : children) {
      const std::string name(child.entry.name_view());
      if (name == "." || name == "..") continue;
      // Both ways in: by the entry, and by the name as a path would give it.
      volume.lookup_directory(directory, name);
      if (auto entered = volume.enter(directory, child)) pending.push_back(*entered);
    }
  }
}

void walk_paths(vux::fat_drive& drive, std::vector<std::string>& path, int& directories) {
  if (directories++ >= max_directories) return;
  const auto search = drive.open_search(path);
  if (!search) return;
  std::unordered_set<std::string> walked;
  vux::file_entry entry;
  while (search->next(entry)) {
    [[maybe_unused]] const std::string_view long_name = search->long_name();
    if ((entry.attribute & vux::attr_directory) == 0 || entry.name[0] == '.') continue;
    if (!walked.emplace(entry.name_view()).second) continue;
    path.emplace_back(entry.name_view());
    walk_paths(drive, path, directories);
    path.pop_back();
  }
  drive.free_space(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto volume = vux::fat_volume::open(vux::memory_image(std::span(data, size)));
  if (!volume) return 0;
  volume->free_space();
  walk_tree(*volume);
  if (auto fresh = vux::fat_volume::open(vux::memory_image(std::span(data, size)))) {
    vux::fat_drive drive(std::move(fresh));
    std::vector<std::string> path;
    int directories = 0;
    walk_paths(drive, path, directories);
  }
  return 0;
}
