#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/terminal/screen_model.h"
#include "platform/terminal/screen_text_sink.h"
#include "platform/terminal/terminal_port.h"
#include "platform/video_bios.h"

namespace vux {

/// The video BIOS over a terminal: every call updates the screen model and sends the
/// ECMA-48 sequences that make the terminal show the same; standard output on the screen
/// passes through it too. The terminal is opened, and asked where its cursor is, only when
/// first needed; without one the model alone answers. A terminal larger than 1,000 rows or
/// columns is drawn as if it had 1,000. After a resize or a resume the model starts blank
/// and the cursor is asked for again.
class terminal_video final : public video_bios, public screen_text_sink {
 public:
  /// `before_drawing` runs before new bytes go to the terminal (to send redirected standard
  /// output first).
  explicit terminal_video(terminal_port& port, std::function<void()> before_drawing = {});

  cursor_position read_cursor() override;
  void set_cursor(int row, int column) override;
  void scroll_window(int top, int left, int bottom, int right, bool down, int lines,
                     std::uint8_t attribute) override;
  void write_char_attr(std::uint8_t character, std::uint8_t attribute) override;
  screen_cell read_char_attr() override;
  screen_size read_screen_size() override;
  void set_exit_cursor(std::optional<cursor_position> at) override { exit_cursor_ = at; }

  void write_text(std::string_view text) override;
  void write_host_text(std::string_view text) override;
  void flush() override;
  void start_clean_line() override;
  void key_wait(bool waiting) override;
  void set_glyphs(const code_page_glyphs* glyphs) override { glyphs_ = glyphs; }

  /// What a signal would leave on the terminal now: the cursor moved to the exit cursor, or
  /// where it is, and a line break unless that is the start of a blank row (a line break alone
  /// when the cursor is not known since a resize). Empty while the terminal is unused.
  std::string leave_text() const;

  /// Ends the run on the screen: when the terminal was used and the cursor is not at the start
  /// of a blank row, one newline, so that the shell's prompt starts on a clean line.
  void finish();

  /// True once the terminal could not be written.
  bool output_failed() const { return port_.failed(); }

  /// The model, once the screen has been used; for tests.
  const screen_model* model() const { return model_ ? &*model_ : nullptr; }

 private:
  // Where the terminal's own cursor is, as far as the bytes sent so far tell.
  struct shown_cursor {
    bool known = false;
    int row = 0;
    int column = 0;
    bool at_line_end = false;  // after a character in the last column: the column is unsure
  };

  void start();
  void take_size(terminal_size size);
  void notice_change();
  void know_cursor();
  void send(std::string_view bytes);
  void send_buffered();
  void move_shown_cursor(int row, int column);
  void reach_cursor_row();
  void reach_cursor();
  void set_colour(std::uint8_t attribute);
  void draw_cell(int row, int column);
  // Before a byte or character of standard output: the terminal's cursor to the model's.
  void reach_for_text();
  // Sends what one step of standard output drew, `glyph` being its bytes for the terminal.
  void send_step(const teletype_step& step, std::string_view glyph);
  void draw_row(int row, int left, int right);
  void hardware_scroll(const screen_window& window, bool down, int lines);
  // What a byte of DOS text shows as, in the code page of the names.
  std::string_view glyph_of(std::uint8_t character) const;

  terminal_port& port_;
  std::function<void()> before_drawing_;
  bool started_ = false;
  bool has_terminal_ = false;
  bool cursor_known_ = false;
  int terminal_columns_ = 80;
  std::optional<screen_model> model_;
  std::optional<cursor_position> exit_cursor_;
  std::string out_;
  shown_cursor shown_;
  int shown_attribute_ = -1;                  // -1: unknown
  const code_page_glyphs* glyphs_ = nullptr;  // null: code page 437
};

}  // namespace vux
