#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos_drive.h"
#include "platform/folder_walk.h"
#include "platform/host/folder_cache.h"
#include "platform/host/folder_reader.h"
#include "platform/local_clock.h"
#include "platform/unique_fd.h"

namespace vux {

/// A drive over a host folder: its 8.3 view, read one folder at a time through a cache. A
/// folder's names are taken as they were when it was read, while it stays in the cache.
class host_drive final : public dos_drive {
 public:
  /// The drive whose root is the host folder `root`, an absolute path. Nothing when it
  /// cannot be opened.
  static std::unique_ptr<host_drive> open(const std::string& root);

  /// With find_detail::kinds the entries are told apart by the type the directory read
  /// gives, and no entry's status is read where the file system gives that type.
  std::unique_ptr<find_search> open_search(std::string_view path, find_detail detail) override;
  find_error open_error() const override { return open_error_; }
  std::optional<disk_space> free_space(std::span<const std::string> folders) override;
  const std::string* host_root() const override { return &root_; }

  /// Reads the folder ahead on threads of the drive's own, when its parent has been read: on
  /// a few while the folders come from the page cache, on more once they come from the disk.
  void read_ahead(std::string_view path, const read_plan& plan, std::string_view place) override;

  /// The 8.3 names of the folders `host_folders` (host names, one a level) below the root.
  /// Where a folder on the way cannot be read, a name gets the 8.3 name it would have alone
  /// there, and the drive remembers it, so that the 8.3 path leads back to the same folder.
  std::vector<std::string> short_path(std::span<const std::string> host_folders);

  const std::string& root() const { return root_; }

  /// Reads ahead from now on as for folders that come from the disk.
  void read_ahead_always() { from_disk_ = true; }

  /// How many folders have been read so far.
  int folder_reads() const { return folder_reads_; }

 private:
  using shared_fd = std::shared_ptr<const unique_fd>;

  // What the drive keeps of each folder of the chain: the host path to it, which ends at
  // `host_end` in host_path_, and a descriptor while the folder is near the chain's end, so
  // that the next folder down is opened from its parent, never again from the root. Each
  // folder met is a node of the walk, known by its host name.
  struct level {
    std::size_t host_end = 0;
    shared_fd fd;
    bool readable = false;  // fd may be read, not only searched
    bool read = false;      // fd has been read from, and stands past the folder's start
  };
  using walk = folder_walk<std::string, level>;
  struct walk_steps;

  host_drive(std::string root, unique_fd root_fd);

  // Walks the chain to the folder of the folder path `path`. False when a name is not found.
  bool walk_to(std::string_view path);
  // Opens the folder at chain level `at` when it is not open, from the nearest folder above
  // that is.
  level& open_level(std::size_t at);
  std::string_view host_path_at(std::size_t at) {
    return std::string_view(host_path_).substr(0, walk_.level(at).host_end);
  }
  // The names of the folder at chain level `at`: from the cache, or read now.
  std::shared_ptr<const folder_table> names_at(std::size_t at);
  // Reads the folder at chain level `at`. REQUIRES: it is open and readable.
  std::shared_ptr<const folder_table> read_level(std::size_t at, bool with_status,
                                                 const names_read_hook& names_read = {});
  std::shared_ptr<const folder_table> read_into_cache(int fd, std::string_view host_path,
                                                      bool with_status,
                                                      const names_read_hook& names_read = {});

  std::string root_;
  unique_fd root_fd_;  // O_PATH: every open starts from it or below it
  folder_cache cache_;
  local_clock clock_;
  unsigned cpus_;
  walk walk_;
  std::string host_path_;  // of the chain's deepest folder, host names joined by "/"
  int folder_reads_ = 0;
  std::size_t slow_reads_ = 0;  // of the folders read here, those that came from the disk
  bool from_disk_ = false;      // folders come from the disk: read ahead on more threads
  find_error open_error_ = find_error::path_not_found;
  std::vector<std::uint64_t> read_buffer_;  // for the directory reads, kept between them
  // The folder taken from the reader last, whose folders below it asked for, and how.
  std::shared_ptr<const folder_table> below_asked_;
  read_plan below_asked_plan_;
  std::unique_ptr<folder_reader> reader_;  // last: its threads read through the chain's fds
};

}  // namespace vux
