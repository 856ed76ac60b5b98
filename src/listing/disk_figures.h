#pragma once

#include <cstdint>
#include <optional>

#include "platform/dos_files.h"

namespace vux {

/// The free-space figures of the listed drive.
struct disk_figures {
  disk_space space;                 // all zero when the query failed
  std::uint64_t cluster_bytes = 0;  // sectors per cluster times bytes per sector
};

/// The figures of what the free-space query answered; all zero when it failed.
inline disk_figures disk_figures_of(const std::optional<disk_space>& answer) {
  disk_figures disk;
  if (answer) disk.space = *answer;
  disk.cluster_bytes = disk.space.sectors_per_cluster * disk.space.bytes_per_sector;
  return disk;
}

/// What the files formatted so far add up to.
struct listing_totals {
  std::uint64_t total_bytes = 0;
  std::uint64_t total_clusters = 0;  // each file rounded up to whole clusters
};

}  // namespace vux
