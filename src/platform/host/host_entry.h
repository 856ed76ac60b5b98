#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/file_entry.h"
#include "platform/local_clock.h"

namespace vux {

/// What a host entry's status tells a listing, all of a file_entry but its name and date.
struct host_status {
  enum class kind : std::uint8_t {
    gone,       // the entry is no longer there: it is not listed
    no_status,  // its status was not read, or cannot be: the directory read's type and its
                // name tell what they can, and it is dated 1980
    read,
  };
  kind state = kind::gone;
  std::uint8_t attribute = 0;
  std::int64_t size = 0;
  std::time_t modified = 0;
  int error = 0;      // why the status could not be read (an errno), when it was asked and not read
  bool link = false;  // a symbolic link, described by what it points to where it leads anywhere
};

/// The words for why a status could not be read, as a message gives them: "permission
/// denied" for `error` EACCES.
std::string status_problem_of(int error);

/// Fills `entry`, all but its name, for a folder seen as "." or "..", last changed at
/// `modified`: a directory alone.
void describe_dot_folder(std::time_t modified, local_clock& clock, file_entry& entry);

/// The status of the entry `name` of the folder open on `dir_fd`, whose type the directory
/// read gave as `d_type`. A link is described by what it points to and gets the system bit;
/// a link that leads nowhere is described by itself. Safe to call from several threads.
host_status read_host_status(int dir_fd, const char* name, unsigned char d_type);

/// The same as far as the type and the name tell it, reading no status unless the directory
/// read left the type unknown: directories, links (system), every other special file
/// (system), regular files (archive); a leading dot adds hidden. Size and date stay 0.
host_status read_host_kind(int dir_fd, const char* name, unsigned char d_type);

/// Fills `entry`, all but its name, from `status`. REQUIRES: the entry is not gone.
void describe_host_status(const host_status& status, local_clock& clock, file_entry& entry);

}  // namespace vux
