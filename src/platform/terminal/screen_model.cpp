#include "platform/terminal/screen_model.h"

#include <algorithm>

namespace vux {
namespace {

constexpr int dos_columns = 80;
constexpr int last_dos_column = dos_columns - 1;
constexpr std::uint8_t plain_attribute = 0x07;

}  // namespace

screen_model::screen_model(int rows, int terminal_columns)
    : rows_(std::max(rows, 1)),
      columns_(std::max(terminal_columns, dos_columns)),
      wrap_width_(std::max(terminal_columns, 1)),
      cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_)) {}

std::size_t screen_model::index(int row, int column) const {
  const int stored_row = (first_row_ + row) % rows_;
  return static_cast<std::size_t>(stored_row) * static_cast<std::size_t>(columns_) +
         static_cast<std::size_t>(column);
}

const screen_cell& screen_model::cell(int row, int column) const {
  return cells_[index(row, column)];
}

screen_cell& screen_model::at(int row, int column) { return cells_[index(row, column)]; }

bool screen_model::on_screen(int row, int column) const {
  return row >= 0 && row < rows_ && column >= 0 && column < columns_;
}

void screen_model::set_cursor(int row, int column) {
  cursor_ = {row, column};
  wrap_pending_ = false;
}

std::optional<screen_window> screen_model::clip_window(int top, int left, int bottom,
                                                       int right) const {
  if (right >= last_dos_column) right = columns_ - 1;
  screen_window window{std::max(top, 0), std::max(left, 0), std::min(bottom, rows_ - 1),
                       std::min(right, columns_ - 1)};
  if (window.top > window.bottom || window.left > window.right) return std::nullopt;
  return window;
}

void screen_model::scroll(const screen_window& window, bool down, int lines,
                          std::uint8_t attribute) {
  const int height = window.bottom - window.top + 1;
  if (lines <= 0 || lines > height) lines = height;
  const screen_cell blank{' ', attribute};
  if (window == screen_window{0, 0, rows_ - 1, columns_ - 1} && lines < height) {
    // The whole screen turns its rows round instead of copying them, so that a newline at the
    // bottom row costs a row, however large the screen.
    first_row_ = (first_row_ + (down ? rows_ - lines : lines)) % rows_;
    const int first_new = down ? 0 : rows_ - lines;
    for (int row = first_new; row < first_new + lines; ++row) {
      for (int column = 0; column < columns_; ++column) at(row, column) = blank;
    }
    return;
  }
  auto copy_row = [&](int from, int to) {
    for (int column = window.left; column <= window.right; ++column) {
      at(to, column) = cell(from, column);
    }
  };
  auto blank_row = [&](int row) {
    for (int column = window.left; column <= window.right; ++column) at(row, column) = blank;
  };
  if (down) {
    for (int row = window.bottom; row >= window.top + lines; --row) copy_row(row - lines, row);
    for (int row = window.top; row < window.top + lines; ++row) blank_row(row);
  } else {
    for (int row = window.top; row <= window.bottom - lines; ++row) copy_row(row + lines, row);
    for (int row = window.bottom - lines + 1; row <= window.bottom; ++row) blank_row(row);
  }
}

void screen_model::put(std::uint8_t character, std::uint8_t attribute) {
  if (on_screen(cursor_.row, cursor_.column))
    at(cursor_.row, cursor_.column) = {character, attribute};
}

// A terminal clamps a cursor sent off its screen; text written from there starts where it
// landed.
void screen_model::keep_cursor_on_screen() {
  const int row = std::clamp(cursor_.row, 0, rows_ - 1);
  const int column = std::clamp(cursor_.column, 0, wrap_width_ - 1);
  if (row != cursor_.row || column != cursor_.column) set_cursor(row, column);
}

void screen_model::line_feed() {
  if (cursor_.row < rows_ - 1) {
    ++cursor_.row;
    return;
  }
  scroll({0, 0, rows_ - 1, columns_ - 1}, false, 1, plain_attribute);
}

teletype_step screen_model::teletype(std::uint8_t byte) {
  keep_cursor_on_screen();
  teletype_step step;
  if (byte == '\n' || byte == '\r') {
    if (byte == '\n') line_feed();
    cursor_.column = 0;
    wrap_pending_ = false;
    return step;
  }
  if (wrap_pending_) {
    line_feed();
    cursor_.column = 0;
    wrap_pending_ = false;
    step.wrapped = true;
  }
  screen_cell& target = at(cursor_.row, cursor_.column);
  target.character = byte;
  step.drawn = true;
  step.cell = target;
  if (cursor_.column == wrap_width_ - 1) {
    wrap_pending_ = true;
  } else {
    ++cursor_.column;
  }
  return step;
}

bool screen_model::at_start_of_blank_row() const {
  return cursor_.column == 0 && !wrap_pending_ && row_is_blank(cursor_.row);
}

bool screen_model::row_is_blank(int row) const {
  if (row < 0 || row >= rows_) return true;
  for (int column = 0; column < columns_; ++column) {
    const std::uint8_t character = cell(row, column).character;
    if (character != ' ' && character != 0) return false;
  }
  return true;
}

}  // namespace vux
