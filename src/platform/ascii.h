#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace vux {

// Case folding as DOS does it: the letters a to z are A to Z, and every other byte stays. Every
// drive matches names this way, and VUX's own names are upper-cased by it.

constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

inline void upper_case_ascii(std::string& text) {
  for (char& c : text) c = ascii_upper(c);
}

inline std::string upper_cased(std::string_view text) {
  std::string upper(text);
  upper_case_ascii(upper);
  return upper;
}

/// True when `a` and `b` are the same text when a-z count as A-Z.
inline bool same_folded(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ascii_upper(x) == ascii_upper(y); });
}

/// Orders `a` and `b` as their folded forms are ordered byte by byte: below 0, 0 or above 0.
inline int compare_folded(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(ascii_upper(a[i]));
    const auto y = static_cast<unsigned char>(ascii_upper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace vux
