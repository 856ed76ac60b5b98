/*
 * Builds the colour and cursor sequences for the terminal and picks its cursor reports out of the
 * bytes that come back. Rows and columns count from 0 in the program and from 1 in the sequences,
 * so one is added when building and taken off when parsing.
 */
#include "platform/terminal/terminal_codes.h"

namespace vux {
namespace {

// PC colour numbers run blue-green-cyan-red, ANSI ones red-green-yellow-blue.
constexpr int ansi_of_pc_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Reads a decimal number at `at`, moving past it; nullopt when there is none or it is absurd.
std::optional<int> read_number(std::string_view bytes, std::size_t& at) {
  const std::size_t begin = at;
  long value = 0;
  while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
    value = value * 10 + (bytes[at] - '0');
    // Checked at every digit, so value cannot overflow however long the number is.
    if (value > 100000) return std::nullopt;
    ++at;
  }
  if (at == begin) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::string colour_code(std::uint8_t attribute) {
  if (attribute == 0x07) return "\x1b[0m";
  if (attribute == 0x70) return "\x1b[0;7m";
  const int foreground = attribute & 0x0F;
  const int background = attribute >> 4;
  // Bit 3 selects the bright range: 1Eh has foreground 14, giving 90 + 3 = 93, and background 1,
  // giving 40 + 4 = 44.
  const int fg_code = (foreground & 8 ? 90 : 30) + ansi_of_pc_colour[foreground & 7];
  const int bg_code = (background & 8 ? 100 : 40) + ansi_of_pc_colour[background & 7];
  return "\x1b[0;" + std::to_string(fg_code) + ";" + std::to_string(bg_code) + "m";
}

std::string cursor_move_code(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

std::optional<cursor_report> find_cursor_report(std::string_view bytes) {
  for (std::size_t start = bytes.find("\x1b["); start != std::string_view::npos;
       start = bytes.find("\x1b[", start + 1)) {
    std::size_t at = start + 2;
    const auto row = read_number(bytes, at);
    // Anything else that begins with ESC [, such as an arrow key, just moves the search on to the
    // next one.
    if (!row || at >= bytes.size() || bytes[at] != ';') continue;
    ++at;
    const auto column = read_number(bytes, at);
    if (!column || at >= bytes.size() || bytes[at] != 'R') continue;
    if (*row < 1 || *column < 1) continue;
    return cursor_report{{*row - 1, *column - 1}, start, at + 1 - start};
  }
  return std::nullopt;
}

}  // namespace vux
