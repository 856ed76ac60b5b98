#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_entry.h"

namespace vux {

/// The -a selection: without it, every entry but the volume label is listed; with it, the
/// entries that have one of the bits of `attr_mask`, or every entry when `attr_normal` (N).
struct attr_selection {
  std::uint8_t attr_mask = attr_mask_all_but_label;
  bool attr_filter = false;  // an -a was given
  bool attr_normal = false;
};

/// Which entries of which directory a scan keeps.
struct scan_rules {
  std::string search_dir;                     // "" the current drive's root; "A:" A's root
  std::vector<std::string> search_specs;      // upper-cased; the first is search_dir's pattern
  std::vector<std::string> exclude_patterns;  // upper-cased
  attr_selection attrs;
};

}  // namespace vux
