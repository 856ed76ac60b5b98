/*
 * Serves searches and free space from a folder tree on the host. The folder names of a request are
 * first turned into the host's own names, level by level, and the answers are kept in resolved_.
 * The resulting place is opened below the root's descriptor, and its listing comes from cache_ or
 * is read into it under the place's joined path. short_path goes the other way, from host names to
 * short ones, and leaves in remembered_ what names_of needs for folders whose listing cannot be
 * had.
 */
#include "platform/host_drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <climits>

#include "platform/host_entry.h"

namespace vux {
namespace {

// Enough for the folders a tree walk holds open above it, and for one folder of a million
// names besides.
constexpr std::size_t cached_folders = 256;
constexpr std::size_t cached_names = 1 << 20;
// Answers kept before the whole map is emptied.
constexpr std::size_t resolved_paths = 1 << 16;

// Joins the names as host_folders_of builds its keys, with no slash in front and "" for the root.
// The two must agree, or the listings kept under one are not found under the other.
std::string host_key(std::span<const std::string> host_folders) {
  std::string key;
  for (const std::string& name : host_folders) {
    if (!key.empty()) key += '/';
    key += name;
  }
  return key;
}

// Walks one listing and asks the host for an entry's status only when the walk gets to it. It
// shares ownership of the listing, so the cache may drop it meanwhile; the clock is only referred
// to and must outlive the search.
class host_search final : public drive_search {
 public:
  // The root has no "." and ".." entries, so there the count of those left starts at 0.
  host_search(unique_fd fd, std::shared_ptr<const folder_table> names, bool at_root,
              local_clock& clock)
      : fd_(std::move(fd)), names_(std::move(names)), clock_(clock), dots_left_(at_root ? 0 : 2) {}

  bool next(file_entry& entry) override {
    if (dots_left_ > 0) return next_dot(entry);
    while (names_ && at_ < names_->size()) {
      const std::size_t i = at_++;
      const std::string_view name = names_->short_name_of(i);
      if (name.empty()) continue;
      // An entry that cannot be described is passed over, and the search goes on with the next.
      if (!describe_host_file(fd_.get(), names_->host_c_str(i), names_->type(i), clock_, entry)) {
        continue;
      }
      set_entry_name(entry, name);
      return true;
    }
    // The descriptor is closed as soon as the listing ends, not when the search is destroyed. With
    // the listing gone, further calls return false again.
    fd_.reset();
    names_.reset();
    return false;
  }

 private:
  bool next_dot(file_entry& entry) {
    // The count is compared before it drops: 2 gives ".", 1 gives "..".
    const bool dot = dots_left_-- == 2;
    struct stat st {};  // stays zero, and so dated 1980, when it cannot be read
    if (dot) {
      ::fstat(fd_.get(), &st);
    } else {
      ::fstatat(fd_.get(), "..", &st, 0);
    }
    describe_dot_folder(st, clock_, entry);
    set_entry_name(entry, dot ? "." : "..");
    return true;
  }

  unique_fd fd_;
  std::shared_ptr<const folder_table> names_;
  local_clock& clock_;
  int dots_left_;
  std::size_t at_ = 0;
};

disk_space space_of(const struct statvfs& vfs) {
  // statvfs counts its blocks in units of f_frsize; f_bsize stands in where that is zero.
  std::uint64_t cluster = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
  if (cluster == 0) cluster = 512;
  disk_space space;
  // A cluster of 4096 bytes becomes 8 sectors of 512. One of 1000 is no multiple of 512 and
  // becomes a single sector of 1000, so the product stays exact.
  space.bytes_per_sector = cluster % 512 == 0 ? 512 : cluster;
  space.sectors_per_cluster = cluster / space.bytes_per_sector;
  space.total_clusters = vfs.f_blocks;
  // The blocks open to unprivileged users, without those reserved for root.
  space.free_clusters = vfs.f_bavail;
  return space;
}

}  // namespace

std::unique_ptr<host_drive> host_drive::open(const std::string& root) {
  // Folders are later opened relative to this descriptor, so the drive stays on the same folder
  // even if the root is renamed. O_PATH asks for no read permission on it.
  unique_fd fd(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return nullptr;
  return std::unique_ptr<host_drive>(new host_drive(root, std::move(fd)));
}

host_drive::host_drive(std::string root, unique_fd root_fd)
    : root_(std::move(root)), root_fd_(std::move(root_fd)), cache_(cached_folders, cached_names) {}

unique_fd host_drive::open_folder(const host_place& place, int flags) const {
  flags |= O_DIRECTORY | O_CLOEXEC;
  // openat refuses an empty path, so the root is opened as ".".
  const std::string& path = place.folders.empty() ? std::string(".") : place.key;
  // PATH_MAX counts the closing null, so a path of exactly that length is already too long.
  if (path.size() < PATH_MAX) {
    unique_fd fd(::openat(root_fd_.get(), path.c_str(), flags));
    if (fd.valid() || errno != ENAMETOOLONG) return fd;
  }
  // Deeper than the host takes in one path: down one folder at a time.
  const std::vector<std::string>& host_folders = place.folders;
  unique_fd at;
  for (std::size_t i = 0; i < host_folders.size(); ++i) {
    // The parent's descriptor stays open until the assignment below replaces it, after openat has
    // used it.
    const int parent = at.valid() ? at.get() : root_fd_.get();
    // Only the last folder gets the caller's flags; those above need to be searchable, not
    // readable.
    const int level_flags = i + 1 == host_folders.size() ? flags : O_PATH | O_DIRECTORY | O_CLOEXEC;
    at = unique_fd(::openat(parent, host_folders[i].c_str(), level_flags));
    if (!at.valid()) break;
  }
  return at;
}

std::shared_ptr<const folder_table> host_drive::read_into_cache(int fd, const std::string& key) {
  std::shared_ptr<const folder_table> names = read_folder(fd, read_buffer_);
  ++folder_reads_;
  // A failed read is not cached, so the next request tries the host again.
  if (names) cache_.add(key, names);
  return names;
}

// A remembered name counts only when the folder is not cached and cannot be opened or read.
std::shared_ptr<const folder_table> host_drive::names_of(const host_place& place) {
  if (auto cached = cache_.find(place.key)) return cached;
  if (const unique_fd fd = open_folder(place, O_RDONLY); fd.valid()) {
    if (auto names = read_into_cache(fd.get(), place.key)) return names;
  }
  const auto remembered = remembered_.find(place.key);
  return remembered == remembered_.end() ? nullptr : remembered->second;
}

// Recurses to the root, one name at a time. The pointer returned leads into resolved_, so use it
// before the next call, which may empty that map.
const host_drive::host_place* host_drive::host_folders_of(std::span<const std::string> folders) {
  static const host_place root;
  if (folders.empty()) return &root;
  std::string key;
  for (const std::string& name : folders) {
    // The separator keeps {"A", "BC"} and {"AB", "C"} apart, as "A\BC\" and "AB\C\".
    key += name;
    key += '\\';
  }
  if (const auto known = resolved_.find(key); known != resolved_.end()) {
    // An entry without a value records that the folder was not found, which spares the lookup as
    // well.
    return known->second ? &*known->second : nullptr;
  }
  // The parent first: known already when a walk comes down from it.
  std::optional<host_place> place;
  if (const host_place* parent = host_folders_of(folders.first(folders.size() - 1))) {
    const std::shared_ptr<const folder_table> names = names_of(*parent);
    const std::optional<std::size_t> found =
        names ? names->find(folders.back()) : std::optional<std::size_t>();
    if (found) {
      // The parent is copied, not referred to, because resolved_ may be emptied below before the
      // answer is stored.
      place.emplace(*parent);
      place->folders.emplace_back(names->host_name(*found));
      if (!place->key.empty()) place->key += '/';
      place->key += names->host_name(*found);
    }
  }
  if (resolved_.size() >= resolved_paths) resolved_.clear();
  const auto& answer = resolved_.insert_or_assign(std::move(key), std::move(place)).first->second;
  return answer ? &*answer : nullptr;
}

std::unique_ptr<drive_search> host_drive::open_search(std::span<const std::string> folders) {
  const host_place* place = host_folders_of(folders);
  if (!place) return nullptr;
  // Opened even when the listing is cached, since the search needs a descriptor to read each
  // entry's status from.
  unique_fd fd = open_folder(*place, O_RDONLY);
  if (!fd.valid()) return nullptr;
  std::shared_ptr<const folder_table> names = cache_.find(place->key);
  if (!names) names = read_into_cache(fd.get(), place->key);
  if (!names) return nullptr;
  return std::make_unique<host_search>(std::move(fd), std::move(names), place->folders.empty(),
                                       clock_);
}

std::optional<disk_space> host_drive::free_space(std::span<const std::string> folders) {
  const auto space_at = [this](const host_place& place) -> std::optional<disk_space> {
    const unique_fd fd = open_folder(place, O_PATH);
    struct statvfs vfs;
    if (!fd.valid() || ::fstatvfs(fd.get(), &vfs) != 0) return std::nullopt;
    return space_of(vfs);
  };
  if (const host_place* place = host_folders_of(folders)) {
    if (auto space = space_at(*place)) return space;
  }
  // Where the folder is not found or gives no answer, the root's file system answers. An empty
  // place opens as the root.
  return space_at(host_place{});
}

// Gives one short name for each host name, in order. Each is looked up in the listing of the
// folder above it: for {"Long folder", "sub"}, "sub" is sought under the key "Long folder".
std::vector<std::string> host_drive::short_path(std::span<const std::string> host_folders) {
  std::vector<std::string> shorts;
  host_place parent;
  for (std::size_t level = 0; level < host_folders.size(); ++level) {
    if (level > 0) {
      parent.folders.push_back(host_folders[level - 1]);
      parent.key = host_key(parent.folders);
    }
    const std::string& name = host_folders[level];
    const std::shared_ptr<const folder_table> names = names_of(parent);
    if (names) {
      const std::optional<std::size_t> found = names->find_host(name);
      if (found && !names->short_name_of(*found).empty()) {
        shorts.emplace_back(names->short_name_of(*found));
        continue;
      }
    }
    // A table of this one name makes a short name without regard to its neighbours.
    name_list alone;
    alone.add(name);
    auto lone =
        std::make_shared<const folder_table>(std::move(alone), std::vector<unsigned char>{DT_DIR});
    shorts.emplace_back(lone->short_name_of(0));
    // Kept only where the parent has no listing, so that host_folders_of can find its way back
    // from the short name to the host's.
    if (!names) remembered_[parent.key] = std::move(lone);
  }
  return shorts;
}

}  // namespace vux
