#include "driver/options.h"

#include <algorithm>

#include "driver/decimal_number.h"
#include "platform/ascii.h"
#include "platform/file_entry.h"

namespace vux {
namespace {

constexpr int min_page_lines = 10;

void store_file_argument(run_settings& settings, const std::string& arg, bool host_path,
                         bool taking_exclusions) {
  file_argument stored{arg, host_path};
  // Host names are told apart by case; VUX's own names are upper-cased.
  if (!host_path) upper_case_ascii(stored.text);
  (taking_exclusions ? settings.exclude_patterns : settings.search_specs).push_back(stored);
}

// The long options of a Linux command line; false for anything else. Any other long option
// is kept to be reported: a typo must not pass for a run that went well.
bool apply_long_option(run_settings& settings, const std::string& arg) {
  if (!arg.starts_with("--")) return false;
  if (arg == "--help") {
    settings.show_help = true;
    settings.help_on_linux = true;
  } else if (arg == "--version") {
    settings.show_version = true;
  } else if (settings.unknown_option.empty()) {
    settings.unknown_option = arg;
  }
  return true;
}

void apply_option(run_settings& settings, const std::string& arg, bool& taking_exclusions) {
  const char letter = arg.size() > 1 ? arg[1] : '\0';
  switch (letter) {
    case 's': settings.sort = {sort_key::size, false}; return;
    case 'S': settings.sort = {sort_key::size, true}; return;
    case 'd': settings.sort = {sort_key::date, false}; return;
    case 'D': settings.sort = {sort_key::date, true}; return;
    default: break;
  }
  switch (ascii_upper(letter)) {
    case 'E': settings.sort.key = sort_key::extension; return;
    case 'P': settings.sort.key = sort_key::position; return;
    case 'H': settings.show_help = true; return;
    case 'L':
      settings.page_lines = std::max(read_decimal(std::string_view(arg).substr(2)), min_page_lines);
      return;
    case 'T': settings.tree_mode = true; return;
    case 'V': settings.view_mode = !settings.view_mode; return;
    case 'X':
      // Each -x starts the exclusion list afresh.
      taking_exclusions = true;
      settings.exclude_patterns.clear();
      return;
    case 'A': parse_attr_letters(settings.attrs, arg); return;
    case 'N': settings.long_names = true; return;
    case 'R': settings.recursive = true; return;
    case 'B': settings.bare = true; return;
    case 'W': settings.wide = true; return;
    case '?':
      // DOS's own way to ask for help; "-?" stays an unknown letter.
      if (arg[0] == '/') settings.show_help = true;
      return;
    default: return;  // not an option letter: ignored
  }
}

}  // namespace

void parse_options(run_settings& settings, const std::vector<std::string>& args,
                   const host_path_test& is_host_path) {
  bool taking_exclusions = false;
  bool options_ended = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_ended && arg == "--") {
      options_ended = true;  // every later argument is a file argument
      continue;
    }
    const bool option_prefix = !options_ended && !arg.empty() && (arg[0] == '-' || arg[0] == '/');
    const bool host_path = option_prefix ? arg[0] == '/' && is_host_path && is_host_path(arg)
                                         : arg.find('/') != std::string::npos;
    if (host_path || !option_prefix) {
      store_file_argument(settings, arg, host_path, taking_exclusions);
    } else if (!apply_long_option(settings, arg)) {
      apply_option(settings, arg, taking_exclusions);
    }
  }
}

void parse_attr_letters(attr_selection& attrs, const std::string& arg) {
  attrs.attr_mask = 0;
  attrs.attr_filter = true;
  for (std::size_t i = 2; i < arg.size(); ++i) {
    switch (ascii_upper(arg[i])) {
      case 'A': attrs.attr_mask |= attr_archive; break;
      case 'D': attrs.attr_mask |= attr_directory; break;
      case 'H': attrs.attr_mask |= attr_hidden; break;
      case 'R': attrs.attr_mask |= attr_read_only; break;
      case 'S': attrs.attr_mask |= attr_system; break;
      case 'V': attrs.attr_mask |= attr_volume_label; break;
      case 'N': attrs.attr_normal = true; break;
      default: break;
    }
  }
}

}  // namespace vux
