#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "order/comparators.h"
#include "scan/scan_rules.h"

namespace vux {

/// A file argument of the command line: a file specification or an exclusion pattern.
struct file_argument {
  std::string text;        // upper-cased; a host path as typed
  bool host_path = false;  // a host path ("/etc/*.conf", "src/", "../x")
  friend bool operator==(const file_argument&, const file_argument&) = default;
};

/// What the command line and the environment chose for one run.
struct run_settings {
  std::vector<file_argument> search_specs;      // in order; none means "*"
  std::vector<file_argument> exclude_patterns;  // after the last -x
  sort_rule sort;
  attr_selection attrs;
  std::optional<int> page_lines;  // from -l; otherwise the screen decides
  bool show_help = false;
  bool help_on_linux = false;  // --help: the help and what VUX adds on Linux
  bool show_version = false;   // --version
  bool view_mode = false;
  bool tree_mode = false;
  bool long_names = false;     // -n: one entry a row, with its long name
  bool recursive = false;      // -r: the folders below the search directory too
  bool bare = false;           // -b: each entry's full path alone
  bool wide = false;           // -w: names only, five to a row
  std::string unknown_option;  // the first long option that is neither --help nor --version
};

/// Looks up one environment variable by its exact name.
using env_lookup = std::function<std::optional<std::string>(const char* name)>;

/// Tells whether an argument that begins with "/" is a host path rather than an option.
using host_path_test = std::function<bool(std::string_view arg)>;

/// The settings of a run: the defaults, then VUXVIEW, then the command line `args` (`args[0]`
/// is the program). An argument that holds a "/" after its first character is a host path;
/// one that begins with "/" is one when `is_host_path` says so (never without it). Touches
/// nothing: no terminal, no file.
run_settings settings_from(const std::vector<std::string>& args, const env_lookup& env,
                           const host_path_test& is_host_path = {});

/// The first file specification as typed (upper-cased unless a host path); the default "*"
/// when none was given.
const std::string& first_file_spec(const run_settings& settings);

/// Where the tree starts: the first file specification as typed; empty for the current
/// directory.
std::string tree_root(const run_settings& settings);

}  // namespace vux
