#include "platform/file_entry.h"

#include <algorithm>

namespace vux {

void set_entry_name(file_entry& entry, std::string_view name) {
  const std::size_t length = std::min(name.size(), sizeof entry.name - 1);
  std::copy_n(name.data(), length, entry.name);
  // Zeros to the end, so that names compare as whole fields.
  std::fill(entry.name + length, entry.name + sizeof entry.name, '\0');
}

std::uint16_t pack_dos_date(int year, int month, int day) {
  return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

std::uint16_t pack_dos_time(int hours, int minutes, int seconds) {
  return static_cast<std::uint16_t>((hours << 11) | (minutes << 5) | (seconds / 2));
}

}  // namespace vux
