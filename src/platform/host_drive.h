#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dos_drive.h"
#include "platform/folder_cache.h"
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

  std::unique_ptr<drive_search> open_search(std::span<const std::string> folders) override;
  std::optional<disk_space> free_space(std::span<const std::string> folders) override;

  /// The 8.3 names of the folders `host_folders` (host names, one a level) below the root.
  /// Where a folder on the way cannot be read, a name gets the 8.3 name it would have alone
  /// there, and the drive remembers it, so that the 8.3 path leads back to the same folder.
  std::vector<std::string> short_path(std::span<const std::string> host_folders);

  const std::string& root() const { return root_; }

  /// How many folders have been read so far.
  int folder_reads() const { return folder_reads_; }

 private:
  host_drive(std::string root, unique_fd root_fd);

  // A folder of the drive: its host names, one a level below the root, and the same joined
  // by "/", the path below the root and the folder's key in the cache.
  struct host_place {
    std::vector<std::string> folders;
    std::string key;
  };

  // The folder that 8.3 or host names `folders` lead to; nothing when a name is not found on
  // the way. Remembered, since a tree walk asks for each folder's children right after the
  // folder itself. REQUIRES: the answer is used before the next call.
  const host_place* host_folders_of(std::span<const std::string> folders);
  // The names of a folder from the cache, read now, or remembered from short_path.
  std::shared_ptr<const folder_table> names_of(const host_place& place);
  std::shared_ptr<const folder_table> read_into_cache(int fd, const std::string& key);
  unique_fd open_folder(const host_place& place, int flags) const;

  std::string root_;
  unique_fd root_fd_;
  folder_cache cache_;
  local_clock clock_;
  std::map<std::string, std::shared_ptr<const folder_table>> remembered_;
  // DOS folder names joined by "\\" -> the folder; nothing where a name was not found.
  std::unordered_map<std::string, std::optional<host_place>> resolved_;
  int folder_reads_ = 0;
  std::vector<std::uint64_t> read_buffer_;  // for the directory reads, kept between them
};

}  // namespace vux
