#include "tree/tree_browser.h"

#include <algorithm>

#include "screen/page_screen.h"

namespace vux {
namespace {

using lines = std::vector<std::string>;

int line_count(const lines& tree_lines) { return static_cast<int>(tree_lines.size()); }

void draw_tree_line(page_io& io, const lines& tree_lines, int line, int row, int attribute) {
  if (line < 0 || line >= line_count(tree_lines)) return;
  put_row_text(io.scr, tree_lines[static_cast<std::size_t>(line)], row, 0, attribute);
}

void move_up(page_io& io, const lines& tree_lines, tree_view& view) {
  draw_tree_line(io, tree_lines, view.top + view.row, view.row, io.screen_attr);
  if (view.row > 0) {
    --view.row;
  } else if (view.top > 0) {
    --view.top;
    scroll_page(io, {0, view.height}, true);
    draw_tree_line(io, tree_lines, view.top, 0, io.screen_attr);
  }
  draw_tree_line(io, tree_lines, view.top + view.row, view.row, view.highlight);
}

void move_down(page_io& io, const lines& tree_lines, tree_view& view) {
  const int count = line_count(tree_lines);
  draw_tree_line(io, tree_lines, view.top + view.row, view.row, io.screen_attr);
  if (view.row + 1 < std::min(count, view.height)) {
    ++view.row;
  } else if (view.top + 1 <= count - view.height) {
    ++view.top;
    scroll_page(io, {0, view.height}, false);
    draw_tree_line(io, tree_lines, view.top + view.height - 1, view.height - 1, io.screen_attr);
  }
  draw_tree_line(io, tree_lines, view.top + view.row, view.row, view.highlight);
}

// The screen row of the last line shown.
int last_shown_row(const lines& tree_lines, const tree_view& view) {
  return std::min(line_count(tree_lines) - view.top, view.height) - 1;
}

// The terminal changed its size, or the shell had it: the page takes the screen's size now and
// is drawn again, the same line highlighted, from the same top line where that still shows it.
void refit_tree(page_io& io, const lines& tree_lines, tree_view& view) {
  const int selected = view.top + view.row;
  take_page_size(io);
  view.height = page_height(io);
  view.top = std::min(view.top, std::max(line_count(tree_lines) - view.height, 0));
  if (selected >= view.top + view.height) view.top = selected - view.height + 1;
  view.row = selected - view.top;
  draw_tree_page(io, tree_lines, view.top, view.row, view.highlight, view.height);
}

}  // namespace

void print_tree_line(console& con, std::string_view line) {
  con.write(line);
  con.write("\n");
}

std::string take_tree_selection(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : line.substr(first);
}

std::uint8_t swap_nibbles(std::uint8_t attribute) {
  return static_cast<std::uint8_t>(((attribute & 0x0F) << 4) | ((attribute & 0xF0) >> 4));
}

void draw_tree_page(page_io& io, const lines& tree_lines, int top, int row, int attribute,
                    int height) {
  clear_screen(io.scr, io.screen_attr);
  for (int i = 0; i < height; ++i) draw_tree_line(io, tree_lines, top + i, i, io.screen_attr);
  draw_tree_line(io, tree_lines, top + row, row, attribute);
}

void tree_scan_key(page_io& io, const lines& tree_lines, tree_view& view, key pressed) {
  const int count = line_count(tree_lines);
  const int height = view.height;
  if (pressed == keys::up) {
    move_up(io, tree_lines, view);
    return;
  }
  if (pressed == keys::down) {
    move_down(io, tree_lines, view);
    return;
  }
  if (pressed == keys::home) {
    view.top = 0;
    view.row = 0;
  } else if (pressed == keys::end) {
    view.top = std::max(count - height, 0);
    view.row = std::min(count, height) - 1;
  } else if (pressed == keys::page_up) {
    view.top -= height;
    if (view.top < 0) {
      view.top = 0;
      view.row = 0;
    }
  } else if (pressed == keys::page_down) {
    view.top += height;
    if (view.top > count - height) {
      view.top = count - height;
      view.row = height - 1;
    }
    if (view.top < 0) {  // a tree shorter than a page
      view.top = 0;
      view.row = count - 1;
    }
  } else {
    return;
  }
  draw_tree_page(io, tree_lines, view.top, view.row, view.highlight, height);
}

std::optional<std::string> browse_tree(page_io& io, const lines& tree_lines) {
  if (tree_lines.empty()) return std::nullopt;  // nothing to pick
  take_page_size(io);
  tree_view view;
  view.height = page_height(io);
  view.highlight = swap_nibbles(io.screen_attr);
  draw_tree_page(io, tree_lines, 0, 0, view.highlight, view.height);
  for (;;) {
    // The tree stays when the run ends, by Esc or by a signal; the shell's prompt comes below
    // it instead of over its first line.
    set_exit_cursor(io.scr, last_shown_row(tree_lines, view), 0);
    const key pressed = io.con.read_key();
    if (terminal_event(pressed)) {
      refit_tree(io, tree_lines, view);
      continue;
    }
    if (pressed == keys::escape || pressed == keys::enter) clear_exit_cursor(io.scr);
    if (pressed == keys::escape) {
      set_cursor(io.scr, last_shown_row(tree_lines, view), 0);
      return std::nullopt;
    }
    if (pressed == keys::enter) {
      return take_tree_selection(tree_lines[static_cast<std::size_t>(view.top + view.row)]);
    }
    if (pressed.extended()) tree_scan_key(io, tree_lines, view, pressed);
  }
}

}  // namespace vux
