#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "order/comparators.h"

namespace vux {

/// What the command line and the environment chose for this run. The start values are those
/// the process begins with; the driver sets its own defaults over them.
struct run_settings {
  std::vector<std::string> search_specs{std::string()};  // upper-cased; slot 0 the pattern
  int spec_count = 0;
  std::vector<std::string> exclude_patterns;  // upper-cased
  int exclude_count = 0;
  std::string search_dir;  // empty: root of the current drive; "A:": root of A
  std::string tree_root;
  sort_comparator sort_compare = nullptr;
  int sort_direction = 1;  // -1 ascending, +1 descending
  std::uint8_t attr_mask = 0x37;
  bool attr_filter = false;
  bool attr_normal = false;
  bool show_help = false;
  int page_lines = 0;
  bool view_mode = false;
  bool tree_mode = false;
};

}  // namespace vux
