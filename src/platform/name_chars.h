#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vux {

// The characters a name may not hold, for every kind of drive.

namespace name_chars_detail {
inline constexpr std::array<bool, 256> refused_in_short_names = [] {
  std::array<bool, 256> refused{};
  for (std::size_t c = 0; c < refused.size(); ++c) refused[c] = c < 32 || c >= 127;
  for (const char c : std::string_view("\"*+,/:;<=>?[\\]| ."))
    refused[static_cast<unsigned char>(c)] = true;
  return refused;
}();
}  // namespace name_chars_detail

/// True for a byte that DOS refuses in a short name (its base or its extension): the control
/// codes, bytes above 126, the space, the dot and " * + , / : ; < = > ? [ \ ] |.
constexpr bool refused_in_short_name(unsigned char c) {
  return name_chars_detail::refused_in_short_names[c];
}

/// True for a character that no long name may hold, as it would end the name or split it
/// into folders of a path: NUL, "/" and "\".
constexpr bool refused_in_long_name(std::uint32_t c) { return c == 0 || c == '/' || c == '\\'; }

/// Makes a short name read from a disk safe to show and to walk: a backslash, which would
/// split it into folders of a path, and a line break, which would break the row that shows
/// it, become "_". No valid short name holds them.
inline void mend_stored_short_name(std::string& name) {
  for (char& c : name) {
    if (c == '\\' || c == '\n' || c == '\r') c = '_';
  }
}

}  // namespace vux
