#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "screen/page_io.h"

namespace vux {

/// A folder below the start that the walk could not read.
struct unreadable_folder {
  std::string path;  // as the tree's lines hold it: "C:\SRC\SECRET"
  find_error error = find_error::access_denied;
};

/// How tree mode ended.
struct tree_result {
  std::optional<std::string> picked;          // the directory the user picked in the browser
  std::string start;                          // the directory the walk started from
  std::optional<find_error> failure;          // why the start could not be searched, when it failed
  std::vector<unreadable_folder> unreadable;  // in the order the walk met them
};

/// How the tree shows: printed, or with `view_mode` in the browser; with `long_names` (-n)
/// each folder's long name after its path.
struct tree_form {
  bool view_mode = false;
  bool long_names = false;
};

/// Tree mode: walks the directories from `tree_root` (the first file specification as a DOS
/// path; empty: the current directory) and shows them, printed as they are found or in the
/// browser, as `form` says. Gives the directory the user picked; nothing when the run is over
/// ("No such directory found.", the tree printed, or the browser left with Esc). Says nothing
/// of the folders it could not read: the result holds them.
tree_result run_tree_mode(const std::string& tree_root, const tree_form& form, dos_files& files,
                          page_io& io);

}  // namespace vux
