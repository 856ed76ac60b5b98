#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video_bios.h"

namespace vux {

/// A rectangle of the screen, rows top..bottom and columns left..right, all included.
struct screen_window {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  friend bool operator==(const screen_window&, const screen_window&) = default;
};

/// What one byte of standard output did on the screen.
struct teletype_step {
  bool wrapped = false;  // the row was full: the cursor went to the start of the next one first
  bool drawn = false;    // a character landed in `cell`
  screen_cell cell;
};

/// The text screen as the terminal shows it: rows of character and attribute cells, blank in
/// 07h to begin with, and a cursor. Its columns are 80, or the terminal's width when that is
/// more; standard output wraps at the terminal's own width, as the terminal does, so that
/// both agree on where the cursor is.
class screen_model {
 public:
  /// REQUIRES: rows >= 1, terminal_columns >= 1.
  screen_model(int rows, int terminal_columns);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int wrap_width() const { return wrap_width_; }

  /// REQUIRES: the cell is on the screen.
  const screen_cell& cell(int row, int column) const;

  /// The cursor as last set or moved; a place off the screen is kept as it was set.
  cursor_position cursor() const { return cursor_; }
  bool on_screen(int row, int column) const;

  /// True after a character filled the last column: the next one starts a new row, while a
  /// newline or a carriage return just ends this one.
  bool wrap_pending() const { return wrap_pending_; }

  void set_cursor(int row, int column);

  /// The part of the window that is on the screen, or nothing. A window reaching column 79
  /// reaches the right edge of a wider terminal too, so that clears and scrolls leave nothing
  /// behind there.
  std::optional<screen_window> clip_window(int top, int left, int bottom, int right) const;

  /// Moves the window's contents up (or down) by `lines`; the lines brought in are blank in
  /// `attribute`. 0 lines, or as many as the window has, blanks it all.
  /// REQUIRES: `window` came from clip_window.
  void scroll(const screen_window& window, bool down, int lines, std::uint8_t attribute);

  /// Writes a character in `attribute` at the cursor, which stays; nothing off the screen.
  void put(std::uint8_t character, std::uint8_t attribute);

  /// One byte of standard output: newline goes to the start of the next row, scrolling the
  /// screen up at the bottom row (the new row blank in 07h); carriage return to the start of
  /// the row; any other byte is drawn in the attribute of its cell and the cursor moves on.
  teletype_step teletype(std::uint8_t byte);

  /// A byte of host text drawn as its glyph, as teletype draws one; a newline or a carriage
  /// return is drawn too.
  teletype_step teletype_glyph(std::uint8_t byte);

  /// A character of host text drawn as the UTF-8 `text` itself over `width` columns (1 or 2)
  /// in the attribute of its first cell, the cursor moving on as for a byte; a wide one that
  /// the row has no room for goes to the next row. Nothing, and nothing drawn, when the
  /// screen can keep no more texts.
  std::optional<teletype_step> teletype_host(std::string_view text, int width);

  /// The UTF-8 text of a cell that holds host text; empty for any other cell.
  std::string_view host_text(const screen_cell& cell) const;
  /// The columns the host character of a cell takes: 2 for a wide one, 1 for any other cell.
  int host_width(const screen_cell& cell) const;

  /// True when the cursor stands at the start of a row that holds nothing but blanks: a clean
  /// line for whatever is written next.
  bool at_start_of_blank_row() const;

  /// True when row `row` holds nothing but blanks; a row off the screen holds nothing.
  bool row_is_blank(int row) const;

 private:
  struct host_character {
    std::string text;
    int width = 1;
  };

  std::size_t index(int row, int column) const;
  screen_cell& at(int row, int column);
  void keep_cursor_on_screen();
  void line_feed();
  // Before the cell is written: the other half of a wide character there goes blank, as on
  // a terminal.
  void release(int row, int column);
  // Goes to the next row when the row is full, or has no room for `width` columns.
  bool wrap_for(int width);
  void advance(int width);

  int rows_;
  int columns_;
  int wrap_width_;
  std::vector<screen_cell> cells_;
  int first_row_ = 0;  // where row 0 is kept in cells_: a whole-screen scroll moves it
  cursor_position cursor_;
  bool wrap_pending_ = false;
  std::vector<host_character> host_texts_;  // number n + 1 at n
  std::map<std::string, std::uint16_t, std::less<>> host_numbers_;
};

}  // namespace vux
