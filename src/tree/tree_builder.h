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

/// Where a walk hands what it finds.
struct tree_walk_hooks {
  /// Each line, as walk_tree's `add_line`; the walk reads no long names for it.
  std::function<void(std::string_view line)> add_line;
  /// Or each line with its folder's long name (empty when it has none); the start's comes from
  /// its parent's folder.
  std::function<void(std::string_view line, std::string_view long_name)> add_named_line;
  /// Told of each folder below the start that the host would not let the walk read.
  std::function<void(std::string_view folder, find_error error)> unreadable;
};

/// The same walk, handing its lines and the folders below the start that cannot be read to
/// `hooks`.
std::optional<find_error> walk_tree(dos_files& files, const std::string& start,
                                    const tree_walk_hooks& hooks);

/// The long name of the folder `path` (a DOS path as the tree's lines hold it) as its parent
/// lists it; empty at a drive's root, or when it has none.
std::string folder_long_name(dos_files& files, const std::string& path);

/// Makes `line` the tree line of `path` at `depth`: max(1, 3 x depth) spaces, then the path.
void make_tree_line(std::string_view path, std::size_t depth, std::string& line);

}  // namespace vux
