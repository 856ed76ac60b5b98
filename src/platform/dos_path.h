#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vux {

/// A DOS path taken apart: "C:\UTIL\*.*" is drive 2, absolute, folders {"UTIL"}, last "*.*".
struct dos_path {
  int drive = -1;  // 0 for A: ... 25 for Z:; -1 when the path names no drive
  bool absolute = false;
  std::vector<std::string> folders;  // as typed, "." and ".." included
  std::string last;                  // what follows the last backslash; may be empty
};

/// Takes `text` apart. Nothing when it is no valid path: a drive that is not a letter, or
/// an empty component before the last one ("C:\UTIL\\*.*").
std::optional<dos_path> parse_dos_path(std::string_view text);

/// The folders `typed` names from `start`: "." stays, ".." goes up one but never above the
/// root, anything else goes down.
std::vector<std::string> join_folders(std::span<const std::string> start,
                                      std::vector<std::string> typed);

}  // namespace vux
