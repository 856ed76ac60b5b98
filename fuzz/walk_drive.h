#pragma once

// The walk that the fuzz targets share: every folder of a drive by the paths a tree walk
// names, each entry's long name asked for (and each folder's search by it), and the free
// space of each folder.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/dos_drive.h"
#include "platform/folder_path.h"

namespace vux::fuzzing {

// Enough to reach deep trees; the readers themselves keep cross-linked trees from growing.
inline constexpr int max_directories = 256;

inline void walk_drive(dos_drive& drive, std::vector<std::string>& path, int& directories) {
  if (directories++ >= max_directories) return;
  const auto search = drive.open_search(join_folder_path(path), find_detail::full);
  if (!search) return;
  std::unordered_set<std::string> walked;
  file_entry entry;
  while (search->next(entry)) {
    const std::string long_name(search->long_name());
    if ((entry.attribute & attr_directory) == 0 || entry.name[0] == '.') continue;
    if (!walked.emplace(entry.name_view()).second) continue;
    path.emplace_back(entry.name_view());
    walk_drive(drive, path, directories);
    // The same folder by its long name, as a typed DOS path may name it.
    if (!long_name.empty() && long_name != "." && long_name != ".." &&
        long_name.find('\\') == std::string::npos) {
      path.back() = long_name;
      drive.open_search(join_folder_path(path), find_detail::kinds);
    }
    path.pop_back();
  }
  drive.free_space(path);
}

inline void walk_drive(dos_drive& drive) {
  std::vector<std::string> path;
  int directories = 0;
  walk_drive(drive, path, directories);
}

}  // namespace vux::fuzzing
