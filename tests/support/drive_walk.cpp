/*
 * Counts folders depth first, with one path vector shared by all levels and pushed and popped
 * around each nested walk.
 */
#include "support/drive_walk.h"

#include "platform/folder_path.h"

namespace vux::testing {

int walk_drive_tree(dos_drive& drive, std::vector<std::string>& folders) {
  const std::unique_ptr<find_search> search =
      drive.open_search(join_folder_path(folders), find_detail::full);
  if (!search) return 0;
  int visited = 1;
  file_entry entry;
  while (search->next(entry)) {
    // The exact comparison passes over directories with further attribute bits, and the dot test
    // keeps "." and ".." from sending the walk round in circles.
    if (entry.attribute != attr_directory || entry.name[0] == '.') continue;
    folders.emplace_back(entry.name_view());
    visited += walk_drive_tree(drive, folders);
    folders.pop_back();
  }
  return visited;
}

}  // namespace vux::testing
