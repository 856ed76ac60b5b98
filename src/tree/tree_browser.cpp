#include "tree/tree_browser.h"

#include <algorithm>

#include "driver/run.h"
#include "listing/view_screen.h"
#include "platform/terminal/key_decoder.h"

namespace vux {
namespace {

int line_count(const run& r) { return static_cast<int>(r.tree.tree_lines.size()); }

void draw_tree_line(run& r, int line, int row, int attribute) {
  if (line < 0 || line >= line_count(r)) return;
  put_row_text(r, r.tree.tree_lines[static_cast<std::size_t>(line)], row, 0, attribute);
}

void print_tree(run& r) {
  std::string text;
  for (const std::string& line : r.tree.tree_lines) {
    text.assign(line);
    text += '\n';
    r.os.con.write(text);
  }
}

void move_up(run& r, tree_view& view) {
  draw_tree_line(r, view.top + view.row, view.row, r.screen_attr);
  if (view.row > 0) {
    --view.row;
  } else if (view.top > 0) {
    --view.top;
    scroll_page(r, {0, view.height}, true);
    draw_tree_line(r, view.top, 0, r.screen_attr);
  }
  draw_tree_line(r, view.top + view.row, view.row, view.highlight);
}

void move_down(run& r, tree_view& view) {
  const int count = line_count(r);
  draw_tree_line(r, view.top + view.row, view.row, r.screen_attr);
  if (view.row + 1 < std::min(count, view.height)) {
    ++view.row;
  } else if (view.top + 1 <= count - view.height) {
    ++view.top;
    scroll_page(r, {0, view.height}, false);
    draw_tree_line(r, view.top + view.height - 1, view.height - 1, r.screen_attr);
  }
  draw_tree_line(r, view.top + view.row, view.row, view.highlight);
}

}  // namespace

void take_tree_selection(run& r, const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  r.settings.search_dir = first == std::string::npos ? std::string() : line.substr(first);
}

std::uint8_t swap_nibbles(std::uint8_t attribute) {
  return static_cast<std::uint8_t>(((attribute & 0x0F) << 4) | ((attribute & 0xF0) >> 4));
}

void draw_tree_page(run& r, int top, int row, int attribute, int height) {
  clear_screen(r.scr, r.screen_attr);
  for (int i = 0; i < height; ++i) draw_tree_line(r, top + i, i, r.screen_attr);
  draw_tree_line(r, top + row, row, attribute);
}

void tree_scan_key(run& r, tree_view& view, int scan) {
  const int count = line_count(r);
  const int height = view.height;
  switch (scan) {
    case scan_home:
      view.top = 0;
      view.row = 0;
      break;
    case scan_end:
      view.top = std::max(count - height, 0);
      view.row = std::min(count, height) - 1;
      break;
    case scan_page_up:
      view.top -= height;
      if (view.top < 0) {
        view.top = 0;
        view.row = 0;
      }
      break;
    case scan_page_down:
      view.top += height;
      if (view.top > count - height) {
        view.top = count - height;
        view.row = height - 1;
      }
      if (view.top < 0) {  // a tree shorter than a page
        view.top = 0;
        view.row = count - 1;
      }
      break;
    case scan_up:
      move_up(r, view);
      return;
    case scan_down:
      move_down(r, view);
      return;
    default:
      return;
  }
  draw_tree_page(r, view.top, view.row, view.highlight, height);
}

bool browse_tree(run& r) {
  if (!r.settings.view_mode) {
    print_tree(r);
    return false;
  }
  if (r.tree.tree_lines.empty()) return false;  // nothing to pick
  tree_view view;
  view.height = page_height(r);
  view.highlight = swap_nibbles(r.screen_attr);
  draw_tree_page(r, 0, 0, view.highlight, view.height);
  for (;;) {
    const int key = r.os.con.read_key();
    if (key == key_escape) {
      // The tree stays; the shell's prompt comes below it instead of over its first line.
      set_cursor(r.scr, std::min(line_count(r) - view.top, view.height) - 1, 0);
      return false;
    }
    if (key == key_enter) {
      take_tree_selection(r, r.tree.tree_lines[static_cast<std::size_t>(view.top + view.row)]);
      return true;
    }
    if (key == 0) tree_scan_key(r, view, r.os.con.read_key());
  }
}

}  // namespace vux
