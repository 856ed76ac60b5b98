/*
 * Turns the raw bytes of ISO 9660 directory records into fields, times and names, checking lengths
 * before the bytes are used. decode_iso_record cuts one record off the front of a sector's
 * remainder and leaves in system_use a view of what follows the name, which read_rock_ridge_name
 * can walk entry by entry. iso_dos_name and joliet_name work on the stored bytes in record.name.
 * Nothing here reads the disk or keeps state, so a continuation area is reported to the caller.
 */
#include "disk/iso/iso_record.h"

#include <ctime>
#include <vector>

#include "disk/source/byte_order.h"
#include "platform/ascii.h"
#include "platform/name_chars.h"
#include "platform/utf8.h"

namespace vux {
namespace {

constexpr std::size_t fixed_part = 33;  // a record's bytes before its name

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as the last months of the year before, which puts a leap day at its
  // year's end. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, and 584388
  // + 135080 - 719468 gives 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::uint32_t unit_at(const std::string& text, std::size_t at) {
  return read_be16({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, at);
}

}  // namespace

std::optional<iso_record> decode_iso_record(std::span<const std::uint8_t> bytes,
                                            std::size_t& length) {
  length = 0;
  if (bytes.empty() || bytes[0] == 0) return std::nullopt;
  const std::size_t size = bytes[0];
  // The smallest record has 34 bytes, a one-byte name included, so the fixed offsets read below,
  // up to 32, lie inside it.
  if (size < fixed_part + 1 || size > bytes.size()) return std::nullopt;
  const std::size_t name_length = bytes[32];
  if (name_length == 0 || fixed_part + name_length > size) return std::nullopt;
  iso_record record;
  record.extent = read_le32(bytes, 2);
  record.size = read_le32(bytes, 10);
  record.time = iso_record_time(bytes.subspan(18).first<7>());
  record.flags = bytes[25];
  record.name.assign(reinterpret_cast<const char*>(bytes.data()) + fixed_part, name_length);
  // A pad byte keeps the system use area at an even offset.
  const std::size_t use_start = fixed_part + name_length + (name_length % 2 == 0 ? 1 : 0);
  // A view into the caller's buffer, not a copy: it goes stale once that buffer is filled again. A
  // 12-byte name ends at 45, so its area starts at 46.
  if (use_start < size) record.system_use = bytes.subspan(use_start, size - use_start);
  length = size;
  return record;
}

std::int64_t iso_record_time(std::span<const std::uint8_t, 7> date) {
  const unsigned month = date[1], day = date[2], hour = date[3], minute = date[4], second = date[5];
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) {
    return 0;
  }
  int quarters = static_cast<std::int8_t>(date[6]);
  // Every offset a time zone uses, Chatham's daylight time (+13:45) and Kiribati's +14:00 too.
  if (quarters < -48 || quarters > 56) quarters = 0;
  const std::int64_t days = days_from_civil(1900 + std::int64_t{date[0]}, month, day);
  return days * 86400 + hour * 3600 + minute * 60 + second - std::int64_t{quarters} * 15 * 60;
}

std::string iso_dos_name(const std::string& stored, bool as_stored) {
  // The length is spelled out because the literal "\0" alone would make an empty string.
  if (stored == std::string(1, '\0')) return ".";
  if (stored == std::string(1, '\1')) return "..";
  if (as_stored) return stored;
  std::string name = stored.substr(0, stored.find(';'));
  if (!name.empty() && name.back() == '.') name.pop_back();
  upper_case_ascii(name);
  return name;
}

std::string joliet_name(const std::string& stored) {
  std::vector<std::uint16_t> units;
  for (std::size_t i = 0; i + 1 < stored.size(); i += 2) {
    const auto unit = static_cast<std::uint16_t>(unit_at(stored, i));
    if (unit == ';') break;  // the version
    units.push_back(unit);
  }
  std::string out = utf8_of_utf16(units, refused_in_long_name).value_or(std::string());
  if (!out.empty() && out.back() == '.') out.pop_back();
  return out;
}

// `name` is added to and not cleared, so that a caller can pass the same one for each continuation
// area and have the NM parts join up.
void read_rock_ridge_name(std::span<const std::uint8_t> area, rock_ridge_name& name,
                          std::optional<su_continuation>& continuation) {
  continuation.reset();
  std::size_t at = 0;
  while (at + 4 <= area.size()) {
    const std::size_t length = area[at + 2];
    // An entry's length counts its own 4-byte header; a zero let through would keep the loop on
    // one spot.
    if (length < 4 || at + length > area.size()) return;
    const auto entry = area.subspan(at, length);
    at += length;
    if (entry[0] == 'S' && entry[1] == 'T') return;
    if (entry[0] == 'C' && entry[1] == 'L' && length >= 12) {
      name.child_link = read_le32(entry, 4);
    } else if (entry[0] == 'R' && entry[1] == 'E') {
      name.relocated = true;
    } else if (entry[0] == 'C' && entry[1] == 'E' && length >= 28) {
      continuation =
          su_continuation{read_le32(entry, 4), read_le32(entry, 12), read_le32(entry, 20)};
    } else if (entry[0] == 'N' && entry[1] == 'M' && length >= 5 && !name.complete) {
      const std::uint8_t flags = entry[4];
      if ((flags & 0x06) != 0) {
        name.dot = true;
        name.complete = true;
        continue;
      }
      // "long" with flag 0x01 and then "name" without it give "longname"; NM entries after that
      // are passed over.
      name.name.append(reinterpret_cast<const char*>(entry.data()) + 5, length - 5);
      if ((flags & 0x01) == 0) name.complete = true;
    }
  }
}

}  // namespace vux
