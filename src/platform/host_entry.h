#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>

#include "platform/file_entry.h"

namespace vux {

struct dos_stamp {
  std::uint16_t date = 0;
  std::uint16_t time = 0;
};

/// The DOS date and time of host time `t` in local time, two-second units, held to the years
/// DOS can show: 1 January 1980 00:00:00 at the earliest, 31 December 2107 23:59:58 at the
/// latest.
dos_stamp dos_stamp_of(std::time_t t);

/// Fills `entry`, all but its name, for a folder seen as "." or "..": a directory alone.
void describe_dot_folder(const struct stat& st, file_entry& entry);

/// Fills `entry`, all but its name, for the entry `name` of the folder open on `dir_fd`, whose
/// type the directory read gave as `d_type`. A link is described by what it points to and
/// gets the system bit; a link that leads nowhere is described by itself. False when the
/// entry has gone; when only its status cannot be read, its type and name still tell
/// what they can.
bool describe_host_file(int dir_fd, const char* name, unsigned char d_type, file_entry& entry);

}  // namespace vux
