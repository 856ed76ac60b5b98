#include "scan/glob_match.h"

#include "platform/ascii.h"
#include "platform/host_text.h"

namespace vux {

bool glob_match(std::string_view name, std::string_view pattern) {
  std::size_t n = 0;
  std::size_t p = 0;
  // Where to go on from when what follows the last "*" fails: the pattern after the "*", and
  // the name from one character further than last time.
  std::size_t star = std::string_view::npos;
  std::size_t star_name = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = ++p;
      star_name = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      n += character_bytes(name.substr(n));
      ++p;
    } else if (p < pattern.size() && ascii_upper(pattern[p]) == ascii_upper(name[n])) {
      ++n;
      ++p;
    } else if (star != std::string_view::npos) {
      star_name += character_bytes(name.substr(star_name));
      n = star_name;
      p = star;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size() && !name.empty();
}

}  // namespace vux
