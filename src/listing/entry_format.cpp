#include "listing/entry_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace vux {
namespace {

constexpr std::size_t name_field_width = 13;
constexpr std::size_t size_field_width = 7;

std::uint64_t divide_rounding_up(std::uint64_t dividend, std::uint64_t divisor) {
  return dividend / divisor + (dividend % divisor != 0 ? 1 : 0);
}

// Writes `text` at `out`, blank-padded to `width`, and returns the end of the field.
char* put_padded(char* out, std::string_view text, std::size_t width) {
  const std::size_t length = std::min(text.size(), width);
  std::memcpy(out, text.data(), length);
  std::memset(out + length, ' ', width - length);
  return out + width;
}

// Writes `value` right-justified in `width` columns. REQUIRES: it fits.
char* put_number(char* out, std::uint64_t value, std::size_t width) {
  char* at = out + width;
  do {
    *--at = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  std::memset(out, ' ', static_cast<std::size_t>(at - out));
  return out + width;
}

char* put_two_digits(char* out, int value) {
  out[0] = static_cast<char>('0' + value / 10 % 10);
  out[1] = static_cast<char>('0' + value % 10);
  return out + 2;
}

// 8.3 names get their extension in columns 9-11; anything else (a directory, a name
// without a dot, or one whose parts do not fit 8 and 3) is shown whole, which 13 columns
// always hold.
char* put_name(char* out, const file_entry& entry) {
  const std::string_view name = entry.name_view();
  const std::size_t dot = name.find('.');
  const bool split = (entry.attribute & attr_directory) == 0 && dot != std::string_view::npos &&
                     dot <= 8 && name.size() - dot - 1 <= 3;
  if (!split) return put_padded(out, name, name_field_width);
  out = put_padded(out, name.substr(0, dot), 9);
  return put_padded(out, name.substr(dot + 1), 4);
}

// Sizes that outgrow the field are shown in 1024-based units, rounded up.
char* put_size(char* out, std::uint64_t size) {
  constexpr std::uint64_t field_limit = 9'999'999;
  if (size <= field_limit) return put_number(out, size, size_field_width);
  constexpr std::uint64_t unit_limit = 999'999;
  std::uint64_t unit = 1024;
  for (const char letter : {'K', 'M', 'G', 'T'}) {
    const std::uint64_t units = divide_rounding_up(size, unit);
    if (units <= unit_limit) {
      out = put_number(out, units, size_field_width - 1);
      *out = letter;
      return out + 1;
    }
    unit *= 1024;
  }
  // 2^63 bytes are 8192P, so petabytes hold any size.
  out = put_number(out, divide_rounding_up(size, unit), size_field_width - 1);
  *out = 'P';
  return out + 1;
}

}  // namespace

entry_text format_entry(const file_entry& entry, listing_totals& totals,
                        std::uint64_t cluster_bytes) {
  const bool directory = (entry.attribute & attr_directory) != 0;
  // Neither kind of drive delivers a negative size; taking one as empty keeps the text at
  // its width and the totals from wrapping.
  const std::uint64_t size = entry.size > 0 ? static_cast<std::uint64_t>(entry.size) : 0;

  int hours = entry.time >> 11;
  const int minutes = (entry.time >> 5) & 0x3f;
  const char half = hours < 12 ? 'a' : 'p';
  if (hours == 0) hours = 12;
  if (hours > 12) hours -= 12;
  // Two digits, as the clocks of the day did after 1999.
  const int year = ((entry.date >> 9) + 80) % 100;
  const int month = (entry.date >> 5) & 0x0f;
  const int day = entry.date & 0x1f;

  entry_text result;
  char* out = put_name(result.text, entry);
  out = directory ? put_padded(out, "  <DIR>", size_field_width) : put_size(out, size);
  // "  mm/dd/yy  hh:mmx"
  out = put_padded(out, "", 2);
  out = put_two_digits(out, month);
  *out++ = '/';
  out = put_two_digits(out, day);
  *out++ = '/';
  out = put_two_digits(out, year);
  out = put_padded(out, "", 2);
  out = put_two_digits(out, hours);
  *out++ = ':';
  out = put_two_digits(out, minutes);
  *out = half;

  if (!directory) {
    totals.total_bytes += size;
    totals.total_clusters += size_to_clusters(size, cluster_bytes);
  }
  return result;
}

std::uint64_t size_to_clusters(std::uint64_t size, std::uint64_t cluster_bytes) {
  if (cluster_bytes == 0) return 0;
  return divide_rounding_up(size, cluster_bytes);
}

std::string format_kb(const listing_totals& totals, std::uint64_t cluster_bytes) {
  const std::uint64_t occupied = totals.total_clusters * cluster_bytes;
  char text[32];
  std::snprintf(text, sizeof text, "%llu.%llu", static_cast<unsigned long long>(occupied / 1024),
                static_cast<unsigned long long>(occupied % 1024 * 10 / 1024));
  return text;
}

std::uint64_t free_bytes(const disk_figures& disk) {
  return disk.space.free_clusters * disk.cluster_bytes;
}

}  // namespace vux
