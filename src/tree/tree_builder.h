#pragma once

#include <string>

namespace vux {

struct run;

/// Tree mode: walks the directories from the start directory (the first file specification,
/// or the current directory) and shows them. Returns true when the user picked a directory,
/// which then stands in `search_dir`; false when the run is over ("No such directory found.",
/// the tree printed, or the browser left with Esc).
bool run_tree_mode(run& r);

/// Adds a line for `path` (no trailing backslash; empty for the current drive's root) and for
/// every directory below it that is neither hidden nor system nor named with a leading dot.
/// A directory that cannot be searched adds no line.
void walk_tree(run& r, const std::string& path, int depth);

/// One tree line: max(1, 3 x depth) spaces, then the path.
std::string tree_line(const std::string& path, int depth);

}  // namespace vux
