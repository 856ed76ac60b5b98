#pragma once

#include <array>

#include "platform/console.h"

namespace vux {

inline constexpr int help_line_count = 67;

/// The help text, one line an entry, none over 79 characters; a blank line is one space.
extern const std::array<const char*, help_line_count> help_lines;

inline constexpr int linux_help_line_count = 28;

/// What --help adds after the help text: what VUX does beyond it on Linux, in its columns.
extern const std::array<const char*, linux_help_line_count> linux_help_lines;

/// Writes the help to standard output, and with `on_linux` the lines on Linux after it,
/// pausing after every (page_lines - 1)-th line counted from the start; Esc at a pause ends
/// it. REQUIRES: page_lines >= 10.
void print_help(console& con, int page_lines, bool on_linux = false);

}  // namespace vux
