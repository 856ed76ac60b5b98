#include "disk/fat/fat_long_name.h"

#include "disk/source/byte_order.h"
#include "platform/name_chars.h"
#include "platform/utf8.h"

namespace vux {
namespace {

constexpr std::uint8_t last_mark = 0x40;
constexpr std::size_t units_per_slot = 13;
// Where a slot keeps its 13 UTF-16 units: 5, 6 and 2 of them.
constexpr std::array<std::size_t, units_per_slot> unit_offsets = {1,  3,  5,  7,  9,  14, 16,
                                                                  18, 20, 22, 24, 28, 30};

std::uint8_t short_name_checksum(std::span<const std::uint8_t, 32> slot) {
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < 11; ++i) {
    sum = static_cast<std::uint8_t>(((sum & 1) << 7) + (sum >> 1) + slot[i]);
  }
  return sum;
}

}  // namespace

bool is_long_name_slot(std::span<const std::uint8_t, 32> slot) {
  return (slot[11] & 0x3F) == 0x0F && slot[0] != 0x00 && slot[0] != 0xE5;
}

void fat_long_name::add(std::span<const std::uint8_t, 32> slot) {
  const int order = slot[0] & 0x1F;
  // The type byte and the first-cluster field are 0 in every long-name slot.
  const bool sound = slot[12] == 0 && slot[26] == 0 && slot[27] == 0 && order >= 1 && order <= 20;
  if (!sound) {
    reset();
    return;
  }
  if ((slot[0] & last_mark) != 0) {
    slots_ = order;
    checksum_ = slot[13];
  } else if (order != next_order_ || slot[13] != checksum_) {
    reset();
    return;
  }
  const std::size_t base = static_cast<std::size_t>(order - 1) * units_per_slot;
  for (std::size_t i = 0; i < units_per_slot; ++i) {
    const std::size_t at = unit_offsets[i];
    units_[base + i] = read_le16(slot, at);
  }
  next_order_ = order - 1;
}

std::string fat_long_name::take(std::span<const std::uint8_t, 32> slot) {
  // Order 1 is the last slot to come: next_order_ is then 0 with a sequence gathered.
  const bool whole = next_order_ == 0 && slots_ > 0 && short_name_checksum(slot) == checksum_;
  const std::size_t count = static_cast<std::size_t>(slots_) * units_per_slot;
  slots_ = 0;
  next_order_ = 0;
  if (!whole) return {};
  std::size_t length = 0;
  while (length < count && units_[length] != 0) ++length;
  // The NUL falls in the last slot, and only padding follows it.
  if (length == 0 || length > 255 || count - length > units_per_slot) return {};
  for (std::size_t i = length + 1; i < count; ++i) {
    if (units_[i] != 0xFFFF) return {};
  }
  // Beyond what no long name holds, a VFAT name holds no control character.
  const auto refused = [](std::uint32_t c) { return c < 0x20 || refused_in_long_name(c); };
  return utf8_of_utf16(std::span(units_).first(length), refused).value_or(std::string());
}

}  // namespace vux
