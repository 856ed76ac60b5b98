/*
 * Splits a path into folder names and opens a search on them, ignoring the detail asked for.
 */
#include "platform/dos_drive.h"

#include "platform/folder_path.h"

namespace vux {

std::unique_ptr<find_search> dos_drive::open_search_at(std::string_view path, find_detail) {
  return open_search(split_folder_path(path));
}

}  // namespace vux
