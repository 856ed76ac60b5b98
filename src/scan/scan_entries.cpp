#include "scan/scan_entries.h"

#include <algorithm>
#include <new>

#include "scan/wild_match.h"

namespace vux {
namespace {

bool matches_any(const std::vector<std::string>& patterns, std::string_view name) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [name](const std::string& pattern) { return wild_match(name, pattern); });
}

bool passes(const scan_rules& rules, const file_entry& entry) {
  const std::string_view name = entry.name_view();
  if (!rules.exclude_patterns.empty() && is_excluded(rules, name)) return false;
  if (!is_included(rules, name)) return false;
  const attr_selection& attrs = rules.attrs;
  if (attrs.attr_filter) return (entry.attribute & attrs.attr_mask) != 0 || attrs.attr_normal;
  return (entry.attribute & attr_volume_label) == 0;
}

}  // namespace

bool is_excluded(const scan_rules& rules, std::string_view name) {
  return matches_any(rules.exclude_patterns, name);
}

bool is_included(const scan_rules& rules, std::string_view name) {
  return matches_any(rules.search_specs, name);
}

std::vector<file_entry> scan_entries(const scan_rules& rules, dos_files& files) {
  const std::string path = rules.search_dir + "\\*.*";
  find_record record;
  std::vector<file_entry> table;
  if (!files.find_first(path, attr_mask_every, record)) return table;
  try {
    do {
      if (passes(rules, record.entry)) table.push_back(record.entry);
    } while (files.find_next(record));
  } catch (const std::bad_alloc&) {
    return {};
  }
  return table;
}

}  // namespace vux
