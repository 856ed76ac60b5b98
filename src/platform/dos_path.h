#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vux {

/// A DOS path taken apart, as views of its text: "C:\UTIL\*.*" is drive 2, absolute, folders
/// "UTIL", last "*.*".
struct dos_path {
  int drive = -1;  // 0 for A: ... 25 for Z:; -1 when the path names no drive
  bool absolute = false;
  // What stands between the drive (and a leading backslash) and the last backslash, "."
  // and ".." as typed; nothing when there is no backslash there.
  std::optional<std::string_view> folders;
  std::string_view last;  // what follows the last backslash; may be empty
};

/// Takes `text` apart. Nothing when the drive is not a letter.
std::optional<dos_path> split_dos_path(std::string_view text);

/// Turns the folders of DOS paths into folder paths (platform/folder_path.h), "." staying,
/// ".." going up one but never above the root. It remembers the last path, so a path that
/// begins as the one before costs the comparison of that beginning and the reading of the rest.
class folder_path_builder {
 public:
  /// The folder path that `folders` (as dos_path holds them) names from the folder path
  /// `start`. Nothing when one of the names is empty ("C:\UTIL\\*.*"). Valid until the next
  /// call.
  std::optional<std::string_view> build(std::string_view start,
                                        std::optional<std::string_view> folders);

 private:
  // The last path, when its names held no dots: start_, then "\" where both parts have
  // names, then typed_.
  std::string start_;
  std::string typed_;
  std::string built_;
  bool plain_ = false;
};

}  // namespace vux
