#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/code_pages.h"
#include "platform/file_entry.h"

namespace vux {

/// Who a folder is, so that a walk of folders enters none twice: a device and an inode on a
/// host drive, a first cluster or an extent on an image.
struct folder_key {
  std::uint64_t volume = 0;
  std::uint64_t node = 0;
  friend bool operator==(const folder_key&, const folder_key&) = default;
};

struct folder_key_hash {
  std::size_t operator()(const folder_key& key) const {
    return std::hash<std::uint64_t>{}(key.node) ^ (key.volume * 0x9E3779B97F4A7C15ull);
  }
};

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

  /// Why the status of the entry delivered last could not be read ("permission denied"), when
  /// the drive delivers it with only what it could tell without: empty when it was read, or
  /// when the caller did not ask for it. Valid until the next call of next().
  virtual std::string_view status_problem() const { return {}; }

  /// True when the entry delivered last is a symbolic link: a walk of folders lists it but
  /// goes no further through it.
  virtual bool is_link() const { return false; }

  /// Who the folder searched is; nothing where the drive cannot tell.
  virtual std::optional<folder_key> key() const { return std::nullopt; }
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

  /// Why the status of `entry` could not be read; empty when it was.
  std::string_view status_problem() const {
    return search ? search->status_problem() : std::string_view();
  }
  bool is_link() const { return search && search->is_link(); }
  std::optional<folder_key> key() const { return search ? search->key() : std::nullopt; }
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

/// A folder named from its drive's root.
struct folder_names {
  std::string dos_path;   // "C:\SRC\LIB", in the 8.3 names the folder's entries are listed by
  std::string long_path;  // on a host drive its host path; on an image "A:\Long name\LIB"
  bool host = false;      // long_path is a host path, its names joined by "/"
};

/// How a walk reads the folders it names ahead: what of each entry, and which folders it goes
/// into: the directory bit and those of the hidden and system folders it enters.
struct read_plan {
  find_detail detail = find_detail::full;
  std::uint8_t entered_mask = attr_directory;
  bool by_name = false;  // subfolders walked in the order of their 8.3 names, else as listed
};

/// Makes `place`, the place of a folder in a depth-first walk, that of its subfolder `index`
/// (from 0, in the walk's order). A place is the index of each folder on the way down, as
/// bytes that compare, as strings do, in the order the walk reaches the folders.
inline void append_walk_place(std::string& place, std::size_t index) {
  const auto at = static_cast<std::uint32_t>(std::min<std::size_t>(index, 0xFFFFFFFFu));
  for (int shift = 24; shift >= 0; shift -= 8) place += static_cast<char>((at >> shift) & 0xFF);
}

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

  /// The folder `folder` (as a search names it, without "\*.*") by its names from its
  /// drive's root. Nothing when there is no such folder, or the services cannot tell.
  virtual std::optional<folder_names> name_folder(std::string_view folder) {
    static_cast<void>(folder);
    return std::nullopt;
  }

  /// A walk's word that it will soon search the folder `folder` (as a search names it), and
  /// go on into the folders below it, as `plan` says; of the folders so named and not searched
  /// yet, the one of the first `place` (append_walk_place) comes first. Services that can read
  /// folders ahead may start on it and on those below it; others ignore it.
  virtual void read_ahead(std::string_view folder, const read_plan& plan, std::string_view place) {
    static_cast<void>(folder);
    static_cast<void>(plan);
    static_cast<void>(place);
  }

  /// The DOS code page the names of `drive` (nothing: the current drive) are written in.
  virtual int code_page(std::optional<int> drive) {
    static_cast<void>(drive);
    return default_code_page;
  }
};

}  // namespace vux
