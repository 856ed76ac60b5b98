#pragma once

#include <cstdint>

#include "driver/run_settings.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "tree/tree_store.h"

namespace vux {

/// The free-space figures of the listed drive.
struct disk_figures {
  disk_space space;             // all zero when the query failed
  std::uint64_t cluster_bytes = 0;  // sectors per cluster times bytes per sector
};

/// What the files formatted so far add up to. Reset at the start of each listing.
struct listing_totals {
  std::uint64_t total_bytes = 0;
  std::uint64_t total_clusters = 0;  // each file rounded up to whole clusters
};

/// Everything one run owns. Built fresh for each run, so that a test can make as many as it
/// likes.
struct run {
  explicit run(platform& os_services) : os(os_services), scr{os_services.video, os_services.con} {}

  platform& os;
  run_settings settings;
  disk_figures disk;
  listing_totals totals;
  tree_store tree;
  screen scr;
  std::uint8_t screen_attr = 0;
};

}  // namespace vux
