#include "scan/wild_match.h"

#include "platform/ascii.h"

namespace vux {
namespace {

// The character at `at`, upper-cased; the terminator at and past the end, as a C string has.
char upper_at(std::string_view text, std::size_t at) {
  return at < text.size() ? ascii_upper(text[at]) : '\0';
}

}  // namespace

bool wild_match(std::string_view name, std::string_view pattern) {
  // The default pattern, tried on every entry: a lone "*" takes any name whole.
  if (pattern == "*") return !name.empty();
  std::size_t n = 0;
  std::size_t p = 0;
  while (p < pattern.size() && n < name.size()) {
    if (pattern[p] == '*') {
      ++p;
      if (upper_at(pattern, p) == '?') {
        for (; upper_at(pattern, p) == '?'; ++p) ++n;
        if (n >= name.size()) return false;
      }
      // Search on from the cursor, the terminator included, for the next pattern character.
      const char wanted = upper_at(pattern, p);
      std::size_t found = n;
      while (found <= name.size() && upper_at(name, found) != wanted) ++found;
      if (found > name.size()) {
        const std::string_view rest = pattern.substr(p);
        return rest == "." || rest == ".*";
      }
      n = found;
    }
    if (upper_at(pattern, p) == '?') {
      ++p;
      ++n;
      continue;
    }
    if (upper_at(name, n) != upper_at(pattern, p)) return false;
    ++p;
    ++n;
  }
  return p >= pattern.size() && n >= name.size();
}

}  // namespace vux
