#pragma once

#include <string>

namespace vux {

/// Upper-cases the letters a to z only, as DOS does; every other byte stays.
constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

inline void upper_case_ascii(std::string& text) {
  for (char& c : text) c = ascii_upper(c);
}

}  // namespace vux
