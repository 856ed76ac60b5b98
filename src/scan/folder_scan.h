#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos_files.h"
#include "scan/entry_table.h"
#include "scan/scan_entries.h"
#include "scan/scan_rules.h"

namespace vux {

/// One folder of a walk: what it lists and the folders below it that the walk goes into,
/// both from one search.
struct scanned_folder {
  entry_table entries;                // those the rules keep, in directory order
  entry_table subfolders;             // those to go into, in directory order, with their long names
  std::optional<folder_key> key;      // who the folder is, where its drive tells
  std::optional<find_error> failure;  // why the folder could not be searched
  unread_statuses unread;             // of the entries kept
};

/// The hidden and system folders a walk goes into under `attrs`: those whose bits the -a
/// selection names (N names both); others never. Mask bits, as a search takes them.
std::uint8_t entered_folder_mask(const attr_selection& attrs);

/// Reads the folder `rules.search_dir` once: its entries that the rules and `patterns` (made
/// from the rules) keep (with their long
/// names when `keep_long_names`), and its subfolders but "." and "..", links and the hidden
/// and system ones that `entered_mask` leaves out (entered_folder_mask). Of each entry the
/// search reads `detail`. Nothing when the folder cannot be searched (`failure` says why) or
/// memory runs out.
scanned_folder scan_folder(const scan_rules& rules, const scan_patterns& patterns, dos_files& files,
                           find_detail detail, std::uint8_t entered_mask, bool keep_long_names);

}  // namespace vux
