#pragma once

#include <cstdint>
#include <string_view>

namespace vux {

/// The last component of a find first path, matched as DOS's own search matches it: the base
/// and the extension are fields of 8 and 3, "?" takes any character or none, "*" fills the
/// rest of its field with "?". So "*.*" takes every name, "*" only names without an
/// extension, "README.TXT" just that name; an empty pattern takes nothing.
class name_pattern {
 public:
  explicit name_pattern(std::string_view pattern);

  /// REQUIRES: `name` is an 8.3 name in upper case, or "." or "..".
  bool matches(std::string_view name) const;

 private:
  char fields_[11];
  bool empty_;
  bool takes_all_;
};

/// True when an entry of attribute `attr` comes in a search with `mask`: hidden, system,
/// directory and volume-label entries only when their bits are in the mask.
bool mask_admits(std::uint8_t mask, std::uint8_t attr);

}  // namespace vux
