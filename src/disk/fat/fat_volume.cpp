/*
 * Opens a read-only FAT volume over a byte source and walks its directory tree. A directory is
 * held as the path of first clusters from the root down to it, so going up means dropping the last
 * one. lookup_directory reads the parent to find a name, while enter and enter_in_place start from
 * an entry already read; both end in the same checks. Those checks share entered_by_, so an answer
 * can depend on what was entered before on the same volume.
 */
#include "disk/fat/fat_volume.h"

#include <algorithm>

#include "platform/ascii.h"

namespace vux {
namespace {

bool is_directory_entry(const fat_entry& found) {
  return (found.entry.attribute & attr_directory) != 0 &&
         (found.entry.attribute & attr_volume_label) == 0;
}

}  // namespace

std::unique_ptr<fat_volume> fat_volume::open(std::unique_ptr<byte_source> image) {
  if (!image) return nullptr;
  const auto geometry = read_fat_geometry(*image);
  if (!geometry) return nullptr;
  return std::unique_ptr<fat_volume>(new fat_volume(std::move(image), *geometry));
}

// table_ is built from *image_ and geometry_, so both must stay declared before it in the class.
fat_volume::fat_volume(std::unique_ptr<byte_source> image, const fat_geometry& geometry)
    : image_(std::move(image)), geometry_(geometry), table_(*image_, geometry_) {}

// A FAT12 or FAT16 root lies outside the clusters and gets 0 in its path; a FAT32 root gets its
// real cluster, so an entry that leads back to it is refused as a loop.
fat_directory fat_volume::root() const {
  return {{geometry_.kind == fat_kind::fat32 ? geometry_.root_cluster : 0}};
}

fat_directory_cursor fat_volume::list(const fat_directory& directory) {
  return fat_directory_cursor(*image_, geometry_, table_, directory);
}

std::optional<fat_directory> fat_volume::lookup_directory(const fat_directory& parent,
                                                          std::string_view name) {
  // The dots are answered from the path, so they work at the root too, which has no such entries
  // on disk.
  if (name == "." || name == "..") return step_to_dot(parent, name);
  auto cursor = list(parent);
  while (const auto found = cursor.next()) {
    if (is_directory_entry(*found) && same_folded(found->entry.name_view(), name)) {
      return enter(parent, *found);
    }
  }
  return std::nullopt;
}

std::optional<fat_directory> fat_volume::enter(const fat_directory& parent,
                                               const fat_entry& entry) {
  fat_directory child = parent;
  if (!enter_in_place(child, entry)) return std::nullopt;
  return child;
}

bool fat_volume::enter_in_place(fat_directory& directory, const fat_entry& entry) {
  if (!is_directory_entry(entry) || directory.clusters.empty()) return false;
  const std::string_view name = entry.entry.name_view();
  if (name == "." || name == "..") {
    std::optional<fat_directory> to = step_to_dot(directory, name);
    if (to) directory = std::move(*to);
    return to.has_value();
  }
  const std::uint32_t cluster = entry.first_cluster;
  const auto& path = directory.clusters;
  // A directory that holds itself or one above it would make the tree endless.
  if (!geometry_.is_cluster(cluster) ||
      std::find(path.begin(), path.end(), cluster) != path.end()) {
    return false;
  }
  const std::pair<std::uint32_t, std::string> way{path.back(), std::string(name)};
  // If cluster 9 was first entered from 5 as SUB, that way stays open, but cluster 9 from 7, or
  // under another name, is refused.
  if (const auto known = entered_by_.find(cluster); known != entered_by_.end()) {
    if (known->second != way) return false;
  } else {
    entered_by_.emplace(cluster, way);
  }
  // The path grows only after the last check, which leaves it untouched on each false.
  directory.clusters.push_back(cluster);
  return true;
}

std::optional<fat_directory> fat_volume::step_to_dot(const fat_directory& parent,
                                                     std::string_view name) const {
  if (parent.clusters.empty()) return std::nullopt;
  fat_directory to = parent;
  if (name == ".." && !to.is_root()) to.clusters.pop_back();
  return to;
}

disk_space fat_volume::free_space() {
  // Being optional, the count is remembered even when it is 0.
  if (!free_clusters_) free_clusters_ = table_.count_free_clusters();
  return {geometry_.cluster_count, *free_clusters_, geometry_.sectors_per_cluster,
          geometry_.bytes_per_sector};
}

}  // namespace vux
