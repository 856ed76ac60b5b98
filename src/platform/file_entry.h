#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace vux {

// DOS attribute bits.
inline constexpr std::uint8_t attr_read_only = 0x01;
inline constexpr std::uint8_t attr_hidden = 0x02;
inline constexpr std::uint8_t attr_system = 0x04;
inline constexpr std::uint8_t attr_volume_label = 0x08;
inline constexpr std::uint8_t attr_directory = 0x10;
inline constexpr std::uint8_t attr_archive = 0x20;

/// Every attribute bit: a search with this mask delivers every entry.
inline constexpr std::uint8_t attr_mask_every = 0x3F;
/// Every attribute bit but the volume label's.
inline constexpr std::uint8_t attr_mask_all_but_label =
    attr_read_only | attr_hidden | attr_system | attr_directory | attr_archive;

/// One directory entry as find first / find next deliver it. Names are 8.3 names (or "."
/// and ".."), so 12 characters and the terminator always hold them.
struct file_entry {
  std::uint8_t reserved = 0;  // the byte before the attribute in a DOS find record; no meaning
  std::uint8_t attribute = 0;
  std::uint16_t time = 0;  // DOS packed: hours 15-11, minutes 10-5, two-second units 4-0
  std::uint16_t date = 0;  // DOS packed: years since 1980 15-9, month 8-5, day 4-0
  std::int64_t size = 0;   // bytes; 64 bits, since host files outgrow DOS's 32
  char name[13] = {};      // NUL-terminated

  // Bounded, so that a record whose name lost its terminator is not read past.
  std::string_view name_view() const { return {name, strnlen(name, sizeof name)}; }
};

/// Stores `name` in `entry`, cut to the 12 characters an 8.3 name can have, and zeros the
/// rest of the field.
void set_entry_name(file_entry& entry, std::string_view name);

/// Packs a calendar date and a clock time as DOS does. REQUIRES: year 1980-2107.
std::uint16_t pack_dos_date(int year, int month, int day);
std::uint16_t pack_dos_time(int hours, int minutes, int seconds);

}  // namespace vux
