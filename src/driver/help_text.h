#pragma once

#include <array>

#include "platform/console.h"

namespace vux {

inline constexpr int help_line_count = 67;

/// The help text, one line an entry, none over 79 characters; a blank line is one space.
extern const std::array<const char*, help_line_count> help_lines;

/// Writes the help to standard output, pausing after every (page_lines - 1)-th line counted
/// from the start; Esc at a pause ends it. REQUIRES: page_lines >= 10.
void print_help(console& con, int page_lines);

}  // namespace vux
