/*
 * Decides which entries a listing keeps, and reads one folder through that decision. An entry
 * stays when no exclusion pattern matches it, a search specification does, and its attributes suit
 * the selection. scan_entries gathers what passes while the search runs and makes the table
 * afterwards. is_excluded and is_included put the pattern questions alone, trying the rules'
 * patterns one by one instead of using prepared sets.
 */
#include "scan/scan_entries.h"

#include <algorithm>
#include <new>

#include "scan/found_entries.h"
#include "scan/glob_match.h"
#include "scan/wild_match.h"

namespace vux {
namespace {

bool matches_any(const std::vector<std::string>& patterns, std::string_view name,
                 std::string_view long_name) {
  return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
    return pattern_matches(pattern, name, long_name);
  });
}

}  // namespace

bool entry_passes(const scan_rules& rules, const scan_patterns& patterns, const file_entry& entry,
                  std::string_view long_name) {
  const std::string_view name = entry.name_view();
  if (!rules.exclude_patterns.empty() && patterns.excluded.matches(name, long_name)) return false;
  if (!patterns.included.matches(name, long_name)) return false;
  const attr_selection& attrs = rules.attrs;
  // One shared bit is enough: a mask of hidden and system takes an entry that is only hidden. With
  // attr_normal set the mask no longer decides, and everything passes.
  if (attrs.attr_filter) return (entry.attribute & attrs.attr_mask) != 0 || attrs.attr_normal;
  return (entry.attribute & attr_volume_label) == 0;
}

bool pattern_matches(std::string_view pattern, std::string_view name, std::string_view long_name) {
  // Either name will do: "*.*" takes MAKEFILE by the 8.3 match, though glob_match finds no dot in
  // "Makefile".
  return wild_match(name, pattern) || (!long_name.empty() && glob_match(long_name, pattern));
}

bool is_excluded(const scan_rules& rules, std::string_view name, std::string_view long_name) {
  return matches_any(rules.exclude_patterns, name, long_name);
}

bool is_included(const scan_rules& rules, std::string_view name, std::string_view long_name) {
  return matches_any(rules.search_specs, name, long_name);
}

scanned_entries scan_entries(const scan_rules& rules, dos_files& files, bool keep_long_names) {
  const std::string path = rules.search_dir + "\\*.*";
  find_record record;
  scanned_entries scanned;
  if (!files.find_first(path, attr_mask_every, record)) {
    // Finding nothing is an empty result, not a failure.
    if (record.error != find_error::no_more_files) scanned.failure = record.error;
    return scanned;
  }
  try {
    const scan_patterns patterns(rules);
    found_entries found(keep_long_names);
    do {
      const std::string_view long_name = record.long_name();
      if (!entry_passes(rules, patterns, record.entry, long_name)) continue;
      found.add(record.entry, long_name);
      if (const std::string_view problem = record.status_problem(); !problem.empty()) {
        // The count takes in each kept entry with a problem, but the reason stays that of the
        // first.
        if (scanned.unread.count++ == 0) scanned.unread.reason = problem;
      }
    } while (files.find_next(record));
    record = {};  // the search ends, and lets go of what it held, before the table is made
    scanned.entries = found.make_table();
  } catch (const std::bad_alloc&) {
    return {};
  }
  return scanned;
}

}  // namespace vux
