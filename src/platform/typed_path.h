#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/dos_drive.h"
#include "platform/host_paths.h"

namespace vux {

/// Where names typed as the user sees them lead on a drive.
struct typed_place {
  host_kind kind = host_kind::missing;  // what the last name is: a folder, anything else, nothing
  std::vector<std::string> folders;     // the folders on the way, as 8.3 names below the root
  // A name on the way that is a file, with more names after it: where a path would go on
  // inside an image that the file holds (an archive's member). Its 8.3 name is `file_name`.
  std::optional<std::size_t> through_file;
  std::string file_name;
};

/// Follows `names` from the root of `drive`, each matched in its folder by its 8.3 name, else
/// by its long name (a-z in either case); "." stays, ".." goes up but never above the root.
/// `folders` holds the folders reached: all of the names' when `kind` is folder, those before
/// the last when it is anything else. A path through a file leads nowhere (`kind` missing),
/// and `through_file` says which name was the file.
typed_place follow_typed_names(dos_drive& drive, std::span<const std::string> names);

}  // namespace vux
