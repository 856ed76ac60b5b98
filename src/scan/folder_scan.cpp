/*
 * Reads one folder with a single search and puts each record to two separate tests: whether a walk
 * goes into it, and whether the rules keep it. A folder can therefore land in both tables, in one
 * or in neither. Kept entries gather in a found_entries, which becomes a table after the search
 * has let go of its memory.
 */
#include "scan/folder_scan.h"

#include <new>

#include "platform/find_filter.h"
#include "scan/found_entries.h"
#include "scan/scan_entries.h"

namespace vux {
namespace {

bool enters(const find_record& record, std::uint8_t entered_mask) {
  const file_entry& entry = record.entry;
  if ((entry.attribute & attr_directory) == 0 || (entry.attribute & attr_volume_label) != 0) {
    return false;
  }
  const std::string_view name = entry.name_view();
  // Going into these would lead the walk back to this folder or its parent, over and over.
  if (name == "." || name == "..") return false;
  return mask_admits(entered_mask, entry.attribute) && !record.is_link();
}

}  // namespace

std::uint8_t entered_folder_mask(const attr_selection& attrs) {
  std::uint8_t mask = attr_directory;
  if (!attrs.attr_filter) return mask;
  // With a filter on, attr_normal unset and only attr_hidden in attr_mask, the result is
  // attr_directory | attr_hidden, so system folders stay out.
  for (const std::uint8_t bit : {attr_hidden, attr_system}) {
    if (attrs.attr_normal || (attrs.attr_mask & bit) != 0) mask |= bit;
  }
  return mask;
}

scanned_folder scan_folder(const scan_rules& rules, const scan_patterns& patterns, dos_files& files,
                           find_detail detail, std::uint8_t entered_mask, bool keep_long_names) {
  const std::string path = rules.search_dir + "\\*.*";
  find_record record;
  scanned_folder scanned;
  if (!files.find_first(path, attr_mask_every, record, detail)) {
    if (record.error != find_error::no_more_files) scanned.failure = record.error;
    return scanned;
  }
  scanned.key = record.key();
  try {
    found_entries found(keep_long_names);
    do {
      const std::string_view long_name = record.long_name();
      if (enters(record, entered_mask)) {
        scanned.subfolders.add(record.entry, keep_long_names ? long_name : std::string_view());
      }
      // Comes after the subfolder test, so that a folder the patterns reject is still walked.
      if (!entry_passes(rules, patterns, record.entry, long_name)) continue;
      found.add(record.entry, long_name);
      if (const std::string_view problem = record.status_problem(); !problem.empty()) {
        if (scanned.unread.count++ == 0) scanned.unread.reason = problem;
      }
    } while (files.find_next(record));
    record = {};
    scanned.entries = found.make_table();
  } catch (const std::bad_alloc&) {
    return {};
  }
  return scanned;
}

}  // namespace vux
