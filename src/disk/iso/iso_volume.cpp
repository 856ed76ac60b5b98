/*
 * Opens a CD-ROM image as a volume and walks its directories, giving entries their DOS names and,
 * where there are any, long names from Rock Ridge or Joliet. open scans the descriptors once for
 * the roots and the Rock Ridge mark, and the volume keeps what it found. list turns the records
 * decoded by read_records into entries, and enter turns one of those entries into the directory to
 * list next, so a caller alternates the two from the root down. A directory carries the extents of
 * its path, and entered_by_ remembers across calls how one was first reached; together they stop
 * loops and second ways in.
 */
#include "disk/iso/iso_volume.h"

#include <algorithm>
#include <array>

#include "disk/iso/joliet_pairing.h"
#include "disk/source/byte_order.h"
#include "platform/name_chars.h"

namespace vux {
namespace {

constexpr std::uint64_t first_descriptor = 16;
// Ends the scan of a descriptor set that has no terminator.
constexpr int max_descriptors = 64;
constexpr std::uint32_t max_directory_sectors = 32768;  // 64 MB of records
// Continuation areas can point at each other, so the chain is cut after this many.
constexpr int max_continuations = 8;
// Directories remembered by the way they were first reached, so that none is entered by a
// second; past that many, no further directory is entered.
constexpr std::size_t max_entered = std::size_t{1} << 18;

using sector_buffer = std::array<std::uint8_t, iso_sector_bytes>;

// The enhanced volume descriptor of ISO 9660:1999: a supplementary one of version 2.
bool is_enhanced(std::span<const std::uint8_t> descriptor) {
  return descriptor[0] == 2 && descriptor[6] == 2 && descriptor[881] == 2;
}

bool is_joliet_escape(std::span<const std::uint8_t> descriptor) {
  // The escapes "%/@", "%/C" and "%/E" stand for UCS-2 levels 1 to 3.
  return descriptor[88] == 0x25 && descriptor[89] == 0x2F &&
         (descriptor[90] == 0x40 || descriptor[90] == 0x43 || descriptor[90] == 0x45);
}

// The root directory record of a volume descriptor.
std::optional<iso_record> root_record(std::span<const std::uint8_t> descriptor) {
  // These 34 bytes have room for a one-byte name and no system use area, which is why open reads
  // the root's own "." record to look for Rock Ridge.
  std::size_t length = 0;
  std::optional<iso_record> root = decode_iso_record(descriptor.subspan(156, 34), length);
  if (!root || (root->flags & iso_flag_directory) == 0) return std::nullopt;
  return root;
}

// The bytes to skip before the system use entries, from the SP entry of the root's "."
// record; nothing when there is none, and so no Rock Ridge.
std::optional<std::size_t> sharing_protocol_skip(std::span<const std::uint8_t> area) {
  if (area.size() >= 7 && area[0] == 'S' && area[1] == 'P' && area[4] == 0xBE && area[5] == 0xEF) {
    return area[6];
  }
  return std::nullopt;
}

bool acceptable_long_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         std::none_of(name.begin(), name.end(),
                      [](char c) { return refused_in_long_name(static_cast<unsigned char>(c)); });
}

}  // namespace

// A decoded record with what its Rock Ridge entries said, drawn out while its sector was still in
// memory.
struct iso_volume::raw_record {
  iso_record record;
  std::string rock_ridge;
  std::optional<std::uint32_t> child_link;
  bool relocated = false;
};

std::unique_ptr<iso_volume> iso_volume::open(std::unique_ptr<byte_source> image) {
  if (!image) return nullptr;
  iso_sectors sectors(std::move(image));
  sector_buffer sector{};
  std::optional<iso_directory> root;
  std::string label;
  std::uint64_t space = 0;
  std::optional<iso_record> joliet;
  std::optional<iso_record> enhanced;
  for (int i = 0; i < max_descriptors; ++i) {
    // A sector that cannot be read, lacks the "CD001" mark or has type 255, the terminator, ends
    // the set without an error; what was found before it counts.
    if (!sectors.read(first_descriptor + static_cast<std::uint64_t>(i), sector) ||
        !is_iso_descriptor(sector) || sector[0] == 255) {
      break;
    }
    if (sector[0] == 1 && !root) {
      const std::uint32_t block = read_le16(sector, 128);
      const std::optional<iso_record> record = root_record(sector);
      // The first primary descriptor decides: with another block size or no usable root the image
      // is refused, and no later one is tried.
      if (block != iso_sector_bytes || !record) return nullptr;
      root = iso_directory{record->extent, record->size, 0, 0, {record->extent}};
      label.assign(reinterpret_cast<const char*>(sector.data()) + 40, 32);
      while (!label.empty() && (label.back() == ' ' || label.back() == '\0')) label.pop_back();
      space = read_le32(sector, 80);
    } else if (sector[0] == 2 && !joliet && is_joliet_escape(sector)) {
      joliet = root_record(sector);
    } else if (is_enhanced(sector) && !enhanced) {
      enhanced = root_record(sector);
    }
  }
  if (!root) return nullptr;
  if (joliet) {
    root->joliet_extent = joliet->extent;
    root->joliet_size = joliet->size;
  }
  // Rock Ridge announces itself in the root's own "." record.
  std::optional<std::size_t> skip;
  if (root->extent < sectors.count() && sectors.read(root->extent, sector)) {
    std::size_t length = 0;
    if (const auto dot = decode_iso_record(sector, length)) {
      skip = sharing_protocol_skip(dot->system_use);
    }
  }
  // An ISO 9660:1999 descriptor over the primary tree: its names are stored as they are read.
  const bool names_as_stored = enhanced && enhanced->extent == root->extent;
  return std::unique_ptr<iso_volume>(new iso_volume(
      std::move(sectors), std::move(*root), std::move(label), space, skip, names_as_stored));
}

iso_volume::iso_volume(iso_sectors sectors, iso_directory root, std::string label,
                       std::uint64_t space, std::optional<std::size_t> rock_ridge_skip,
                       bool names_as_stored)
    : sectors_(std::move(sectors)),
      root_(std::move(root)),
      label_(std::move(label)),
      space_sectors_(space),
      rock_ridge_skip_(rock_ridge_skip),
      names_as_stored_(names_as_stored) {}

std::vector<iso_volume::raw_record> iso_volume::read_records(std::uint32_t extent,
                                                             std::uint32_t size,
                                                             bool rock_ridge) const {
  std::vector<raw_record> records;
  // The sum is taken in 64 bits, as a size near 4 GB would wrap in 32. A size of 2,049 gives 2
  // sectors.
  const std::uint32_t sectors =
      static_cast<std::uint32_t>((std::uint64_t{size} + iso_sector_bytes - 1) / iso_sector_bytes);
  const std::uint32_t count = std::min(sectors, max_directory_sectors);
  sector_buffer sector{};
  // Continuation areas get a buffer of their own, because `sector` still holds the records yet to
  // be decoded.
  sector_buffer more{};
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!sectors_.read(std::uint64_t{extent} + i, sector)) return records;
    std::size_t at = 0;
    while (at < sector.size()) {
      if (sector[at] == 0) break;  // the rest of the sector is padding
      std::size_t length = 0;
      std::optional<iso_record> record =
          decode_iso_record(std::span<const std::uint8_t>(sector).subspan(at), length);
      if (!record) return records;  // a damaged record ends the directory
      at += length;
      raw_record raw{std::move(*record), {}, std::nullopt, false};
      if (rock_ridge && rock_ridge_skip_ && raw.record.system_use.size() > *rock_ridge_skip_) {
        rock_ridge_name name;
        std::optional<su_continuation> next;
        read_rock_ridge_name(raw.record.system_use.subspan(*rock_ridge_skip_), name, next);
        for (int hop = 0; next && !name.complete && hop < max_continuations; ++hop) {
          const su_continuation area = *next;
          next.reset();
          // The length is held against what is left after the offset, since their sum could wrap:
          // at offset 2,000, 48 bytes fit and 49 do not.
          if (area.offset >= iso_sector_bytes || area.length > iso_sector_bytes - area.offset ||
              !sectors_.read(area.sector, more)) {
            break;
          }
          read_rock_ridge_name(
              std::span<const std::uint8_t>(more).subspan(area.offset, area.length), name, next);
        }
        if (!name.dot && acceptable_long_name(name.name)) raw.rock_ridge = std::move(name.name);
        raw.child_link = name.child_link;
        raw.relocated = name.relocated;
      }
      // The view points into `sector`, which the next read overwrites, so it must not leave with
      // the record.
      raw.record.system_use = {};
      records.push_back(std::move(raw));
    }
  }
  return records;
}

std::vector<iso_entry> iso_volume::list(const iso_directory& directory) const {
  std::vector<iso_entry> entries;
  // A path holds the extents from the root down, so one of length 1 is the root's.
  const bool is_root = directory.path.size() == 1;
  bool joining = false;  // the last entry's extent asked for another of the same name
  std::string joining_name;
  for (raw_record& raw : read_records(directory.extent, directory.size, true)) {
    iso_record& r = raw.record;
    // Rock Ridge puts a relocated folder back where its placeholder stands, and leaves out
    // its copy among the relocated ones, and their folder when it holds nothing else.
    const bool dot_record = r.name.size() == 1 && static_cast<unsigned char>(r.name[0]) <= 1;
    if (!dot_record && raw.relocated) continue;
    if (!dot_record && raw.child_link) {
      // The placeholder gives only the folder's sector; the size comes from the folder's own first
      // record, and a placeholder that leads to no folder is left out.
      const std::optional<std::uint32_t> size = relocated_size(*raw.child_link);
      if (!size) continue;
      r.extent = *raw.child_link;
      r.size = *size;
      r.flags = static_cast<std::uint8_t>((r.flags & ~iso_flag_multi_extent) | iso_flag_directory);
    }
    if (is_root && !dot_record && (r.flags & iso_flag_directory) != 0 && holds_relocated_only(r)) {
      continue;
    }
    // Extents of 4,096 and 100 bytes become one entry of size 4,196 whose extent_size stays 4,096.
    // The names are compared as stored, version included, and an extent without the flag is the
    // last to be joined.
    if (joining && r.name == joining_name) {
      entries.back().size += r.size;
      joining = (r.flags & iso_flag_multi_extent) != 0;
      continue;
    }
    joining = false;
    if ((r.flags & iso_flag_associated) != 0) continue;
    const std::string name = iso_dos_name(r.name, names_as_stored_);
    const bool dot = name == "." || name == "..";
    if (name.empty() || (dot && is_root)) continue;
    // A file stored as "..;1" comes out of iso_dos_name as "." when versions are dropped; the
    // directory flag tells it from the real record.
    if (dot && (r.flags & iso_flag_directory) == 0) continue;
    iso_entry entry;
    entry.name = name;
    entry.long_name = dot ? std::string() : std::move(raw.rock_ridge);
    entry.flags = r.flags;
    entry.extent = r.extent;
    entry.extent_size = r.size;
    entry.size = r.size;
    entry.time = r.time;
    if ((r.flags & iso_flag_multi_extent) != 0 && (r.flags & iso_flag_directory) == 0) {
      joining = true;
      joining_name = r.name;
    }
    entries.push_back(std::move(entry));
  }
  // A Joliet extent of 0 means that no Joliet directory goes with this one.
  if (directory.joliet_extent != 0) add_joliet_names(directory, entries);
  return entries;
}

std::optional<std::uint32_t> iso_volume::relocated_size(std::uint32_t extent) const {
  sector_buffer sector{};
  std::size_t length = 0;
  if (!sectors_.read(extent, sector)) return std::nullopt;
  const std::optional<iso_record> dot = decode_iso_record(sector, length);
  // A directory's "." record points at itself, so a different extent means that no folder starts
  // at this sector.
  if (!dot || dot->extent != extent || (dot->flags & iso_flag_directory) == 0) return std::nullopt;
  return dot->size;
}

bool iso_volume::holds_relocated_only(const iso_record& folder) const {
  // The name is tested first, as the rest reads the whole folder; its DOS form makes the test
  // blind to case.
  if (!rock_ridge_skip_ || iso_dos_name(folder.name) != "RR_MOVED") return false;
  bool any = false;
  for (const raw_record& raw : read_records(folder.extent, folder.size, true)) {
    const std::string& name = raw.record.name;
    if (name.size() == 1 && static_cast<unsigned char>(name[0]) <= 1) continue;
    if (!raw.relocated) return false;
    any = true;
  }
  // An empty folder stays listed, since nothing in it was relocated.
  return any;
}

// Joliet has a directory tree of its own, so the names are gathered from there, unusable ones left
// out, and handed with the entries to pair_joliet_names.
void iso_volume::add_joliet_names(const iso_directory& directory,
                                  std::vector<iso_entry>& entries) const {
  std::vector<joliet_record> records;
  for (const raw_record& raw :
       read_records(directory.joliet_extent, directory.joliet_size, false)) {
    const iso_record& r = raw.record;
    if (r.name.size() == 1 && static_cast<unsigned char>(r.name[0]) <= 1) continue;
    if ((r.flags & iso_flag_associated) != 0) continue;
    std::string name = joliet_name(r.name);
    if (!acceptable_long_name(name)) continue;
    // The further extents of a multi-extent file carry the same name again.
    if (!records.empty() && !records.back().directory && records.back().name == name) continue;
    records.push_back({std::move(name), r.extent, r.size, (r.flags & iso_flag_directory) != 0});
  }
  pair_joliet_names(records, entries);
}

std::optional<iso_directory> iso_volume::enter(const iso_directory& parent,
                                               const iso_entry& entry) {
  // An empty path would leave path.back() below without an element.
  if ((entry.flags & iso_flag_directory) == 0 || parent.path.empty()) return std::nullopt;
  if (entry.name == "." || entry.name == "..") return std::nullopt;  // paths hold neither
  const auto& path = parent.path;
  // A folder whose extent is already on the path would contain itself, and a walk down it would
  // not end.
  if (entry.extent >= sectors_.count() ||
      std::find(path.begin(), path.end(), entry.extent) != path.end()) {
    return std::nullopt;
  }
  // A way is the parent's extent and the name used there. If the folders at 30 and 40 both list a
  // folder at 50 and it is first entered from 30, entering it from 30 by that name works again,
  // while 40 is refused.
  const std::pair<std::uint32_t, std::string> way{path.back(), entry.name};
  if (const auto known = entered_by_.find(entry.extent); known != entered_by_.end()) {
    if (known->second != way) return std::nullopt;
  } else {
    if (entered_by_.size() >= max_entered) return std::nullopt;
    entered_by_.emplace(entry.extent, way);
  }
  iso_directory child{entry.extent, entry.extent_size, entry.joliet_extent, entry.joliet_size,
                      path};
  child.path.push_back(entry.extent);
  return child;
}

}  // namespace vux
