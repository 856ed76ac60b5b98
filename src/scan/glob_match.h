#pragma once

#include <string_view>

namespace vux {

/// True when the long name `name` matches `pattern` by the usual wildcard rules: "*" any run
/// of characters, an empty one too, the dot included; "?" exactly one character (a whole
/// UTF-8 character where the name holds one); every other character itself, a-z in either
/// case, bytes above 127 as they are. An empty pattern matches no name.
bool glob_match(std::string_view name, std::string_view pattern);

}  // namespace vux
