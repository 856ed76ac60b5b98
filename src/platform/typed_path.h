#pragma once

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
};

/// Follows `names` from the root of `drive`, each matched in its folder by its 8.3 name, else
/// by its long name (a-z in either case); "." stays, ".." goes up but never above the root.
/// `folders` holds the folders reached: all of the names' when `kind` is folder, those before
/// the last when it is anything else. A name that leads through a file leads nowhere.
typed_place follow_typed_names(dos_drive& drive, std::span<const std::string> names);

}  // namespace vux
