#include "scan/scan_entries.h"

#include <algorithm>
#include <new>

#include "scan/wild_match.h"

namespace vux {
namespace {

constexpr std::uint8_t every_attribute = 0x3F;

bool matches_any(const std::vector<std::string>& patterns, int count, std::string_view name) {
  const auto end = patterns.begin() + std::min<std::ptrdiff_t>(count, std::ssize(patterns));
  return std::any_of(patterns.begin(), end,
                     [name](const std::string& pattern) { return wild_match(name, pattern); });
}

bool passes(const run_settings& settings, const file_entry& entry) {
  const std::string_view name = entry.name_view();
  if (settings.exclude_count != 0 && is_excluded(settings, name)) return false;
  if (!is_included(settings, name)) return false;
  if (settings.attr_filter) {
    return (entry.attribute & settings.attr_mask) != 0 || settings.attr_normal;
  }
  return (entry.attribute & attr_volume_label) == 0;
}

}  // namespace

bool is_excluded(const run_settings& settings, std::string_view name) {
  return matches_any(settings.exclude_patterns, settings.exclude_count, name);
}

bool is_included(const run_settings& settings, std::string_view name) {
  return matches_any(settings.search_specs, settings.spec_count, name);
}

std::vector<file_entry> scan_entries(const run_settings& settings, dos_files& files) {
  const std::string path = settings.search_dir + "\\*.*";
  find_record record;
  std::vector<file_entry> table;
  if (!files.find_first(path, every_attribute, record)) return table;
  try {
    do {
      if (passes(settings, record.entry)) table.push_back(record.entry);
    } while (files.find_next(record));
  } catch (const std::bad_alloc&) {
    return {};
  }
  return table;
}

}  // namespace vux
