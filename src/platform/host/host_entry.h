#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>

#include "platform/file_entry.h"
#include "platform/local_clock.h"

namespace vux {

/// Fills `entry`, all but its name, for a folder seen as "." or "..", last changed at
/// `modified`: a directory alone.
void describe_dot_folder(std::time_t modified, local_clock& clock, file_entry& entry);

/// Fills `entry`, all but its name, for the entry `name` of the folder open on `dir_fd`, whose
/// type the directory read gave as `d_type`. A link is described by what it points to and
/// gets the system bit; a link that leads nowhere is described by itself. False when the
/// entry has gone; when only its status cannot be read, its type and name still tell
/// what they can.
bool describe_host_file(int dir_fd, const char* name, unsigned char d_type, local_clock& clock,
                        file_entry& entry);

}  // namespace vux
