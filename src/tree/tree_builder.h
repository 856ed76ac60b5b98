#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace vux {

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
