#include "listing/entry_format.h"

#include <cstdio>
#include <string_view>

namespace vux {
namespace {

constexpr std::size_t name_field_width = 13;

std::uint64_t divide_rounding_up(std::uint64_t dividend, std::uint64_t divisor) {
  return dividend / divisor + (dividend % divisor != 0 ? 1 : 0);
}

std::string padded(std::string_view text, std::size_t width) {
  std::string field(text);
  if (field.size() < width) field.append(width - field.size(), ' ');
  return field;
}

// 8.3 names get their extension in columns 9-11; anything else (a directory, a name
// without a dot, or one whose parts do not fit 8 and 3) is shown whole, which 13 columns
// always hold.
std::string name_field(const file_entry& entry) {
  const std::string_view name = entry.name_view();
  const std::size_t dot = name.find('.');
  const bool split = (entry.attribute & attr_directory) == 0 && dot != std::string_view::npos &&
                     dot <= 8 && name.size() - dot - 1 <= 3;
  if (!split) return padded(name, name_field_width);
  return padded(name.substr(0, dot), 9) + padded(name.substr(dot + 1), 4);
}

// Sizes that outgrow the field are shown in 1024-based units, rounded up.
std::string size_field(std::uint64_t size) {
  char text[32];
  constexpr std::uint64_t field_limit = 9'999'999;
  if (size <= field_limit) {
    std::snprintf(text, sizeof text, "%7llu", static_cast<unsigned long long>(size));
    return text;
  }
  constexpr std::uint64_t unit_limit = 999'999;
  std::uint64_t unit = 1024;
  for (const char letter : {'K', 'M', 'G', 'T'}) {
    const std::uint64_t units = divide_rounding_up(size, unit);
    if (units <= unit_limit) {
      std::snprintf(text, sizeof text, "%6llu%c", static_cast<unsigned long long>(units), letter);
      return text;
    }
    unit *= 1024;
  }
  // 2^63 bytes are 8192P, so petabytes hold any size.
  const std::uint64_t units = divide_rounding_up(size, unit);
  std::snprintf(text, sizeof text, "%6lluP", static_cast<unsigned long long>(units));
  return text;
}

}  // namespace

std::string format_entry(const file_entry& entry, listing_totals& totals,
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

  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "  %02d/%02d/%02d  %02d:%02d%c", month, day, year, hours,
                minutes, half);

  std::string text = name_field(entry);
  text += directory ? "  <DIR>" : size_field(size);
  text += stamp;
  if (!directory) {
    totals.total_bytes += size;
    totals.total_clusters += size_to_clusters(size, cluster_bytes);
  }
  return text;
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
