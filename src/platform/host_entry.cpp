/*
 * Turns the status the host gives for a file or folder into the attribute, size, date and time of
 * a DOS directory entry; the name is left to the caller. Dot folders and ordinary entries both go
 * through describe_status, which takes its stamp from dos_stamp_of. Where no status can be read,
 * the type from the directory read stands in, with size 0 and the earliest stamp.
 */
#include "platform/host_entry.h"

#include <dirent.h>
#include <fcntl.h>

#include <cerrno>

namespace vux {
namespace {

constexpr int first_year = 1980;
constexpr int last_year = 2107;

const dos_stamp earliest{pack_dos_date(first_year, 1, 1), pack_dos_time(0, 0, 0)};
const dos_stamp latest{pack_dos_date(last_year, 12, 31), pack_dos_time(23, 59, 58)};

std::uint8_t type_attribute(mode_t mode) {
  if (S_ISDIR(mode)) return attr_directory;
  if (S_ISREG(mode)) return attr_archive;
  return attr_system;  // pipes, sockets, devices
}

std::uint8_t d_type_attribute(unsigned char d_type) {
  switch (d_type) {
    case DT_DIR:
      return attr_directory;
    case DT_REG:
      return attr_archive;
    case DT_UNKNOWN:
      return 0;
    default:
      return attr_system;
  }
}

// A folder readable but not searchable gives names without status.
void describe_unreadable(unsigned char d_type, file_entry& entry) {
  entry.attribute = d_type_attribute(d_type);
  entry.size = 0;
  entry.date = earliest.date;
  entry.time = earliest.time;
}

void describe_status(const struct stat& st, file_entry& entry) {
  entry.attribute = type_attribute(st.st_mode);
  // Only the owner's write bit counts, whoever runs the process: mode 0464 is read-only here
  // although its group may write.
  if ((st.st_mode & S_IWUSR) == 0) entry.attribute |= attr_read_only;
  entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
  const dos_stamp stamp = dos_stamp_of(st.st_mtime);
  entry.date = stamp.date;
  entry.time = stamp.time;
}

}  // namespace

dos_stamp dos_stamp_of(std::time_t t) {
  std::tm local{};
  // The conversion fails when the year does not fit tm_year, so the sign of `t` tells which end of
  // the range to give.
  if (localtime_r(&t, &local) == nullptr) return t < 0 ? earliest : latest;
  const int year = local.tm_year + 1900;
  if (year < first_year) return earliest;
  if (year > last_year) return latest;
  // A leap second reads 60; DOS's field stops at 58.
  const int seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
  return {pack_dos_date(year, local.tm_mon + 1, local.tm_mday),
          pack_dos_time(local.tm_hour, local.tm_min, seconds)};
}

// The attribute is assigned, not added to, which drops the read-only bit describe_status may have
// set.
void describe_dot_folder(const struct stat& st, file_entry& entry) {
  describe_status(st, entry);
  entry.attribute = attr_directory;
}

bool describe_host_file(int dir_fd, const char* name, unsigned char d_type, file_entry& entry) {
  struct stat st;
  bool is_link = d_type == DT_LNK;
  if (!is_link) {
    // Not following links here lets one show itself in the status when the directory read gave no
    // type (DT_UNKNOWN).
    if (::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return false;
      describe_unreadable(d_type, entry);
    } else if (S_ISLNK(st.st_mode)) {
      is_link = true;
    } else {
      describe_status(st, entry);
    }
  }
  if (is_link) {
    // The second call describes a link whose target is missing. The errno tested below is that
    // call's, so ENOENT means the link itself has gone, not its target.
    if (::fstatat(dir_fd, name, &st, 0) == 0 ||
        ::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      describe_status(st, entry);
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
