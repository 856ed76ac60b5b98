#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/dos_files.h"
#include "scan/entry_table.h"
#include "scan/scan_entries.h"
#include "scan/scan_rules.h"

namespace vux {

/// A folder the walk has reached, as the walk hands it on: valid during the call.
struct walked_folder {
  const std::string& dos_path;    // "C:\\SRC\\LIB"; "C:\\" for a root
  const std::string& long_path;   // its long path (folder_names), when the walk keeps them
  std::size_t depth = 0;          // 0 for the start
  entry_table& entries;           // those the rules keep, in directory order
  const unread_statuses& unread;  // of those entries
};

/// What a walk reads and where it goes.
struct walk_plan {
  find_detail detail = find_detail::full;      // of each entry
  bool long_names = false;                     // keep each entry's long name, and long paths
  std::uint8_t entered_mask = attr_directory;  // entered_folder_mask
  bool recursive = true;                       // false: the start folder alone
  bool by_name = false;  // `order` puts folders by their 8.3 names, which a drive may know too
};

/// Walks the folder `start` and every folder below it, depth first, each folder's subfolders
/// in the order `order` puts them, "." and ".." and links never entered, nor a folder whose
/// key was met before, so that no link or damaged image can make the walk loop. Hands `visit`
/// each folder that lists at least one entry, in walk order; `visit` returns false to end the
/// walk. Tells `unreadable` of a folder below that could not be read (a folder that is gone,
/// or that a damaged image leads nowhere, is passed over in silence), and goes on. Only the
/// folders on the way down and their subfolders are held, and the drives are told which
/// folders come next, so that they may read them ahead. Returns why `start` could not be read.
std::optional<find_error> walk_folders(
    dos_files& files, const scan_rules& rules, const folder_names& start, const walk_plan& plan,
    const std::function<void(entry_table&)>& order,
    const std::function<bool(walked_folder&)>& visit,
    const std::function<void(const std::string& dos_path, find_error)>& unreadable);

}  // namespace vux
