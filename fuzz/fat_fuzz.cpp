// libFuzzer entry over the FAT reader and the drive over it: any bytes as an image, its volume
// found as a drive of it finds it (bare, or the first FAT partition), every directory walked,
// by the reader's own steps and by paths as a tree walk names them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "disk/fat/fat_drive.h"
#include "disk/fat/fat_volume.h"
#include "disk/images/disk_volume.h"
#include "walk_drive.h"

namespace {

std::unique_ptr<vux::fat_volume> open_volume(std::span<const std::uint8_t> bytes) {
  vux::opened<vux::byte_source> found = vux::volume_of(vux::memory_source(bytes), std::nullopt);
  return found.value ? vux::fat_volume::open(std::move(found.value)) : nullptr;
}

void walk_tree(vux::fat_volume& volume) {
  std::vector<vux::fat_directory> pending{volume.root()};
  int directories = 0;
  while (!pending.empty() && directories++ < vux::fuzzing::max_directories) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  auto volume = open_volume(bytes);
  if (!volume) return 0;
  volume->free_space();
  walk_tree(*volume);
  if (auto fresh = open_volume(bytes)) {
    vux::fat_drive drive(std::move(fresh));
    vux::fuzzing::walk_drive(drive);
  }
  return 0;
}
