#include "platform/terminal/terminal_video.h"

#include <algorithm>

#include "platform/host_text.h"
#include "platform/terminal/code_page_glyphs.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/terminal_codes.h"

namespace vux {
namespace {

constexpr std::uint8_t plain_attribute = 0x07;
constexpr std::size_t send_threshold = 32 * 1024;
constexpr terminal_size no_terminal_size{25, 80};

// A window can claim any size up to 65,535 square; the model holds no more than this.
constexpr int largest_side = 1000;

constexpr std::string_view index_down = "\033D";     // at the bottom margin: scroll up
constexpr std::string_view reverse_index = "\033M";  // at the top margin: scroll down
constexpr std::string_view whole_screen_region = "\x1b[r";

}  // namespace

terminal_video::terminal_video(terminal_port& port, std::function<void()> before_drawing)
    : port_(port), before_drawing_(std::move(before_drawing)) {}

void terminal_video::start() {
  if (started_) return;
  started_ = true;
  const std::optional<terminal_size> size = port_.open();
  has_terminal_ = size.has_value();
  take_size(size.value_or(no_terminal_size));
}

void terminal_video::take_size(terminal_size size) {
  terminal_columns_ = std::clamp(size.columns, 1, largest_side);
  model_.emplace(std::clamp(size.rows, 1, largest_side), terminal_columns_);
}

// After a stop the shell has had the terminal, and after a resize the terminal has moved or
// cut what it showed: what it shows now, where its cursor is and which colours are set must
// be found out again.
void terminal_video::notice_change() {
  if (!has_terminal_) return;
  const bool resumed = port_.resumed();
  const std::optional<terminal_size> resized = port_.resized();
  if (!resumed && !resized) return;
  send_buffered();
  take_size(resized ? *resized : terminal_size{model_->rows(), terminal_columns_});
  cursor_known_ = false;
  shown_ = {};
  shown_attribute_ = -1;
}

// The terminal is asked when the cursor is first needed, and again after a resume; without
// an answer the cursor is taken to be at the start of the bottom row, where a shell's command
// line usually leaves it.
void terminal_video::know_cursor() {
  start();
  notice_change();
  if (cursor_known_) return;
  cursor_known_ = true;
  std::optional<cursor_position> answer;
  if (has_terminal_) {
    send_buffered();
    answer = port_.ask_cursor();
  }
  if (!answer) {
    model_->set_cursor(model_->rows() - 1, 0);
    return;
  }
  const int row = std::clamp(answer->row, 0, model_->rows() - 1);
  const int column = std::clamp(answer->column, 0, terminal_columns_ - 1);
  model_->set_cursor(row, column);
  shown_ = {true, row, column, false};
}

void terminal_video::send(std::string_view bytes) {
  if (!has_terminal_ || port_.failed()) return;
  if (out_.empty() && before_drawing_) before_drawing_();
  out_.append(bytes);
  if (out_.size() >= send_threshold) send_buffered();
}

void terminal_video::send_buffered() {
  if (!out_.empty()) port_.send(out_);
  out_.clear();
}

void terminal_video::move_shown_cursor(int row, int column) {
  send(cursor_move_code(row, column));
  shown_ = {true, row, column, false};
}

// A newline or a carriage return needs only the right row: both end at column 0.
void terminal_video::reach_cursor_row() {
  const int row = std::clamp(model_->cursor().row, 0, model_->rows() - 1);
  if (shown_.known && shown_.row == row) return;
  move_shown_cursor(row, std::clamp(model_->cursor().column, 0, terminal_columns_ - 1));
}

void terminal_video::reach_cursor() {
  const int row = std::clamp(model_->cursor().row, 0, model_->rows() - 1);
  const int column = std::clamp(model_->cursor().column, 0, terminal_columns_ - 1);
  if (shown_.known && shown_.row == row &&
      (shown_.at_line_end ? model_->wrap_pending() : shown_.column == column)) {
    return;
  }
  move_shown_cursor(row, column);
}

void terminal_video::set_colour(std::uint8_t attribute) {
  if (shown_attribute_ == attribute) return;
  send(colour_code(attribute));
  shown_attribute_ = attribute;
}

void terminal_video::draw_cell(int row, int column) {
  if (row < 0 || row >= model_->rows() || column < 0 || column >= terminal_columns_) return;
  const screen_cell& cell = model_->cell(row, column);
  const bool just_after_lead =
      shown_.known && !shown_.at_line_end && shown_.row == row && shown_.column == column + 1;
  if (cell.host == host_cell_tail) {
    // The second half of a wide character comes with its first.
    if (!just_after_lead && column > 0) draw_cell(row, column - 1);
    return;
  }
  if (!shown_.known || shown_.at_line_end || shown_.row != row || shown_.column != column) {
    move_shown_cursor(row, column);
  }
  set_colour(cell.attribute);
  int width = model_->host_width(cell);
  if (column + width > terminal_columns_) {
    send(" ");  // a wide character the terminal has no room for would wrap
    width = 1;
  } else {
    send(cell.host != 0 ? model_->host_text(cell) : glyph_of(cell.character));
  }
  if (column + width >= terminal_columns_) {
    shown_.at_line_end = true;
  } else {
    shown_.column += width;
  }
}

std::string_view terminal_video::glyph_of(std::uint8_t character) const {
  return glyphs_ != nullptr ? glyphs_->glyph(character) : cp437_glyph(character);
}

void terminal_video::draw_row(int row, int left, int right) {
  for (int column = left; column <= right; ++column) draw_cell(row, column);
}

// Scrolls the terminal's rows of `window` with a scrolling region, so that only the rows
// brought in need drawing afterwards.
void terminal_video::hardware_scroll(const screen_window& window, bool down, int lines) {
  const bool whole_screen = window.top == 0 && window.bottom == model_->rows() - 1;
  set_colour(plain_attribute);
  if (!whole_screen) {
    send("\x1b[" + std::to_string(window.top + 1) + ";" + std::to_string(window.bottom + 1) + "r");
  }
  move_shown_cursor(down ? window.top : window.bottom, 0);
  for (int i = 0; i < lines; ++i) send(down ? reverse_index : index_down);
  if (!whole_screen) {
    send(whole_screen_region);
    shown_ = {true, 0, 0, false};
  }
}

cursor_position terminal_video::read_cursor() {
  know_cursor();
  return model_->cursor();
}

void terminal_video::set_cursor(int row, int column) {
  start();
  notice_change();
  cursor_known_ = true;
  model_->set_cursor(row, column);
}

void terminal_video::scroll_window(int top, int left, int bottom, int right, bool down, int lines,
                                   std::uint8_t attribute) {
  know_cursor();
  const std::optional<screen_window> window = model_->clip_window(top, left, bottom, right);
  if (!window) return;
  const int height = window->bottom - window->top + 1;
  const bool full_width = window->left == 0 && window->right == model_->columns() - 1;
  if (full_width && lines > 0 && lines < height) {
    hardware_scroll(*window, down, lines);
    model_->scroll(*window, down, lines, attribute);
    const int first_new = down ? window->top : window->bottom - lines + 1;
    for (int row = first_new; row < first_new + lines; ++row) {
      draw_row(row, window->left, window->right);
    }
    return;
  }
  model_->scroll(*window, down, lines, attribute);
  for (int row = window->top; row <= window->bottom; ++row) {
    draw_row(row, window->left, window->right);
  }
}

void terminal_video::write_char_attr(std::uint8_t character, std::uint8_t attribute) {
  know_cursor();
  model_->put(character, attribute);
  draw_cell(model_->cursor().row, model_->cursor().column);
}

screen_cell terminal_video::read_char_attr() {
  know_cursor();
  const cursor_position at = model_->cursor();
  if (!model_->on_screen(at.row, at.column)) return {};
  return model_->cell(at.row, at.column);
}

screen_size terminal_video::read_screen_size() {
  start();
  notice_change();
  return {model_->rows(), terminal_columns_};
}

void terminal_video::write_text(std::string_view text) {
  know_cursor();
  for (const char byte : text) {
    const auto code = static_cast<std::uint8_t>(byte);
    if (code == '\n' || code == '\r') {
      reach_cursor_row();
      if (code == '\n') set_colour(plain_attribute);  // the row a scroll brings in is 07h
      send(code == '\n' ? "\r\n" : "\r");
      model_->teletype(code);
      shown_ = {true, model_->cursor().row, 0, false};
      continue;
    }
    reach_for_text();
    const teletype_step step = model_->teletype(code);
    send_step(step, glyph_of(step.cell.character));
  }
}

void terminal_video::reach_for_text() {
  if (model_->wrap_pending()) {
    reach_cursor_row();
  } else {
    reach_cursor();
  }
}

void terminal_video::send_step(const teletype_step& step, std::string_view glyph) {
  if (step.wrapped) {
    set_colour(plain_attribute);
    send("\r\n");
  }
  set_colour(step.cell.attribute);
  send(glyph);
  const cursor_position now = model_->cursor();
  shown_ = {true, now.row, now.column, model_->wrap_pending()};
}

void terminal_video::write_host_text(std::string_view text) {
  know_cursor();
  while (!text.empty()) {
    const host_glyph glyph = next_host_glyph(text);
    const std::string_view bytes = text.substr(0, glyph.bytes);
    text.remove_prefix(glyph.bytes);
    reach_for_text();
    if (glyph.as_text) {
      if (const std::optional<teletype_step> step = model_->teletype_host(bytes, glyph.width)) {
        send_step(*step, bytes);
        continue;
      }
    }
    // Byte by byte, when the screen keeps no more texts.
    for (const char byte : bytes) {
      reach_for_text();
      const teletype_step step = model_->teletype_glyph(static_cast<std::uint8_t>(byte));
      send_step(step, cp437_glyph(step.cell.character));
    }
  }
}

void terminal_video::flush() {
  if (!started_ || !has_terminal_) return;
  notice_change();
  if (cursor_known_) reach_cursor();
  send_buffered();
}

void terminal_video::start_clean_line() {
  know_cursor();
  if (!model_->at_start_of_blank_row()) write_text("\n");
}

std::string terminal_video::leave_text() const {
  if (!started_ || !has_terminal_) return {};
  // After a resize the terminal's cursor is where the last text left it, but not known here.
  if (!cursor_known_ && !exit_cursor_) return "\r\n";
  const cursor_position at = exit_cursor_.value_or(model_->cursor());
  const int row = std::clamp(at.row, 0, model_->rows() - 1);
  const int column = std::clamp(at.column, 0, terminal_columns_ - 1);
  const bool clean =
      exit_cursor_ ? column == 0 && model_->row_is_blank(row) : model_->at_start_of_blank_row();
  std::string text = cursor_move_code(row, column);
  if (!clean) text += "\r\n";
  return text;
}

void terminal_video::key_wait(bool waiting) {
  if (!started_ || !has_terminal_) return;
  port_.set_leave_text(waiting ? leave_text() : std::string());
}

void terminal_video::finish() {
  if (started_ && has_terminal_ && cursor_known_) start_clean_line();
  flush();
}

}  // namespace vux
