#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos_drive.h"
#include "platform/host/folder_cache.h"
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

  std::unique_ptr<find_search> open_search(std::span<const std::string> folders) override;
  find_error open_error() const override { return open_error_; }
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

  // Hashes text of either kind, so that the maps are asked with views and no copies.
  struct text_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };

  // A folder of the drive is known by its host path below the root, the names joined by "/"
  // ("" for the root), which is also its key in the cache.
  //
  // The host path of the folder that 8.3 or host names lead to, `dos_key` being those names
  // each followed by "\\"; nothing when a name is not found on the way. Remembered, since a
  // tree walk asks for each folder's children right after the folder itself.
  // REQUIRES: the answer is used before the next call.
  const std::string* host_path_of(std::string_view dos_key);
  // The look-up itself, parents first; the memo stays whole while it runs.
  const std::string* resolve(std::string_view dos_key);
  // The names of a folder from the cache, read now, or remembered from short_path.
  std::shared_ptr<const folder_table> names_of(const std::string& host_path);
  std::shared_ptr<const folder_table> read_into_cache(int fd, const std::string& host_path);
  unique_fd open_folder(const std::string& host_path, int flags) const;

  std::string root_;
  unique_fd root_fd_;
  folder_cache cache_;
  local_clock clock_;
  std::map<std::string, std::shared_ptr<const folder_table>> remembered_;
  // DOS folder names, each followed by "\\" -> the host path; nothing where a name was not
  // found.
  std::unordered_map<std::string, std::optional<std::string>, text_hash, std::equal_to<>> resolved_;
  int folder_reads_ = 0;
  find_error open_error_ = find_error::path_not_found;
  std::vector<std::uint64_t> read_buffer_;  // for the directory reads, kept between them
};

}  // namespace vux
