#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/video_bios.h"

namespace vux {

/// The SGR sequence that draws PC attribute `attribute`: 07h in the terminal's own colours,
/// 70h in reverse video, any other as its 16-colour foreground and background (a set top bit
/// is a bright background, not blinking).
std::string colour_code(std::uint8_t attribute);

/// The sequence that moves the cursor to `row`, `column` (from 0).
std::string cursor_move_code(int row, int column);

inline constexpr std::string_view cursor_report_request = "\x1b[6n";

/// What puts the display back on every way out: default colours, the whole screen as the
/// scrolling region (the cursor kept where it is), the cursor shown.
inline constexpr std::string_view display_reset_code = "\033[0m\0337\033[r\0338\033[?25h";

struct cursor_report {
  cursor_position position;  // from 0
  std::size_t start = 0;     // where the report begins in the bytes searched
  std::size_t length = 0;
};

/// Finds the first complete cursor position report ("ESC [ row ; column R") in `bytes`.
std::optional<cursor_report> find_cursor_report(std::string_view bytes);

}  // namespace vux
