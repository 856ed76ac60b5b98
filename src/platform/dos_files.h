#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/code_pages.h"
#include "platform/file_entry.h"

namespace vux {

/// The state a file system keeps for one open search; each implementation derives its own.
class find_search {
 public:
  virtual ~find_search() = default;

  /// Delivers the search's next entry into `entry`; false at its end.
  virtual bool next(file_entry& entry) = 0;

  /// The long name of the entry delivered last, as the drive knows it (a host file's own
  /// name; an image's long name): empty when it has none, and for "." and "..". Valid until
  /// the next call of next().
  virtual std::string_view long_name() const { return {}; }
};

/// Why find first delivered nothing.
enum class find_error {
  no_more_files,     // the folder was read and holds nothing that was asked for: no failure
  path_not_found,    // no such folder, a name on the way that is no folder, or no valid path
  invalid_drive,     // the drive maps nothing
  unreadable_image,  // the drive maps an image that could not be opened, or names nothing
                     // it can use; why has been said
  access_denied,     // the host would not let the folder be read or entered
};

/// A caller's find record: the entry delivered last and the state that find next goes on
/// from. Each caller owns its record, so searches nest.
struct find_record {
  file_entry entry;
  std::unique_ptr<find_search> search;
  find_error error = find_error::no_more_files;  // why find first gave nothing, when it did

  /// The long name of `entry`; empty when it has none.
  std::string_view long_name() const { return search ? search->long_name() : std::string_view(); }
};

/// What get disk free space reports. 64-bit, since host volumes outgrow DOS's 16-bit fields.
struct disk_space {
  std::uint64_t total_clusters = 0;
  std::uint64_t free_clusters = 0;
  std::uint64_t sectors_per_cluster = 0;
  std::uint64_t bytes_per_sector = 0;
};

/// What the caller of a search reads of each entry.
enum class find_detail {
  full,
  // The name and the directory, hidden and system bits alone, as a tree walk needs them: a
  // drive that can tell those without reading each entry's status leaves the rest zero.
  kinds,
};

/// The DOS file and disk services: directory search, free space, current directory.
class dos_files {
 public:
  virtual ~dos_files() = default;

  /// Starts a search of `path`, a directory followed by "\*.*" in DOS form. Hidden, system,
  /// directory and volume-label entries come only when their bits are in `attr_mask`; of each
  /// entry, `detail` says what the caller reads. Returns true when an entry was delivered into
  /// `record`; otherwise `record.error` says why not.
  virtual bool find_first(std::string_view path, std::uint8_t attr_mask, find_record& record,
                          find_detail detail = find_detail::full) = 0;

  /// Delivers the next entry of the search that `record` holds; false at its end.
  virtual bool find_next(find_record& record) = 0;

  /// The free space of `drive` (0 A:, 1 B: ...; nothing: the current drive), for the volume
  /// that holds `search_dir` where a drive spans several. Nothing for an invalid drive.
  virtual std::optional<disk_space> get_disk_free_space(std::optional<int> drive,
                                                        std::string_view search_dir) = 0;

  /// The current directory of the current drive: "C:\" at a root, "C:\WORK" below it.
  virtual std::string current_directory() = 0;

  /// The DOS code page the names of `drive` (nothing: the current drive) are written in.
  virtual int code_page(std::optional<int> drive) {
    static_cast<void>(drive);
    return default_code_page;
  }
};

}  // namespace vux
