#pragma once

#include <string_view>

namespace vux {

/// True when `name` matches `pattern` under VUX's own wildcard rules: letters match in either
/// case, "?" is exactly one character (the dot included), "*" commits to the first occurrence
/// of the character that follows it, with no backtracking; a "*" whose next character is
/// missing from the rest of the name still matches when the pattern's rest is "." or ".*".
bool wild_match(std::string_view name, std::string_view pattern);

}  // namespace vux
