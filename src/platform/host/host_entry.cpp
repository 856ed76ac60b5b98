/*
 * Turns what the host tells of a directory entry into DOS attributes, size and date, in two steps.
 * First a host_status is made, from fstatat or from the directory read's type alone; then
 * describe_host_status writes it into a file_entry, where a local_clock makes the time a DOS
 * stamp. The state decides whether that time counts, and an entry whose state is gone must be
 * dropped before the second step. Names are looked up through the folder's descriptor, so no full
 * path is built.
 */
#include "platform/host/host_entry.h"

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <string.h>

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

// What the directory read's type alone tells: all there is in a folder that may be read but
// not searched (`error` says why the status was not read), and all that a walk of the tree
// needs (`error` 0: it was not asked).
host_status without_status(unsigned char d_type, int error = 0) {
  return {host_status::kind::no_status, d_type_attribute(d_type), 0, 0, error};
}

host_status status_of(const struct stat& st) {
  host_status status{host_status::kind::read, type_attribute(st.st_mode), 0, st.st_mtime};
  // The owner's write bit alone decides: mode 0444 gives read-only and 0644 does not, whoever runs
  // the program.
  if ((st.st_mode & S_IWUSR) == 0) status.attribute |= attr_read_only;
  status.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
  return status;
}

host_status with_name_bits(host_status status, const char* name) {
  if (name[0] == '.') status.attribute |= attr_hidden;
  return status;
}

}  // namespace

std::string status_problem_of(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return "permission denied";
    case ELOOP: return "too many levels of symbolic links";
    case ENAMETOOLONG: return "name too long";
    case EIO: return "input/output error";
    case EOVERFLOW: return "too large for this system";
    case ENOMEM: return "out of memory";
    case ENOTDIR: return "a name on the way is no folder";
    default: break;
  }
  // The C locale's words, so that a message reads the same wherever VUX runs.
  const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  // The text is copied into `words` before the locale is freed, since strerror_l's result may not
  // outlive it.
  std::string words = c_locale != static_cast<locale_t>(nullptr) ? ::strerror_l(error, c_locale)
                                                                 : "error " + std::to_string(error);
  if (c_locale != static_cast<locale_t>(nullptr)) ::freelocale(c_locale);
  if (!words.empty() && words[0] >= 'A' && words[0] <= 'Z')
    words[0] = static_cast<char>(words[0] + 32);
  return words;
}

void describe_dot_folder(std::time_t modified, local_clock& clock, file_entry& entry) {
  const dos_stamp stamp = clock.stamp_of(modified);
  entry.attribute = attr_directory;
  entry.size = 0;
  entry.date = stamp.date;
  entry.time = stamp.time;
}

host_status read_host_status(int dir_fd, const char* name, unsigned char d_type) {
  struct stat st;
  host_status status;
  bool is_link = d_type == DT_LNK;
  if (!is_link) {
    // Asked without following: when the type was unknown, or the entry was replaced since the
    // directory read, a link shows up here and goes on to the step below.
    if (::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      // Removed since the directory was read; a default host_status has the state gone.
      if (errno == ENOENT) return {};
      status = without_status(d_type, errno);
    } else if (S_ISLNK(st.st_mode)) {
      is_link = true;
    } else {
      status = status_of(st);
    }
  }
  if (is_link) {
    // Through the link first, then the link itself. A link to "nowhere" fails the first call and
    // gets its own size, the 7 bytes of its target's name. The errno tested below is the second
    // call's, so ENOENT there means that the link itself has vanished.
    if (::fstatat(dir_fd, name, &st, 0) == 0 ||
        ::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      status = status_of(st);
    } else if (errno == ENOENT) {
      return {};
    } else {
      status = without_status(DT_LNK, errno);
    }
    status.attribute |= attr_system;
    status.link = true;
  }
  // The dot is looked for in the entry's own name: a link .a to b is hidden, a link a to .b is
  // not.
  return with_name_bits(status, name);
}

host_status read_host_kind(int dir_fd, const char* name, unsigned char d_type) {
  if (d_type == DT_UNKNOWN) return read_host_status(dir_fd, name, d_type);
  host_status status = without_status(d_type);
  status.link = d_type == DT_LNK;
  return with_name_bits(status, name);
}

void describe_host_status(const host_status& status, local_clock& clock, file_entry& entry) {
  // A status that was not read holds 0 for `modified`, which is no real time.
  const dos_stamp stamp =
      status.state == host_status::kind::read ? clock.stamp_of(status.modified) : earliest;
  entry.reserved = 0;
  entry.attribute = status.attribute;
  entry.size = status.size;
  entry.date = stamp.date;
  entry.time = stamp.time;
}

}  // namespace vux
