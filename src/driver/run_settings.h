#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "order/comparators.h"
#include "scan/scan_rules.h"

namespace vux {

/// What the command line and the environment chose for one run.
struct run_settings {
  std::vector<std::string> search_specs;      // upper-cased, as typed; none means "*"
  std::vector<std::string> exclude_patterns;  // upper-cased
  sort_rule sort;
  attr_selection attrs;
  std::optional<int> page_lines;  // from -l; otherwise the screen decides
  bool show_help = false;
  bool view_mode = false;
  bool tree_mode = false;
};

/// Looks up one environment variable by its exact name.
using env_lookup = std::function<std::optional<std::string>(const char* name)>;

/// The settings of a run: the defaults, then VUXVIEW, then the command line `args` (`args[0]`
/// is the program). Touches nothing: no terminal, no file.
run_settings settings_from(const std::vector<std::string>& args, const env_lookup& env);

/// The first file specification as typed; the default "*" when none was given.
const std::string& first_file_spec(const run_settings& settings);

/// Where the tree starts: the first file specification as typed; empty for the current
/// directory.
std::string tree_root(const run_settings& settings);

}  // namespace vux
