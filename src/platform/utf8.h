#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vux {

/// Appends the UTF-8 form of `c`. REQUIRES: `c` is a Unicode scalar value (no surrogate,
/// at most 10FFFFh).
inline void append_utf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

/// The UTF-8 form of the UTF-16 text `units`. Nothing when it holds a surrogate that is not
/// one of a pair, or a character that `refused` refuses (it is asked of each, as a code point).
template <class Refused>
std::optional<std::string> utf8_of_utf16(std::span<const std::uint16_t> units, Refused refused) {
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) {
        return std::nullopt;
      }
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00u);
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return std::nullopt;
    }
    if (refused(c)) return std::nullopt;
    append_utf8(out, c);
  }
  return out;
}

}  // namespace vux
