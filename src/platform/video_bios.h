#pragma once

#include <cstdint>
#include <optional>

namespace vux {

struct cursor_position {
  int row = 0;
  int column = 0;
  friend bool operator==(const cursor_position&, const cursor_position&) = default;
};

struct screen_cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  // A character of host text drawn as it is rather than `character`'s glyph: its number
  // among the texts the screen keeps (host_cell_tail for the second column of a wide one);
  // 0 for none.
  std::uint16_t host = 0;
  friend bool operator==(const screen_cell&, const screen_cell&) = default;
};

inline constexpr std::uint16_t host_cell_tail = 0xFFFF;

/// The text screen's size: rows, and columns as the video mode reports them.
struct screen_size {
  int rows = 25;
  int columns = 80;
  friend bool operator==(const screen_size&, const screen_size&) = default;
};

/// The video BIOS functions the screen services rest on, on page 0 of a text screen laid out
/// over at least 80 columns. Every call leaves the cursor where it was unless it says
/// otherwise.
class video_bios {
 public:
  virtual ~video_bios() = default;

  virtual cursor_position read_cursor() = 0;
  virtual void set_cursor(int row, int column) = 0;

  /// Scrolls the window rows top..bottom, columns left..right by `lines` (0 blanks it all),
  /// down when `down` is set; the lines brought in are blank in `attribute`.
  virtual void scroll_window(int top, int left, int bottom, int right, bool down, int lines,
                             std::uint8_t attribute) = 0;

  /// Writes `character` in `attribute` at the cursor; control codes are drawn as glyphs.
  virtual void write_char_attr(std::uint8_t character, std::uint8_t attribute) = 0;

  /// The character and attribute at the cursor.
  virtual screen_cell read_char_attr() = 0;

  /// The screen's size now; it follows a change of the terminal's size.
  virtual screen_size read_screen_size() = 0;

  /// Where the cursor is to be left, with a clean line below it, if a signal ends or stops
  /// the run while a key is awaited; nothing: wherever the cursor is then.
  virtual void set_exit_cursor(std::optional<cursor_position> at) = 0;
};

}  // namespace vux
