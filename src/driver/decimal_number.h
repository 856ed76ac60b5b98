#pragma once

#include <string_view>

namespace vux {

/// Reads a decimal number as the C library's atoi does: leading blanks and tabs skipped, one
/// optional sign, digits up to the first other character; no digits give 0. A number beyond
/// the range of a 32-bit int is held at its nearest end rather than wrapped.
int read_decimal(std::string_view text);

}  // namespace vux
