#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vux {

inline constexpr std::size_t iso_sector_bytes = 2048;

// File flags of a directory record.
inline constexpr std::uint8_t iso_flag_hidden = 0x01;
inline constexpr std::uint8_t iso_flag_directory = 0x02;
inline constexpr std::uint8_t iso_flag_associated = 0x04;
inline constexpr std::uint8_t iso_flag_multi_extent = 0x80;

/// One directory record, decoded and checked.
struct iso_record {
  std::uint32_t extent = 0;  // the first sector of its data
  std::uint32_t size = 0;    // of this extent alone
  std::uint8_t flags = 0;
  std::int64_t time = 0;  // the recording time in UTC (seconds since 1970), 0 when unset
  std::string name;       // as stored: "\0" for ".", "\1" for "..", ";1" kept
  std::span<const std::uint8_t> system_use;  // what follows the name; Rock Ridge lives here
};

/// The record at the start of `bytes` (what is left of its sector): its length through
/// `length`. Nothing for a record that is damaged or runs past `bytes`; `length` 0 then,
/// and also for the zero byte that pads the rest of a sector.
std::optional<iso_record> decode_iso_record(std::span<const std::uint8_t> bytes,
                                            std::size_t& length);

/// The UTC time of a 7-byte recording date (years since 1900, month, day, hours, minutes,
/// seconds, offset from UTC in quarter hours); 0 for a date that is not a valid one. An
/// offset outside -48..+56, which no time zone uses, is taken as 0.
std::int64_t iso_record_time(std::span<const std::uint8_t, 7> date);

/// The name DOS sees of a stored file name: the ";1" version and a trailing dot dropped,
/// upper-cased (a-z only); or, `as_stored` (an ISO 9660:1999 tree, whose names carry no
/// version), the name as it is. "." and ".." for the two first records.
std::string iso_dos_name(const std::string& stored, bool as_stored = false);

/// A Joliet name (UCS-2, big-endian) as UTF-8 with its version dropped; empty when it holds
/// an unpaired surrogate, a NUL, a "/" or a "\".
std::string joliet_name(const std::string& stored);

/// The Rock Ridge name in a system use area (NM entries, joined), after `skip` bytes; empty
/// when it has none; and its CL and RE entries. Continuation areas are not followed here:
/// `continuation` gives where one lies (sector, offset, length), for the caller to read and hand
/// back in.
struct su_continuation {
  std::uint32_t sector = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};
struct rock_ridge_name {
  std::string name;
  bool complete = false;  // an NM entry ended without asking for more
  bool dot = false;       // the entry names "." or ".."
  // A folder moved away from a tree deeper than eight levels: its placeholder's CL entry
  // says where the folder lies, and the moved copy is marked RE.
  std::optional<std::uint32_t> child_link;
  bool relocated = false;
};
void read_rock_ridge_name(std::span<const std::uint8_t> area, rock_ridge_name& name,
                          std::optional<su_continuation>& continuation);

}  // namespace vux
