#pragma once

#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace vux {

/// What a host path names: nothing, a folder (a link to one too), or anything else.
enum class host_kind { missing, folder, other };

/// A host folder as a DOS path, or why it has none.
struct host_folder_place {
  bool found = false;
  std::string dos_path;                           // "C:\ETC" in 8.3 names; "D:" for a drive's root
  find_error error = find_error::path_not_found;  // invalid_drive: no drive's root holds it
};

/// Where the host's own paths lead on the drives: the questions a command line of host paths
/// asks, beside the DOS file services.
class host_paths {
 public:
  virtual ~host_paths() = default;

  /// What the host path `host_path` names; a relative one is taken from the process's
  /// current directory.
  virtual host_kind host_path_kind(std::string_view host_path) = 0;

  /// The DOS path of the host folder `host_folder` (relative ones from the process's
  /// current directory, links followed) on the drive whose root holds it, the longest root
  /// winning.
  virtual host_folder_place dos_folder_of(std::string_view host_folder) = 0;
};

}  // namespace vux
