#pragma once

#include <optional>
#include <string>

#include "platform/dos_files.h"
#include "screen/page_io.h"

namespace vux {

/// How tree mode ended.
struct tree_result {
  std::optional<std::string> picked;  // the directory the user picked in the browser
  std::string start;                  // the directory the walk started from
  std::optional<find_error> failure;  // why the start could not be searched, when it failed
};

/// Tree mode: walks the directories from `tree_root` (the first file specification as a DOS
/// path; empty: the current directory) and shows them, printed as they are found or, with
/// `view_mode`, in the browser. Gives the directory the user picked; nothing when the run is
/// over ("No such directory found.", the tree printed, or the browser left with Esc).
tree_result run_tree_mode(const std::string& tree_root, bool view_mode, dos_files& files,
                          page_io& io);

}  // namespace vux
