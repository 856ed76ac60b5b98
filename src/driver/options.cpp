#include "driver/options.h"

#include <algorithm>

#include "driver/decimal_number.h"
#include "platform/ascii.h"
#include "platform/file_entry.h"

namespace vux {
namespace {

constexpr int min_page_lines = 10;

void store_file_argument(run_settings& settings, const std::string& arg,
                         bool& taking_exclusions) {
  std::string upper = arg;
  upper_case_ascii(upper);
  if (taking_exclusions) {
    settings.exclude_patterns.push_back(std::move(upper));
    return;
  }
  if (settings.spec_count == 0) {
    settings.search_specs.at(0) = upper;
    settings.tree_root = std::move(upper);
  } else {
    settings.search_specs.push_back(std::move(upper));
  }
  ++settings.spec_count;
}

void apply_option(run_settings& settings, const std::string& arg, bool& taking_exclusions) {
  const char letter = arg.size() > 1 ? arg[1] : '\0';
  switch (letter) {
    case 's': settings.sort_compare = cmp_size; settings.sort_direction = -1; return;
    case 'S': settings.sort_compare = cmp_size; settings.sort_direction = 1; return;
    case 'd': settings.sort_compare = cmp_date; settings.sort_direction = -1; return;
    case 'D': settings.sort_compare = cmp_date; settings.sort_direction = 1; return;
    default: break;
  }
  switch (ascii_upper(letter)) {
    case 'E': settings.sort_compare = cmp_ext; return;
    case 'P': settings.sort_compare = cmp_position; return;
    case 'H': settings.show_help = true; return;
    case 'L':
      settings.page_lines = std::max(read_decimal(std::string_view(arg).substr(2)),
                                     min_page_lines);
      return;
    case 'T': settings.tree_mode = true; return;
    case 'V': settings.view_mode = !settings.view_mode; return;
    case 'X':
      // Each -x starts the exclusion list afresh.
      taking_exclusions = true;
      settings.exclude_patterns.clear();
      return;
    case 'A': parse_attr_letters(settings, arg); return;
    default: return;  // not an option letter: ignored
  }
}

}  // namespace

void parse_options(run_settings& settings, const std::vector<std::string>& args) {
  bool taking_exclusions = settings.exclude_count != 0;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!arg.empty() && (arg[0] == '-' || arg[0] == '/')) {
      apply_option(settings, arg, taking_exclusions);
    } else {
      store_file_argument(settings, arg, taking_exclusions);
    }
  }
  settings.exclude_count = static_cast<int>(settings.exclude_patterns.size());
}

void parse_attr_letters(run_settings& settings, const std::string& arg) {
  settings.attr_mask = 0;
  settings.attr_filter = true;
  for (std::size_t i = 2; i < arg.size(); ++i) {
    switch (ascii_upper(arg[i])) {
      case 'A': settings.attr_mask |= attr_archive; break;
      case 'D': settings.attr_mask |= attr_directory; break;
      case 'H': settings.attr_mask |= attr_hidden; break;
      case 'R': settings.attr_mask |= attr_read_only; break;
      case 'S': settings.attr_mask |= attr_system; break;
      case 'V': settings.attr_mask |= attr_volume_label; break;
      case 'N': settings.attr_normal = true; break;
      default: break;
    }
  }
}

}  // namespace vux
