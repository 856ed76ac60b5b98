/*
 * Turns a path into a drive. The bytes found there are either an archive, which becomes a drive by
 * itself, or a disk, which is opened out of its container and then read through the volume on it.
 * Both entry points end in drive_of_image, which takes over the image's bytes and a callback that
 * finds the files the image names: on the host beside the path, or among the image's siblings in
 * an archive. A failure comes back as a null value with its reason.
 */
#include "disk/images/image_drive.h"

#include <algorithm>
#include <vector>

#include "disk/archive/archive_drive.h"
#include "disk/archive/packed_file.h"
#include "disk/images/disk_drive.h"
#include "disk/images/disk_image.h"
#include "disk/iso/el_torito.h"
#include "disk/source/spooled_bytes.h"

namespace vux {
namespace {

// A file shorter than 16 bytes gives a shorter head, and a failed read an empty one.
std::vector<std::uint8_t> head_of(const byte_source& file) {
  std::vector<std::uint8_t> head(
      static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), 16)));
  if (!file.read(0, head)) head.clear();
  return head;
}

// Either `drive` or `problem` is set. `kind` is kept because unpacking an item asks for it again.
struct opened_archive {
  std::unique_ptr<archive_drive> drive;
  packed_kind kind = packed_kind::none;
  std::string problem;
};

opened_archive archive_of(const byte_source& file) {
  const packed_kind kind = packed_kind_of(head_of(file));
  archive_items read = read_archive_items(file, kind);
  if (!read.problem.empty()) return {nullptr, kind, std::move(read.problem)};
  return {std::make_unique<archive_drive>(archive_tree::of(read.items), file.size()), kind, {}};
}

// The drive of the image `file`, the files it names found through `files`.
opened<dos_drive> drive_of_image(std::unique_ptr<byte_source> file, const image_files& files,
                                 const image_part& part) {
  if (format_of(*file) == disk_format::archive) {
    // Only a default-made part passes, so asking for partition 1 or for the boot image fails
    // before the archive is listed.
    if (part != image_part{}) return {nullptr, "an archive has no partitions and no boot image"};
    opened_archive archive = archive_of(*file);
    if (!archive.drive) return {nullptr, std::move(archive.problem)};
    return {std::move(archive.drive), {}};
  }
  // The file is handed over here, so its format has to be looked at before this line.
  opened<byte_source> disk = open_disk(std::move(file), files);
  if (!disk.value) return {nullptr, std::move(disk.problem)};
  // The boot image takes the CD's place before a partition is chosen: with both given, the
  // partition counts within the boot image.
  if (part.boot) {
    disk = open_boot_image(std::move(disk.value));
    if (!disk.value) return {nullptr, std::move(disk.problem)};
  }
  return open_disk_drive(std::move(disk.value), part.partition);
}

}  // namespace

opened<dos_drive> open_image_drive(const std::string& path, const image_part& part) {
  std::unique_ptr<byte_source> file = open_file_source(path);
  if (!file) return {nullptr, "cannot be opened, or is no file"};
  return drive_of_image(std::move(file), host_files_beside(path), part);
}

opened<dos_drive> open_archive_image_drive(const std::string& path, std::string_view member,
                                           const image_part& part) {
  // Shared, since `unpack` copies this pointer: the archive stays open as long as a copy of that
  // callback lives.
  const std::shared_ptr<const byte_source> file = open_file_source(path);
  if (!file) return {nullptr, "cannot be opened, or is no file"};
  if (format_of(*file) != disk_format::archive) return {nullptr, "is no archive", true};
  opened_archive archive = archive_of(*file);
  if (!archive.drive) return {nullptr, std::move(archive.problem)};
  std::string inner(member);
  // Both separators become a backslash and leading ones are dropped: "/cds/game.cue" is looked up
  // as "cds\game.cue".
  std::replace(inner.begin(), inner.end(), '/', '\\');
  while (inner.starts_with('\\')) inner.erase(0, 1);
  const std::optional<std::uint32_t> node = archive.drive->node_of(inner);
  const archive_tree& tree = archive.drive->tree();
  // A directory, or a node without an item, has no bytes to unpack.
  if (!node || tree.nodes[*node].directory || !tree.nodes[*node].item) {
    return {nullptr, "the archive holds no file " + std::string(member)};
  }
  const auto unpack = [file, kind = archive.kind](std::size_t item) {
    return unpack_archive_item(*file, kind, item, unpacked_in_memory, temporary_folder());
  };
  opened<byte_source> image = unpack(*tree.nodes[*node].item);
  if (!image.value) return {nullptr, std::move(image.problem)};
  // The files an image names lie beside it in the archive: its siblings by stored name.
  std::vector<std::pair<std::string, std::size_t>> siblings;
  // Names and item numbers are copied out, because the tree ends with this function while the
  // callback may live on.
  for (const std::uint32_t sibling : tree.nodes[tree.nodes[*node].parent].children) {
    const archive_tree::node& n = tree.nodes[sibling];
    if (!n.directory && n.item) siblings.emplace_back(n.name, *n.item);
  }
  // Names are compared exactly, case included, and the first match wins. A sibling that cannot be
  // unpacked gives a null source, the same answer as an unknown name.
  image_files files{path + "/" + inner, [siblings, unpack](std::string_view name) {
                      for (const auto& [stored, item] : siblings) {
                        if (stored == name) return std::move(unpack(item).value);
                      }
                      return std::unique_ptr<byte_source>();
                    }};
  return drive_of_image(std::move(image.value), files, part);
}

}  // namespace vux
