#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace vux {

/// Where the first file specification points: a directory and the name pattern for it.
struct search_place {
  std::string search_dir;  // "": the current drive's root; "A:": A's root; else no trailing "\"
  std::string pattern;
  std::optional<int> drive;  // 0 for A:, 1 for B: ...; nothing: the current drive
};

/// Splits `file_spec` into the search directory and the pattern; a file specification
/// without a drive or a backslash is a pattern for the current directory, and "X:" alone or
/// before a pattern stands for drive X's current directory. The drive is the one named at the
/// start of `file_spec`, else the current directory's.
search_place resolve_search_dir(std::string_view file_spec, dos_files& files);

/// The folder that `drive_spec` names when it is a drive letter and a colon alone ("C:"):
/// that drive's current directory as a search directory ("C:\WORK", or "C:" at its root).
/// Every drive but the current one stands at its root. Anything else is returned as it is.
std::string drive_folder(std::string_view drive_spec, dos_files& files);

}  // namespace vux
