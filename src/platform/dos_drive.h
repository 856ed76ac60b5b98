#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/code_pages.h"
#include "platform/dos_files.h"
#include "platform/file_entry.h"

namespace vux {

/// One drive: a host folder or a disk image. Paths come as folder paths
/// (platform/folder_path.h): folder names below the drive's root, free of "." and "..", each
/// matched in its parent as the drive's names are matched.
class dos_drive {
 public:
  virtual ~dos_drive() = default;

  /// Opens a search of the folder that `path` names, which delivers the folder's entries in
  /// its own order, "." and ".." first below the root, whatever their attributes. Nothing
  /// when there is no such folder, a name on the way is not a folder, or the folder cannot be
  /// read. The drive walks a path that begins as the one before from where the two part
  /// (platform/folder_walk.h), so that a walk of a deep tree stays linear in its text.
  virtual std::unique_ptr<find_search> open_search(std::string_view path, find_detail detail) = 0;

  /// Why the last open_search gave nothing: path_not_found unless the drive knows better.
  virtual find_error open_error() const { return find_error::path_not_found; }

  /// The free space of the volume that holds the folder `folders` names, or of the drive's
  /// root when there is no such folder. Nothing when neither can be asked.
  virtual std::optional<disk_space> free_space(std::span<const std::string> folders) = 0;

  /// The host folder that is the drive's root; nothing for an image.
  virtual const std::string* host_root() const { return nullptr; }

  /// See dos_files::read_ahead: `path` is a folder path.
  virtual void read_ahead(std::string_view path, const read_plan& plan, std::string_view place) {
    static_cast<void>(path);
    static_cast<void>(plan);
    static_cast<void>(place);
  }
};

/// The drives A: to Z:, the current drive and its current directory.
class drive_set {
 public:
  virtual ~drive_set() = default;

  /// The drive of `index`, 0 for A: ... 25 for Z:; null for an invalid drive.
  virtual dos_drive* drive(int index) const = 0;

  /// The index of the current drive.
  virtual int current_drive() const = 0;

  /// True when drive `index` maps an image that could not be opened (drive() gave null, and
  /// said why where the drive set reports its problems).
  virtual bool unreadable(int index) const {
    static_cast<void>(index);
    return false;
  }

  /// True when drive `index` is invalid because of what its mapping names (nothing, or
  /// neither a folder nor an image), and the drive set has said so where it reports its
  /// problems.
  virtual bool explained(int index) const {
    static_cast<void>(index);
    return false;
  }

  /// The DOS code page the names of drive `index` are written in.
  virtual int code_page(int index) const {
    static_cast<void>(index);
    return default_code_page;
  }

  /// The current directory of drive `index` as 8.3 names below its root, the same on every
  /// call. Never fails.
  virtual std::span<const std::string> current_folders(int index) = 0;
};

}  // namespace vux
