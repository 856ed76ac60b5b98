#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// Hands `add_line` the tree line of `start` (no trailing backslash; empty for the current
/// drive's root) and of every directory below it that is neither hidden nor system nor named
/// with a leading dot, in the walk's order; the line is valid during the call. A directory
/// that cannot be searched adds no line. No depth or path length stops the walk, and its
/// depth costs no stack. Returns why `start` itself gave nothing; nothing when it got its
/// line.
std::optional<find_error> walk_tree(dos_files& files, const std::string& start,
                                    const std::function<void(std::string_view line)>& add_line);

/// Makes `line` the tree line of `path` at `depth`: max(1, 3 x depth) spaces, then the path.
void make_tree_line(std::string_view path, std::size_t depth, std::string& line);

}  // namespace vux
