/*
 * Stands in for the console and terminal, so that screen code can run inside a test with queued
 * keys. Text written to the console goes to the modelled screen or to the redirected output, and
 * in both cases into one full record. A test queues keys with press(), runs its code, and then
 * reads the screen through row_text() or compares two screens with same_cells().
 */
#include "support/screen_run.h"

#include "screen/screen.h"

namespace vux::testing {

void keyed_screen_console::write(std::string_view text) {
  written.append(text);
  if (screen) {
    screen_text_.write_text(text);
  } else {
    redirected.append(text);
  }
}

void keyed_screen_console::write_host_text(std::string_view text) {
  written.append(text);
  if (screen) {
    screen_text_.write_host_text(text);
  } else {
    redirected.append(text);
  }
}

key keyed_screen_console::read_key() {
  ++keys_read;
  // The callback runs before the list is looked at, so it may itself queue the key that this read
  // returns.
  if (on_read_key) on_read_key();
  if (keys.empty()) return keys::enter;
  const key next = keys.front();
  keys.pop_front();
  return next;
}

screen_run::screen_run(int rows, int page_lines, bool output_on_screen, int columns) {
  terminal.size = terminal_size{rows, columns};
  // Rows count from 0: with 25 rows the cursor is on row 24.
  terminal.cursor_answer = cursor_position{rows - 1, 0};
  con.screen = output_on_screen;
  count_screen_rows(scr);
  io.page_lines = page_lines;
  io.screen_attr = 0x07;
}

void screen_run::press(std::initializer_list<key> pressed) {
  con.keys.insert(con.keys.end(), pressed.begin(), pressed.end());
}

const screen_model& screen_run::model() {
  video.read_cursor();  // the model exists from the first use on
  return *video.model();
}

std::string screen_run::row_text(int row) {
  std::string text;
  for (int column = 0; column < model().columns(); ++column) {
    text += static_cast<char>(model().cell(row, column).character);
  }
  // On a blank row nothing is found, and npos + 1 wraps to 0, which gives an empty string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void screen_run::write_lines(int count) {
  for (int i = 0; i < count; ++i) con.write("earlier line " + std::to_string(i) + "\n");
}

bool same_cells(const screen_model& a, const screen_model& b) {
  // Equal sizes are settled first, so that the loops below ask `b` only for cells it has.
  if (a.rows() != b.rows() || a.columns() != b.columns()) return false;
  for (int row = 0; row < a.rows(); ++row) {
    for (int column = 0; column < a.columns(); ++column) {
      if (!(a.cell(row, column) == b.cell(row, column))) return false;
    }
  }
  return true;
}

}  // namespace vux::testing
