#include "platform/host/host_drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>

#include "platform/host/folder_reader.h"
#include "platform/host/host_entry.h"
#include "platform/host/status_reader.h"
#include "platform/short_names.h"

namespace vux {
namespace {

// Enough for the folders a tree walk holds open above it, and for one folder of a million
// names besides.
constexpr std::size_t cached_folders = 256;
constexpr std::size_t cached_names = 1 << 20;
// Folders remembered by name beside those of the chain; past that, all but the chain and
// the current directory's are let go.
constexpr walk_bounds remembered{1 << 16};
// The deepest folders of the chain stay open: a walk goes on to a child or a sibling.
constexpr std::size_t open_levels = 8;
// Threads that read folders ahead of a walk. Where the folders come from the page cache, a few
// outrun the walk, and more only wait for each other's hold of the reader's lock; where they
// come from the disk, more keep more reads waiting on it at once: up to 16, one a processor
// at most. The folders are taken to come from the disk once a few of those read took long, and
// a quarter of them at least.
constexpr unsigned threads_from_disk = 16;
constexpr unsigned threads_from_cache = 3;
constexpr unsigned threads_from_cache_with_statuses = 4;
constexpr std::size_t slow_reads_from_disk = 8;
constexpr std::size_t few_descriptors = 32;

bool from_disk(std::size_t slow_reads, std::size_t reads) {
  return slow_reads >= slow_reads_from_disk && 4 * slow_reads >= reads;
}

class host_search final : public find_search {
 public:
  // `parent` is the folder above, where it is known already; none at the root. `statuses`
  // reads the status of the entries of `names` ahead; none for a search of kinds alone.
  // `key` is the folder's, where it was read with `names` from `fd`.
  host_search(std::shared_ptr<const unique_fd> fd, std::shared_ptr<const folder_table> names,
              bool at_root, std::shared_ptr<const folder_table> parent, local_clock& clock,
              std::unique_ptr<status_reader> statuses, std::vector<host_status> read_ahead,
              std::optional<folder_key> key)
      : fd_(std::move(fd)),
        names_(std::move(names)),
        parent_(std::move(parent)),
        clock_(clock),
        dots_left_(at_root ? 0 : 2),
        key_(key),
        read_ahead_(std::move(read_ahead)),
        statuses_(std::move(statuses)) {}

  bool next(file_entry& entry) override {
    if (dots_left_ > 0) return next_dot(entry);
    while (names_ && at_ < names_->size()) {
      const std::size_t i = at_++;
      const std::string_view name = names_->short_name_of(i);
      host_status status;
      if (!read_ahead_.empty()) {
        status = read_ahead_[i];
      } else if (statuses_) {
        status = statuses_->next();  // one for every name, listed or not, in order
      } else if (!name.empty()) {
        status = read_host_kind(fd_->get(), names_->host_c_str(i), names_->type(i));
      }
      if (name.empty() || status.state == host_status::kind::gone) continue;
      last_link_ = status.link;
      describe_host_status(status, clock_, entry);
      set_entry_name(entry, name);
      note_problem(status.error);
      return true;
    }
    statuses_.reset();
    read_ahead_ = {};
    names_.reset();
    fd_.reset();
    return false;
  }

  std::string_view long_name() const override {
    // The name delivered last is the one before at_; the dots come before any.
    if (dots_left_ > 0 || at_ == 0 || !names_) return {};
    return names_->host_name(at_ - 1);
  }

  std::string_view status_problem() const override { return problem_; }

  bool is_link() const override { return dots_left_ == 0 && at_ > 0 && last_link_; }

  std::optional<folder_key> key() const override {
    if (!key_) {
      struct stat st;
      if (!fd_ || ::fstat(fd_->get(), &st) != 0) return std::nullopt;
      key_ =
          folder_key{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    }
    return key_;
  }

 private:
  // Keeps why the status of the entry delivered now could not be read: none for error 0.
  void note_problem(int error) {
    if (error == 0) {
      problem_.clear();
    } else if (error != problem_error_ || problem_.empty()) {
      problem_ = status_problem_of(error);
      problem_error_ = error;
    }
  }

  bool next_dot(file_entry& entry) {
    const bool dot = dots_left_-- == 2;
    if (!statuses_ && read_ahead_.empty()) {  // kinds alone
      entry = file_entry{};
      entry.attribute = attr_directory;
    } else {
      std::optional<std::time_t> modified = dot ? names_->modified() : std::nullopt;
      if (!dot && parent_) modified = parent_->modified();
      if (!dot) parent_.reset();  // kept past ".", which comes first
      int error = 0;
      if (!modified) {
        struct stat st;
        const int got = dot ? ::fstat(fd_->get(), &st) : ::fstatat(fd_->get(), "..", &st, 0);
        if (got != 0) error = errno;
        modified = got == 0 ? st.st_mtime : 0;  // and so dated 1980, when it cannot be read
      }
      describe_dot_folder(*modified, clock_, entry);
      note_problem(error);
    }
    set_entry_name(entry, dot ? "." : "..");
    return true;
  }

  std::shared_ptr<const unique_fd> fd_;
  std::shared_ptr<const folder_table> names_;
  std::shared_ptr<const folder_table> parent_;
  local_clock& clock_;
  int dots_left_;
  std::size_t at_ = 0;
  bool last_link_ = false;
  mutable std::optional<folder_key> key_;
  std::vector<host_status> read_ahead_;      // every entry's, when the folder was read ahead
  std::unique_ptr<status_reader> statuses_;  // last: it reads through fd_ and names_
  std::string problem_;                      // of the entry delivered last
  int problem_error_ = 0;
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

std::optional<disk_space> space_at(int fd) {
  struct statvfs vfs;
  if (fd < 0 || ::fstatvfs(fd, &vfs) != 0) return std::nullopt;
  return space_of(vfs);
}

// Opens the folder `path` (host names joined by "/"; "" for `base` itself) below the folder
// open on `base`, however long the path is: a piece shorter than the host takes at a time.
unique_fd open_below(int base, std::string_view path, int flags) {
  flags |= O_DIRECTORY | O_CLOEXEC;
  unique_fd at;
  std::string piece;
  for (;;) {
    const int from = at.valid() ? at.get() : base;
    if (path.size() < PATH_MAX) {
      piece.assign(path.empty() ? "." : path);
      return unique_fd(::openat(from, piece.c_str(), flags));
    }
    // No name is longer than NAME_MAX, so a piece always ends at a "/".
    const std::size_t cut = path.rfind('/', PATH_MAX - 1);
    if (cut == std::string_view::npos || cut == 0) return unique_fd();
    piece.assign(path.substr(0, cut));
    at = unique_fd(::openat(from, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!at.valid()) return at;
    path.remove_prefix(cut + 1);
  }
}

// Opens a folder for reading, or, where it may only be searched, for finding names in it.
std::pair<unique_fd, bool> open_for_reading(int base, std::string_view path) {
  unique_fd fd = open_below(base, path, O_RDONLY);
  const bool opened = fd.valid();
  if (opened || errno != EACCES) return {std::move(fd), opened};
  return {open_below(base, path, O_PATH), false};
}

std::string lone_short_name(const std::string& host_name) {
  name_list alone;
  alone.add(host_name);
  return std::string(assign_short_names(alone)[0].view());
}

}  // namespace

std::unique_ptr<host_drive> host_drive::open(const std::string& root) {
  unique_fd fd(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return nullptr;
  return std::unique_ptr<host_drive>(new host_drive(root, std::move(fd)));
}

host_drive::host_drive(std::string root, unique_fd root_fd)
    : root_(std::move(root)),
      root_fd_(std::move(root_fd)),
      cache_(cached_folders, cached_names),
      cpus_(usable_cpus()),
      walk_("", level{}, remembered) {}

// The walk's questions, answered from the host's folders.
struct host_drive::walk_steps {
  host_drive& drive;

  std::optional<std::string> find(std::string_view name) {
    const std::shared_ptr<const folder_table> names = drive.names_at(drive.walk_.levels() - 1);
    const std::optional<std::size_t> found = names ? names->find(name) : std::nullopt;
    if (!found) return std::nullopt;
    return std::string(names->host_name(*found));
  }

  level enter(walk::node_id node) {
    std::string& path = drive.host_path_;
    if (!path.empty()) path += '/';
    path += drive.walk_.node(node);
    // The folder that leaves the open end of the chain is closed.
    const std::size_t levels = drive.walk_.levels();
    if (levels >= open_levels) drive.walk_.level(levels - open_levels).fd.reset();
    return level{path.size(), nullptr, false, false};
  }

  void cut() { drive.host_path_.resize(drive.walk_.deepest_level().host_end); }

  std::string kept(const std::string& host_name) { return host_name; }
};

host_drive::level& host_drive::open_level(std::size_t at) {
  level& target = walk_.level(at);
  if (target.fd) return target;
  // From the nearest folder above that is open, or from the root.
  int base = root_fd_.get();
  std::size_t base_end = 0;
  for (std::size_t above = at; above-- > 0;) {
    const level& open = walk_.level(above);
    if (open.fd) {
      base = open.fd->get();
      base_end = open.host_end;
      break;
    }
  }
  const std::string_view path = host_path_at(at).substr(base_end == 0 ? 0 : base_end + 1);
  auto [fd, readable] = open_for_reading(base, path);
  if (fd.valid()) {
    target.fd = std::make_shared<const unique_fd>(std::move(fd));
    target.readable = readable;
    target.read = false;
  }
  return target;
}

std::shared_ptr<const folder_table> host_drive::read_into_cache(int fd, std::string_view host_path,
                                                                bool with_status,
                                                                const names_read_hook& names_read) {
  const auto started = std::chrono::steady_clock::now();
  std::shared_ptr<const folder_table> names =
      read_folder(fd, read_buffer_, with_status, names_read);
  ++folder_reads_;
  if (!from_disk_ && std::chrono::steady_clock::now() - started > folder_reader::slow_read) {
    ++slow_reads_;
    from_disk_ = from_disk(slow_reads_, static_cast<std::size_t>(folder_reads_));
  }
  if (names) cache_.add(host_path, names);
  return names;
}

std::shared_ptr<const folder_table> host_drive::read_level(std::size_t at, bool with_status,
                                                           const names_read_hook& names_read) {
  level& folder = walk_.level(at);
  if (folder.read && ::lseek(folder.fd->get(), 0, SEEK_SET) != 0) return nullptr;
  folder.read = true;
  return read_into_cache(folder.fd->get(), host_path_at(at), with_status, names_read);
}

std::shared_ptr<const folder_table> host_drive::names_at(std::size_t at) {
  if (auto cached = cache_.find(host_path_at(at))) return cached;
  const level& folder = open_level(at);
  if (!folder.fd || !folder.readable) return nullptr;
  // Its date is read when the folder is listed: most folders read here are only passed.
  return read_level(at, false);
}

bool host_drive::walk_to(std::string_view path) {
  walk_steps steps{*this};
  return walk_.walk_to(path, steps);
}

std::unique_ptr<find_search> host_drive::open_search(std::string_view path, find_detail detail) {
  open_error_ = find_error::path_not_found;
  if (!walk_to(path)) return nullptr;
  const std::size_t at = walk_.levels() - 1;
  const bool full = detail == find_detail::full;
  std::optional<folder_read_ahead> ahead;
  if (reader_) {
    ahead = reader_->take(host_path_at(at));
    // Once the reader goes down the tree by itself the walk asks it for few folders: whether
    // they come from the disk is told here, on each one taken.
    if (!from_disk_ && from_disk(reader_->slow_reads(), reader_->reads())) {
      from_disk_ = true;
      reader_->grow(std::min(cpus_, threads_from_disk));
    }
  }
  if (ahead) {
    level& target = walk_.level(at);
    target.fd = std::move(ahead->fd);
    target.readable = ahead->readable;
    target.read = true;
    if (ahead->names && !cache_.find(host_path_at(at))) {
      ++folder_reads_;
      cache_.add(host_path_at(at), ahead->names);
    }
    if (ahead->readable) {
      below_asked_ = ahead->names;
      below_asked_plan_ = ahead->plan;
    }
  }
  errno = 0;
  const level& folder = open_level(at);
  if (!folder.fd) {
    if (errno == EACCES || errno == EPERM) open_error_ = find_error::access_denied;
    return nullptr;
  }
  if (!folder.readable) {
    open_error_ = find_error::access_denied;  // it may be entered, but not read
    return nullptr;
  }
  const int fd = folder.fd->get();
  std::unique_ptr<status_reader> statuses;
  const auto read_statuses = [this, fd,
                              &statuses](const std::shared_ptr<const folder_table>& names) {
    statuses = std::make_unique<status_reader>(fd, names,
                                               status_reader::threads_for(names->size(), cpus_));
  };
  std::shared_ptr<const folder_table> names = cache_.find(host_path_at(at));
  // A table read from this descriptor tells the folder's key; one kept from another may not.
  bool read_here = ahead && ahead->names && ahead->names == names;
  // A folder read now has its statuses read while its 8.3 names are made.
  if (!names) {
    names = read_level(at, full, full ? names_read_hook(read_statuses) : nullptr);
    read_here = true;
  }
  if (!names) {
    open_error_ = find_error::access_denied;  // opened, but the host would not give its names
    return nullptr;
  }
  // Statuses read ahead serve only the table they were read for.
  std::vector<host_status> read_ahead;
  if (full && ahead && ahead->names == names && ahead->statuses.size() == names->size() &&
      names->size() > 0) {
    read_ahead = std::move(ahead->statuses);
  }
  if (full && !statuses && read_ahead.empty()) read_statuses(names);
  // ".." is the folder above, read already on the way down.
  std::shared_ptr<const folder_table> parent;
  if (at > 0) parent = cache_.find(host_path_at(at - 1));
  const std::optional<folder_key> key = read_here ? names->key() : std::nullopt;
  return std::make_unique<host_search>(folder.fd, std::move(names), at == 0, std::move(parent),
                                       clock_, std::move(statuses), std::move(read_ahead), key);
}

void host_drive::read_ahead(std::string_view path, const read_plan& plan, std::string_view place) {
  if (cpus_ <= 1) return;
  const std::size_t cut = path.rfind('\\');
  const std::string_view parent_path = cut == std::string_view::npos ? "" : path.substr(0, cut);
  const std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  if (!walk_to(parent_path)) return;
  const std::size_t at = walk_.levels() - 1;
  const std::shared_ptr<const folder_table> names = cache_.find(host_path_at(at));
  if (!names) return;  // only folders whose parent has been read are read ahead
  const std::optional<std::size_t> found = names->find(name);
  if (!found) return;
  // The reader asked for it already when it read the folder above.
  if (names == below_asked_ && plan.detail == below_asked_plan_.detail &&
      plan.entered_mask == below_asked_plan_.entered_mask &&
      plan.by_name == below_asked_plan_.by_name &&
      folder_reader::asks_below(*names, *found, plan)) {
    return;
  }
  const level& parent = open_level(at);
  if (!parent.fd) return;
  if (reader_ && !from_disk_) from_disk_ = from_disk(reader_->slow_reads(), reader_->reads());
  // From the cache, the walk's own thread keeps a processor of its own.
  const unsigned threads = from_disk_ ? std::min(cpus_, threads_from_disk)
                                      : std::min(cpus_ - 1, plan.detail == find_detail::full
                                                                ? threads_from_cache_with_statuses
                                                                : threads_from_cache);
  // There one thread beside it reads a folder of names alone no quicker than the walk would.
  if (!from_disk_ && plan.detail != find_detail::full && threads < 2) return;
  if (!reader_) {
    // A process that may open few files keeps them for the walk.
    if (folder_reader::descriptors_to_keep() < few_descriptors) return;
    reader_ = std::make_unique<folder_reader>(threads);
  } else if (from_disk_) {
    reader_->grow(threads);
  }
  std::string key(host_path_at(at));
  if (!key.empty()) key += '/';
  key += names->host_name(*found);
  reader_->ask(std::move(key), parent.fd, std::string(names->host_name(*found)), plan,
               std::string(place));
}

std::optional<disk_space> host_drive::free_space(std::span<const std::string> folders) {
  if (walk_to(join_folder_path(folders))) {
    const level& folder = open_level(walk_.levels() - 1);
    if (folder.fd) {
      if (auto space = space_at(folder.fd->get())) return space;
    }
  }
  return space_at(root_fd_.get());
}

std::vector<std::string> host_drive::short_path(std::span<const std::string> host_folders) {
  std::vector<std::string> shorts;
  walk_.unpin();
  // Down one folder at a time, each opened from the one above.
  auto [at, readable] = open_for_reading(root_fd_.get(), "");
  std::string host_path;
  for (const std::string& name : host_folders) {
    std::shared_ptr<const folder_table> names = cache_.find(host_path);
    if (!names && readable) names = read_into_cache(at.get(), host_path, false);
    std::string short_name;
    if (names) {
      const std::optional<std::size_t> found = names->find_host(name);
      if (found) short_name = names->short_name_of(*found);
    }
    // Where the folder cannot be read, the drive remembers the name it gives; where it can,
    // a name it has no 8.3 name for is not remembered, so that it takes no other's.
    const bool remembered = !names || !short_name.empty();
    if (short_name.empty()) short_name = lone_short_name(name);
    shorts.push_back(short_name);
    walk_.pin(short_name, name, remembered);
    if (!host_path.empty()) host_path += '/';
    host_path += name;
    std::tie(at, readable) = open_for_reading(at.valid() ? at.get() : -1, name);
  }
  return shorts;
}

}  // namespace vux
