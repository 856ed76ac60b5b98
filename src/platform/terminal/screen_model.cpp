/*
 * Keeps a grid of cells and a cursor in step with what a terminal would show. Cells lie in one
 * vector used as a ring of rows, so row numbers go through index(), and a whole-screen scroll only
 * moves the ring's start and blanks the new rows. A character of output is drawn by clamping the
 * cursor, wrapping if the row is full, releasing any wide character under the target, writing the
 * cell and then advancing. Filling the last column only marks a wrap as pending; the next
 * character performs it. Host texts are stored once each and cells refer to them by number.
 */
#include "platform/terminal/screen_model.h"

#include <algorithm>

namespace vux {
namespace {

constexpr int dos_columns = 80;
constexpr int last_dos_column = dos_columns - 1;
constexpr std::uint8_t plain_attribute = 0x07;

}  // namespace

// A terminal 60 wide gets 80 stored columns but wraps at 60; one 120 wide uses 120 for both.
// cells_ is sized from rows_ and columns_, which must stay declared before it.
screen_model::screen_model(int rows, int terminal_columns)
    : rows_(std::max(rows, 1)),
      columns_(std::max(terminal_columns, dos_columns)),
      wrap_width_(std::max(terminal_columns, 1)),
      cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_)) {}

std::size_t screen_model::index(int row, int column) const {
  // With 25 rows and first_row_ at 3, screen row 24 is stored row 27 % 25 = 2.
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
  // On 132 columns a window over 0..79 becomes 0..131, while one over 0..78 stays as it is.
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
    // first_row_ has already moved, so these are rows of the new picture: one line up on 25 rows
    // blanks row 24, whose cells held the old row 0.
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
    // Copying runs from the bottom so that each source row is read before it is overwritten; the
    // upward case runs from the top for the same reason.
    for (int row = window.bottom; row >= window.top + lines; --row) copy_row(row - lines, row);
    for (int row = window.top; row < window.top + lines; ++row) blank_row(row);
  } else {
    for (int row = window.top; row <= window.bottom - lines; ++row) copy_row(row + lines, row);
    for (int row = window.bottom - lines + 1; row <= window.bottom; ++row) blank_row(row);
  }
}

void screen_model::put(std::uint8_t character, std::uint8_t attribute) {
  if (!on_screen(cursor_.row, cursor_.column)) return;
  release(cursor_.row, cursor_.column);
  at(cursor_.row, cursor_.column) = {character, attribute};
}

void screen_model::release(int row, int column) {
  screen_cell& cell = at(row, column);
  // Writing on the second half blanks the first, and the reverse; the blanked half keeps its own
  // attribute, so its colours do not change.
  if (cell.host == host_cell_tail && column > 0) {
    screen_cell& lead = at(row, column - 1);
    lead = {' ', lead.attribute};
  } else if (host_width(cell) == 2 && column + 1 < columns_) {
    screen_cell& tail = at(row, column + 1);
    tail = {' ', tail.attribute};
  }
  cell.host = 0;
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
  if (byte != '\n' && byte != '\r') return teletype_glyph(byte);
  keep_cursor_on_screen();
  if (byte == '\n') line_feed();
  cursor_.column = 0;
  // Drops a pending wrap, so a newline after a full row moves down one row, not two.
  wrap_pending_ = false;
  return {};
}

bool screen_model::wrap_for(int width) {
  if (!wrap_pending_ && cursor_.column + width <= wrap_width_) return false;
  // A wide character too wide for the whole row stays at its start.
  if (!wrap_pending_ && cursor_.column == 0) return false;
  line_feed();
  cursor_.column = 0;
  wrap_pending_ = false;
  return true;
}

void screen_model::advance(int width) {
  // At wrap width 80, a byte drawn in column 79 leaves the cursor there with the wrap pending; a
  // wide character drawn at 78 leaves it at 79.
  if (cursor_.column + width >= wrap_width_) {
    cursor_.column = std::max(cursor_.column + width - 1, cursor_.column);
    wrap_pending_ = true;
  } else {
    cursor_.column += width;
  }
}

teletype_step screen_model::teletype_glyph(std::uint8_t byte) {
  keep_cursor_on_screen();
  teletype_step step;
  step.wrapped = wrap_for(1);
  release(cursor_.row, cursor_.column);
  screen_cell& target = at(cursor_.row, cursor_.column);
  target.character = byte;
  step.drawn = true;
  step.cell = target;
  advance(1);
  return step;
}

std::optional<teletype_step> screen_model::teletype_host(std::string_view text, int width) {
  width = std::clamp(width, 1, 2);
  auto number = host_numbers_.find(text);
  if (number == host_numbers_.end()) {
    // Numbers start at 1, since 0 marks a cell without host text, and must stay below
    // host_cell_tail, which marks a second half. When they run out, texts already known can still
    // be drawn.
    if (host_texts_.size() + 1 >= host_cell_tail) return std::nullopt;
    host_texts_.push_back({std::string(text), width});
    const auto assigned = static_cast<std::uint16_t>(host_texts_.size());
    number = host_numbers_.emplace(std::string(text), assigned).first;
  }
  keep_cursor_on_screen();
  teletype_step step;
  step.wrapped = wrap_for(width);
  const int row = cursor_.row;
  const int column = cursor_.column;
  // Past the model's own columns a wide character keeps only its first half.
  if (column + 1 >= columns_) width = 1;
  release(row, column);
  // The second cell may be the first half of another wide character, whose tail must go blank as
  // well.
  if (width == 2) release(row, column + 1);
  screen_cell& lead = at(row, column);
  lead.character = static_cast<std::uint8_t>(text.empty() ? '?' : text.front());
  lead.host = number->second;
  if (width == 2) at(row, column + 1) = {' ', lead.attribute, host_cell_tail};
  step.drawn = true;
  step.cell = lead;
  advance(width);
  return step;
}

std::string_view screen_model::host_text(const screen_cell& cell) const {
  if (cell.host == 0 || cell.host == host_cell_tail) return {};
  return host_texts_[static_cast<std::size_t>(cell.host) - 1].text;
}

int screen_model::host_width(const screen_cell& cell) const {
  if (cell.host == 0 || cell.host == host_cell_tail) return 1;
  return host_texts_[static_cast<std::size_t>(cell.host) - 1].width;
}

bool screen_model::at_start_of_blank_row() const {
  return cursor_.column == 0 && !wrap_pending_ && row_is_blank(cursor_.row);
}

bool screen_model::row_is_blank(int row) const {
  if (row < 0 || row >= rows_) return true;
  for (int column = 0; column < columns_; ++column) {
    // Host text counts too, as teletype_host stores its first byte, or '?' when it is empty, in
    // `character`.
    const std::uint8_t character = cell(row, column).character;
    if (character != ' ' && character != 0) return false;
  }
  return true;
}

}  // namespace vux
