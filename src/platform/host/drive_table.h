#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_drive.h"
#include "platform/host/image_paths.h"
#include "platform/host_paths.h"
#include "platform/image_part.h"
#include "platform/opened.h"
#include "platform/typed_path.h"

namespace vux {

class host_drive;

/// Opens the image file or block device at `path` as a read-only drive: the part of it that
/// `part` names.
using image_opener =
    std::function<opened<dos_drive>(const std::string& path, const image_part& part)>;

/// Opens the image that lies inside the image file at `path` (an archive) as the file
/// `member`, its 8.3 names below the root joined by "\". `unrecognized` when the file at
/// `path` holds no such members.
using member_opener =
    std::function<opened<dos_drive>(const std::string& path, std::string_view member)>;

/// How the drives are set up: what each VUX_DRIVE_x names, and the host's current directory.
struct drive_settings {
  std::map<char, std::string> mappings;  // 'A' ... 'Z' to a host path; C: is "/" unless mapped
  std::string current_dir;               // empty when the host has none to give
  std::string code_page = {};            // VUX_CODEPAGE as set: every drive's; empty: 437
};

/// Reads VUX_DRIVE_A ... VUX_DRIVE_Z, VUX_CODEPAGE and the current directory of the process.
drive_settings read_drive_settings();

/// The drives A: to Z:, the current drive and its current directory; and where host paths
/// lead on them.
class drive_table final : public drive_set, public host_paths {
 public:
  /// Told, once, why a drive mapped to an image is invalid ("D: /disks/x.vhd: ...").
  using problem_sink = std::function<void(std::string_view)>;

  /// A host folder becomes a drive's root, resolved now; an image file or block device
  /// (with "@N" for its partition N, 1 to 255, "@boot" for a CD's boot image and "@boot@N"
  /// for a partition of it, where no file has the whole name) becomes the
  /// drive that `open_image` makes of it when it is first used; anything else, and an image
  /// without `open_image`, leaves the drive invalid, and what names nothing or neither says so
  /// when the drive is first used ("D: /x/disk.img: no such file or folder"). The current
  /// drive is the one of the host folders whose root holds the current directory, the longest
  /// root winning; when none does, C: at its root. A mapping that ends in ",cp850" (where no
  /// file has the whole name) reads its drive's names in that code page; the others read
  /// theirs in the settings' code page.
  /// A path through an image goes on into an image inside it (an archive's member) when
  /// `open_member` opens it.
  explicit drive_table(const drive_settings& settings, image_opener open_image = {},
                       problem_sink report = {}, member_opener open_member = {});

  dos_drive* drive(int index) const override;
  int current_drive() const override { return current_; }

  /// The root but on the current drive; worked out on the first call.
  std::span<const std::string> current_folders(int index) override;
  bool unreadable(int index) const override;
  bool explained(int index) const override;
  /// A code page that names none VUX reads is said the first time it is asked for.
  int code_page(int index) const override;

  /// Relative paths are taken from the current directory of the settings. A path that passes
  /// through a disk image file ("disk.img/", "disk.img@2/DOS") leads into the image, which is
  /// opened now as a drive of its own: the letter that maps it already, else the first that no
  /// mapping names; inside it the names are those the user sees, 8.3 or long (see
  /// follow_typed_names). A file that holds no disk image at all leads nowhere, as any file
  /// on a path does; an image that gives no drive is said why, by the name typed for it.
  host_kind host_path_kind(std::string_view host_path) override;
  host_folder_place dos_folder_of(std::string_view host_folder) override;

 private:
  // The host drive whose root holds the resolved host path `path`, the longest root winning
  // and the first letter between equal ones, and the host folders of `path` below that root.
  std::optional<std::size_t> holding_drive(const std::string& path,
                                           std::vector<std::string>& folders) const;
  std::string absolute_host_path(std::string_view path) const;
  // True for a relative path that, from the root, is longer than the host takes at once.
  bool too_long_from_the_root(std::string_view path) const;
  // The DOS folder that a host path through an image file names.
  host_folder_place image_folder_of(std::string_view host_folder);
  // Where a host path through an image file leads: the letter of the image its last file on
  // the way holds (an image inside an archive too), and where the rest of the path leads in it.
  // Nothing when an image on the way gives no drive, and `error` says why.
  struct image_place {
    std::size_t index;
    typed_place place;
  };
  std::optional<image_place> image_place_of(const path_through_file& through, find_error& error);
  // The letter of the image `image`, shown as `shown`: the one that maps it already, else the
  // first free one, opened now by `open`. Nothing when it gives no drive, and `error` says why.
  std::optional<std::size_t> image_drive(const image_name& image, const std::string& shown,
                                         const std::function<opened<dos_drive>()>& open,
                                         find_error& error);

  struct pending_image {
    image_name name;
    std::string named;  // how a problem names it: "D: /disks/disk.img@5"
  };

  // Images are opened when first asked for, so that a run that lists elsewhere neither
  // pays for them nor hears of their problems.
  mutable std::array<std::unique_ptr<dos_drive>, 26> drives_;
  mutable std::array<std::optional<pending_image>, 26> pending_images_;
  mutable std::array<bool, 26> unreadable_images_{};
  std::array<std::optional<image_name>, 26> images_;      // the image each letter maps
  std::array<bool, 26> held_{};                           // named by a mapping, or C:
  mutable std::array<std::string, 26> mapping_problems_;  // said when first used
  mutable std::array<bool, 26> explained_{};
  std::array<int, 26> code_pages_{};
  mutable std::vector<std::string> code_page_problems_;  // said when a code page is first asked
  image_opener open_image_;
  problem_sink report_;
  member_opener open_member_;
  std::array<host_drive*, 26> host_drives_{};
  std::string current_dir_;
  int current_ = 'C' - 'A';
  std::vector<std::string> current_host_folders_;
  std::optional<std::vector<std::string>> current_short_folders_;
};

}  // namespace vux
