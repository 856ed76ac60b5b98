#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "disk/iso/iso_sectors.h"
#include "disk/source/byte_source.h"

namespace vux {

/// A directory of an ISO 9660 volume, with the extents of the directories that lead to it
/// (the root's first) and, where the image has a Joliet tree, the same directory there.
struct iso_directory {
  std::uint32_t extent = 0;
  std::uint32_t size = 0;
  std::uint32_t joliet_extent = 0;  // 0 when there is none
  std::uint32_t joliet_size = 0;
  std::vector<std::uint32_t> path;  // the extents from the root's down to this one's
};

/// One entry of a directory, multi-extent files joined into one.
struct iso_entry {
  std::string name;       // as DOS sees it: version and trailing dot dropped, upper case; as stored
                          // on an ISO 9660:1999 tree
  std::string long_name;  // the Rock Ridge name, else the Joliet name; empty when none
  std::uint8_t flags = 0;
  std::uint32_t extent = 0;
  std::uint32_t extent_size = 0;  // of the first extent: a directory's size
  std::uint64_t size = 0;         // all extents
  std::int64_t time = 0;          // UTC, 0 when unset
  std::uint32_t joliet_extent = 0;
  std::uint32_t joliet_size = 0;
};

/// An ISO 9660 volume, read-only, through its primary volume descriptor.
class iso_volume {
 public:
  /// The volume whose image is `image`, read in sectors of 2,048 bytes; nothing when no valid
  /// primary volume descriptor is found.
  static std::unique_ptr<iso_volume> open(std::unique_ptr<byte_source> image);

  iso_volume(const iso_volume&) = delete;
  iso_volume& operator=(const iso_volume&) = delete;

  const iso_directory& root() const { return root_; }
  /// The volume identifier, blanks at its end dropped.
  const std::string& label() const { return label_; }
  /// The volume's size in sectors, as its descriptor gives it.
  std::uint64_t space_sectors() const { return space_sectors_; }

  /// The entries of `directory` in record order, "." and ".." first below the root, up to
  /// the first damaged record, sector that cannot be read, or the 64 MB that any directory
  /// is allowed. With Rock Ridge, a folder relocated from a deep tree stands where its
  /// placeholder (CL) does; its moved copy (RE) is left out, and so is RR_MOVED in the root
  /// when it holds nothing else.
  std::vector<iso_entry> list(const iso_directory& directory) const;

  /// The subdirectory that `entry` of `parent` names. Nothing for "." and "..", and when its
  /// extent lies outside the image, is one of those that lead to it, or was reached before
  /// by another way, so that every walk ends; nothing either for a new directory once
  /// 262,144 have been entered, which bounds what the volume remembers.
  std::optional<iso_directory> enter(const iso_directory& parent, const iso_entry& entry);

 private:
  iso_volume(iso_sectors sectors, iso_directory root, std::string label, std::uint64_t space,
             std::optional<std::size_t> rock_ridge_skip, bool names_as_stored);

  struct raw_record;
  std::vector<raw_record> read_records(std::uint32_t extent, std::uint32_t size,
                                       bool rock_ridge) const;
  void add_joliet_names(const iso_directory& directory, std::vector<iso_entry>& entries) const;
  // The size of the relocated folder at `extent`, from its own "." record; nothing when
  // there is no folder there.
  std::optional<std::uint32_t> relocated_size(std::uint32_t extent) const;
  // True when `folder`, a folder of the root, is RR_MOVED and holds relocated folders alone.
  bool holds_relocated_only(const iso_record& folder) const;

  iso_sectors sectors_;
  iso_directory root_;
  std::string label_;
  std::uint64_t space_sectors_;
  std::optional<std::size_t> rock_ridge_skip_;  // nothing when the volume has no Rock Ridge
  bool names_as_stored_;                        // an ISO 9660:1999 (level 4) tree
  std::map<std::uint32_t, std::pair<std::uint32_t, std::string>> entered_by_;
};

}  // namespace vux
