/*
 * Turns raw directory slots into entries, singly or as a walk over a whole directory. The cursor
 * takes slots from a chunk in memory and loads another when that is used up; long-name slots are
 * gathered on the way and handed to the short entry that follows them. Once the walk has ended,
 * for whatever reason, it stays ended and further calls give nothing.
 */
#include "disk/fat/fat_directory.h"

#include <string>

#include "disk/source/byte_order.h"
#include "platform/name_chars.h"

namespace vux {
namespace {

constexpr std::uint8_t deleted_mark = 0xE5;
constexpr std::uint8_t kanji_e5_mark = 0x05;  // a stored first byte that stands for 0xE5
constexpr std::uint8_t long_name_attr = 0x0F;
// Leaves out the two reserved top bits: 0xCF still counts as a long-name slot, while 0x2F, with
// the archive bit set, does not.
constexpr std::uint8_t long_name_mask = 0x3F;
constexpr std::size_t slot_bytes = 32;
// The format's own limit for one directory; it also bounds what a walk keeps.
constexpr std::uint32_t max_slots = 65536;

std::string_view trim_spaces(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

fat_slot decode_fat_slot(std::span<const std::uint8_t, 32> slot, fat_kind kind, fat_entry& out) {
  if (slot[0] == 0x00) return fat_slot::end;
  if (slot[0] == deleted_mark || (slot[11] & long_name_mask) == long_name_attr) {
    return fat_slot::passed_over;
  }
  char stored[11];
  for (std::size_t i = 0; i < 11; ++i) stored[i] = static_cast<char>(slot[i]);
  // This comes after the deleted test, which looks at the raw byte; the other way round, a live
  // name starting with 0xE5 would be taken for a deleted one.
  if (slot[0] == kanji_e5_mark) stored[0] = static_cast<char>(deleted_mark);
  // Only trailing spaces go, so "A B     C D" becomes "A B.C D".
  const std::string_view base = trim_spaces({stored, 8});
  const std::string_view extension = trim_spaces({stored + 8, 3});
  std::string name(base);
  if (!extension.empty()) name.append(".").append(extension);
  mend_stored_short_name(name);

  // `out` is left untouched for the other two results.
  out = fat_entry{};
  set_entry_name(out.entry, name);
  out.entry.attribute = slot[11];
  out.entry.time = read_le16(slot, 22);
  out.entry.date = read_le16(slot, 24);
  out.entry.size = read_le32(slot, 28);
  out.first_cluster = read_le16(slot, 26);
  // Before FAT32 the high half of the cluster number held other things.
  if (kind == fat_kind::fat32) out.first_cluster |= std::uint32_t{read_le16(slot, 20)} << 16;
  return fat_slot::entry;
}

fat_directory_cursor::fat_directory_cursor(const byte_source& image, const fat_geometry& geometry,
                                           fat_table& table, const fat_directory& directory)
    : image_(image),
      geometry_(geometry),
      table_(table),
      fixed_root_(geometry.kind != fat_kind::fat32 && directory.is_root()) {
  if (fixed_root_) {
    root_slots_left_ = geometry.root_entries;
  } else if (!directory.clusters.empty() && geometry.is_cluster(directory.clusters.back())) {
    cluster_ = directory.clusters.back();
  } else {
    ended_ = true;
  }
}

bool fat_directory_cursor::load_next_chunk() {
  if (fixed_root_) {
    if (started_) ++root_sector_;
    started_ = true;
    if (root_slots_left_ == 0) return false;
    const std::uint32_t slots = geometry_.bytes_per_sector / slot_bytes;
    // The last root sector may be used only in part: with 20 root entries and 16 slots a sector,
    // the chunks hold 16 and then 4.
    chunk_.resize(std::min(slots, root_slots_left_) * slot_bytes);
    root_slots_left_ -= static_cast<std::uint32_t>(chunk_.size() / slot_bytes);
    return image_.read(
        geometry_.root_offset + std::uint64_t{root_sector_} * geometry_.bytes_per_sector, chunk_);
  }
  // The first call reads the starting cluster itself; only later calls follow the chain.
  if (started_) {
    const auto next = table_.next_cluster(cluster_);
    if (!next) return false;
    cluster_ = *next;
  }
  started_ = true;
  // A chain 5, 9, 5 gives clusters 5 and 9 once and stops before 5 is read again.
  if (!visited_.insert(cluster_).second) return false;
  chunk_.resize(geometry_.cluster_bytes());
  return image_.read(geometry_.cluster_offset(cluster_), chunk_);
}

std::optional<fat_entry> fat_directory_cursor::next() {
  while (!ended_) {
    if (slot_ * slot_bytes >= chunk_.size()) {
      slot_ = 0;
      if (!load_next_chunk()) {
        ended_ = true;
        break;
      }
    }
    if (slots_read_ == max_slots) {
      ended_ = true;
      break;
    }
    ++slots_read_;
    const std::span<const std::uint8_t> bytes(chunk_);
    const auto slot = bytes.subspan(slot_ * slot_bytes).first<slot_bytes>();
    ++slot_;
    if (is_long_name_slot(slot)) {
      long_name_.add(slot);
      continue;
    }
    fat_entry found;
    switch (decode_fat_slot(slot, geometry_.kind, found)) {
      // This break only leaves the switch; the loop condition then ends the walk.
      case fat_slot::end: ended_ = true; break;
      case fat_slot::passed_over: long_name_.reset(); break;
      case fat_slot::entry: {
        std::string long_name = long_name_.take(slot);
        const std::string_view name = found.entry.name_view();
        // Labels and dot entries keep an empty long name even if long-name slots come before them.
        if ((found.entry.attribute & attr_volume_label) == 0 && name != "." && name != "..") {
          found.long_name = std::move(long_name);
        }
        return found;
      }
    }
  }
  return std::nullopt;
}

}  // namespace vux
