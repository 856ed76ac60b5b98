#include "platform/host/host_drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <climits>

#include "platform/host/host_entry.h"

namespace vux {
namespace {

// Enough for the folders a tree walk holds open above it, and for one folder of a million
// names besides.
constexpr std::size_t cached_folders = 256;
constexpr std::size_t cached_names = 1 << 20;
constexpr std::size_t resolved_paths = 1 << 16;

std::string dos_key_of(std::span<const std::string> folders) {
  std::size_t size = 0;
  for (const std::string& name : folders) size += name.size() + 1;
  std::string key;
  key.reserve(size);
  for (const std::string& name : folders) {
    key += name;
    key += '\\';
  }
  return key;
}

class host_search final : public find_search {
 public:
  // `parent` is the folder above, where it is known already; none at the root.
  host_search(unique_fd fd, std::shared_ptr<const folder_table> names, bool at_root,
              std::shared_ptr<const folder_table> parent, local_clock& clock)
      : fd_(std::move(fd)),
        names_(std::move(names)),
        parent_(std::move(parent)),
        clock_(clock),
        dots_left_(at_root ? 0 : 2) {}

  bool next(file_entry& entry) override {
    if (dots_left_ > 0) return next_dot(entry);
    while (names_ && at_ < names_->size()) {
      const std::size_t i = at_++;
      const std::string_view name = names_->short_name_of(i);
      if (name.empty()) continue;
      if (!describe_host_file(fd_.get(), names_->host_c_str(i), names_->type(i), clock_, entry)) {
        continue;
      }
      set_entry_name(entry, name);
      return true;
    }
    fd_.reset();
    names_.reset();
    return false;
  }

  std::string_view long_name() const override {
    // The name delivered last is the one before at_; the dots come before any.
    if (dots_left_ > 0 || at_ == 0 || !names_) return {};
    return names_->host_name(at_ - 1);
  }

 private:
  bool next_dot(file_entry& entry) {
    const bool dot = dots_left_-- == 2;
    std::time_t modified = 0;  // and so dated 1980, when it cannot be read
    if (dot) {
      modified = names_->modified();
    } else if (parent_) {
      modified = parent_->modified();
      parent_.reset();
    } else if (struct stat st; ::fstatat(fd_.get(), "..", &st, 0) == 0) {
      modified = st.st_mtime;
    }
    describe_dot_folder(modified, clock_, entry);
    set_entry_name(entry, dot ? "." : "..");
    return true;
  }

  unique_fd fd_;
  std::shared_ptr<const folder_table> names_;
  std::shared_ptr<const folder_table> parent_;
  local_clock& clock_;
  int dots_left_;
  std::size_t at_ = 0;
};

disk_space space_of(const struct statvfs& vfs) {
  std::uint64_t cluster = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
  if (cluster == 0) cluster = 512;
  disk_space space;
  space.bytes_per_sector = cluster % 512 == 0 ? 512 : cluster;
  space.sectors_per_cluster = cluster / space.bytes_per_sector;
  space.total_clusters = vfs.f_blocks;
  space.free_clusters = vfs.f_bavail;
  return space;
}

}  // namespace

std::unique_ptr<host_drive> host_drive::open(const std::string& root) {
  unique_fd fd(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return nullptr;
  return std::unique_ptr<host_drive>(new host_drive(root, std::move(fd)));
}

host_drive::host_drive(std::string root, unique_fd root_fd)
    : root_(std::move(root)), root_fd_(std::move(root_fd)), cache_(cached_folders, cached_names) {}

unique_fd host_drive::open_folder(const std::string& host_path, int flags) const {
  flags |= O_DIRECTORY | O_CLOEXEC;
  if (host_path.size() < PATH_MAX) {
    unique_fd fd(::openat(root_fd_.get(), host_path.empty() ? "." : host_path.c_str(), flags));
    if (fd.valid() || errno != ENAMETOOLONG) return fd;
  }
  // Deeper than the host takes in one path: down one folder at a time.
  unique_fd at;
  for (std::size_t from = 0; from < host_path.size();) {
    std::size_t end = host_path.find('/', from);
    if (end == std::string::npos) end = host_path.size();
    const std::string name = host_path.substr(from, end - from);
    const int parent = at.valid() ? at.get() : root_fd_.get();
    const int level_flags = end == host_path.size() ? flags : O_PATH | O_DIRECTORY | O_CLOEXEC;
    at = unique_fd(::openat(parent, name.c_str(), level_flags));
    if (!at.valid()) break;
    from = end + 1;
  }
  return at;
}

std::shared_ptr<const folder_table> host_drive::read_into_cache(int fd,
                                                                const std::string& host_path) {
  std::shared_ptr<const folder_table> names = read_folder(fd, read_buffer_);
  ++folder_reads_;
  if (names) cache_.add(host_path, names);
  return names;
}

std::shared_ptr<const folder_table> host_drive::names_of(const std::string& host_path) {
  if (auto cached = cache_.find(host_path)) return cached;
  if (const unique_fd fd = open_folder(host_path, O_RDONLY); fd.valid()) {
    if (auto names = read_into_cache(fd.get(), host_path)) return names;
  }
  const auto remembered = remembered_.find(host_path);
  return remembered == remembered_.end() ? nullptr : remembered->second;
}

const std::string* host_drive::host_path_of(std::string_view dos_key) {
  // Let go only here: the look-up below holds on to the answers it is building.
  if (resolved_.size() >= resolved_paths) resolved_.clear();
  return resolve(dos_key);
}

const std::string* host_drive::resolve(std::string_view dos_key) {
  static const std::string root;
  if (dos_key.empty()) return &root;
  const auto [entry, added] = resolved_.try_emplace(std::string(dos_key));
  std::optional<std::string>& place = entry->second;  // stays put while the map grows
  if (!added) return place ? &*place : nullptr;
  // The parent first: known already when a walk comes down from it.
  const std::size_t cut = dos_key.rfind('\\', dos_key.size() - 2);
  const std::string_view parent_key =
      dos_key.substr(0, cut == std::string_view::npos ? 0 : cut + 1);
  const std::string_view name =
      dos_key.substr(parent_key.size(), dos_key.size() - parent_key.size() - 1);
  const std::string* parent = resolve(parent_key);
  if (!parent) return nullptr;
  const std::shared_ptr<const folder_table> names = names_of(*parent);
  const std::optional<std::size_t> found = names ? names->find(name) : std::nullopt;
  if (!found) return nullptr;
  const std::string_view host_name = names->host_name(*found);
  place.emplace();
  place->reserve(parent->size() + 1 + host_name.size());
  place->append(*parent);
  if (!place->empty()) *place += '/';
  place->append(host_name);
  return &*place;
}

std::unique_ptr<find_search> host_drive::open_search(std::span<const std::string> folders) {
  open_error_ = find_error::path_not_found;
  const std::string* host_path = host_path_of(dos_key_of(folders));
  if (!host_path) return nullptr;
  unique_fd fd = open_folder(*host_path, O_RDONLY);
  if (!fd.valid()) {
    if (errno == EACCES || errno == EPERM) open_error_ = find_error::access_denied;
    return nullptr;
  }
  std::shared_ptr<const folder_table> names = cache_.find(*host_path);
  if (!names) names = read_into_cache(fd.get(), *host_path);
  if (!names) {
    open_error_ = find_error::access_denied;  // opened, but the host would not give its names
    return nullptr;
  }
  // ".." is the folder above, read already on the way down.
  std::shared_ptr<const folder_table> parent;
  if (!host_path->empty()) {
    const std::size_t cut = host_path->rfind('/');
    parent =
        cache_.find(std::string_view(*host_path).substr(0, cut == std::string::npos ? 0 : cut));
  }
  return std::make_unique<host_search>(std::move(fd), std::move(names), host_path->empty(),
                                       std::move(parent), clock_);
}

std::optional<disk_space> host_drive::free_space(std::span<const std::string> folders) {
  const auto space_at = [this](const std::string& host_path) -> std::optional<disk_space> {
    const unique_fd fd = open_folder(host_path, O_PATH);
    struct statvfs vfs;
    if (!fd.valid() || ::fstatvfs(fd.get(), &vfs) != 0) return std::nullopt;
    return space_of(vfs);
  };
  if (const std::string* host_path = host_path_of(dos_key_of(folders))) {
    if (auto space = space_at(*host_path)) return space;
  }
  return space_at(std::string());
}

std::vector<std::string> host_drive::short_path(std::span<const std::string> host_folders) {
  std::vector<std::string> shorts;
  std::string parent;
  for (std::size_t level = 0; level < host_folders.size(); ++level) {
    if (level > 0) {
      if (!parent.empty()) parent += '/';
      parent += host_folders[level - 1];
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
    name_list alone;
    alone.add(name);
    auto lone =
        std::make_shared<const folder_table>(std::move(alone), std::vector<unsigned char>{DT_DIR});
    shorts.emplace_back(lone->short_name_of(0));
    if (!names) remembered_[parent] = std::move(lone);
  }
  return shorts;
}

}  // namespace vux
