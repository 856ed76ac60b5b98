#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_files.h"
#include "scan/entry_table.h"
#include "scan/pattern_set.h"
#include "scan/scan_rules.h"

namespace vux {

/// True when the entry `name` (its 8.3 name), whose long name is `long_name` (empty when it
/// has none), matches one of the exclusion patterns.
bool is_excluded(const scan_rules& rules, std::string_view name, std::string_view long_name = {});

/// True when the entry matches one of the file specifications (the first one as the search
/// directory's pattern, the others exactly as typed).
bool is_included(const scan_rules& rules, std::string_view name, std::string_view long_name = {});

/// A pattern matches an entry when it matches the 8.3 name by VUX's own rules, or the long
/// name by the usual wildcard rules.
bool pattern_matches(std::string_view pattern, std::string_view name, std::string_view long_name);

/// The entries kept whose status the drive could not read, which are listed with only what
/// it could tell without (their kind and name, size 0, dated 1980).
struct unread_statuses {
  std::size_t count = 0;
  std::string reason;  // why, for the first of them: "permission denied"
};

/// The file specifications and exclusions of a scan, each set made once for all its entries.
/// REQUIRES: the rules it is made from outlive it.
struct scan_patterns {
  explicit scan_patterns(const scan_rules& rules)
      : included(rules.search_specs), excluded(rules.exclude_patterns) {}
  pattern_set included;
  pattern_set excluded;
};

/// True when the scan keeps `entry`, whose long name is `long_name`: it passes the
/// exclusions, the file specifications (`patterns`, made from `rules`) and the attribute
/// selection.
bool entry_passes(const scan_rules& rules, const scan_patterns& patterns, const file_entry& entry,
                  std::string_view long_name);

/// What a scan found.
struct scanned_entries {
  entry_table entries;                // those kept, in directory order, with their long names
                                      // when asked for
  std::optional<find_error> failure;  // why the directory could not be searched
  unread_statuses unread;
};

/// Reads every entry of `search_dir` and keeps, in directory order, those that pass the
/// exclusions, the file specifications and the attribute selection, with their long names
/// when `keep_long_names`. No entries when the directory cannot be searched (`failure` says
/// why), nothing passes, or memory runs out.
scanned_entries scan_entries(const scan_rules& rules, dos_files& files,
                             bool keep_long_names = false);

}  // namespace vux
