#include "platform/host/host_entry.h"

#include <dirent.h>
#include <fcntl.h>

#include <cerrno>

namespace vux {
namespace {

// What a file whose status cannot be read is dated.
const dos_stamp earliest{pack_dos_date(1980, 1, 1), pack_dos_time(0, 0, 0)};

std::uint8_t type_attribute(mode_t mode) {
  if (S_ISDIR(mode)) return attr_directory;
  if (S_ISREG(mode)) return attr_archive;
  return attr_system;  // pipes, sockets, devices
}

std::uint8_t d_type_attribute(unsigned char d_type) {
  switch (d_type) {
    case DT_DIR: return attr_directory;
    case DT_REG: return attr_archive;
    case DT_UNKNOWN: return 0;
    default: return attr_system;
  }
}

// A folder readable but not searchable gives names without status.
void describe_unreadable(unsigned char d_type, file_entry& entry) {
  entry.attribute = d_type_attribute(d_type);
  entry.size = 0;
  entry.date = earliest.date;
  entry.time = earliest.time;
}

void describe_status(const struct stat& st, local_clock& clock, file_entry& entry) {
  entry.attribute = type_attribute(st.st_mode);
  if ((st.st_mode & S_IWUSR) == 0) entry.attribute |= attr_read_only;
  entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
  const dos_stamp stamp = clock.stamp_of(st.st_mtime);
  entry.date = stamp.date;
  entry.time = stamp.time;
}

}  // namespace

void describe_dot_folder(std::time_t modified, local_clock& clock, file_entry& entry) {
  const dos_stamp stamp = clock.stamp_of(modified);
  entry.attribute = attr_directory;
  entry.size = 0;
  entry.date = stamp.date;
  entry.time = stamp.time;
}

bool describe_host_file(int dir_fd, const char* name, unsigned char d_type, local_clock& clock,
                        file_entry& entry) {
  struct stat st;
  bool is_link = d_type == DT_LNK;
  if (!is_link) {
    if (::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return false;
      describe_unreadable(d_type, entry);
    } else if (S_ISLNK(st.st_mode)) {
      is_link = true;
    } else {
      describe_status(st, clock, entry);
    }
  }
  if (is_link) {
    if (::fstatat(dir_fd, name, &st, 0) == 0 ||
        ::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      describe_status(st, clock, entry);
    } else if (errno == ENOENT) {
      return false;
    } else {
      describe_unreadable(DT_LNK, entry);
    }
    entry.attribute |= attr_system;
  }
  entry.reserved = 0;
  if (name[0] == '.') entry.attribute |= attr_hidden;
  return true;
}

}  // namespace vux
