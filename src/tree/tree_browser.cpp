#include "tree/tree_browser.h"

#include <algorithm>
#include <limits>

#include "platform/ascii.h"
#include "platform/host_text.h"
#include "screen/column_row.h"
#include "screen/page_screen.h"

namespace vux {
namespace {

constexpr std::string_view name_gap = "  ";
constexpr auto new_search_after = std::chrono::seconds(1);

int line_count(const tree_page& tree) { return static_cast<int>(tree.lines.size()); }

// The columns `text` takes on the screen.
int host_text_width(std::string_view text) {
  int width = 0;
  while (!text.empty()) {
    const host_glyph glyph = next_host_glyph(text);
    width += glyph.width;
    text.remove_prefix(glyph.bytes);
  }
  return width;
}

// A line and the long name after it, cut at the screen's edge, all in `attribute`: the name is
// host text, which only standard output on the screen draws as it is.
void draw_named_line(page_io& io, std::string_view text, std::string_view name, int row,
                     int attribute) {
  const int columns = row_columns(io.scr);
  const auto room = static_cast<std::size_t>(std::max(columns, 0));
  put_row_text(io.scr, text.substr(0, std::min(text.size(), room)), row, 0, attribute);
  if (text.size() + name_gap.size() >= room) return;
  const int column = static_cast<int>(text.size() + name_gap.size());
  put_row_text(io.scr, name_gap, row, static_cast<int>(text.size()), attribute);
  const std::string_view shown = name.substr(0, host_text_fit(name, columns - column));
  if (!io.con.output_is_screen()) {
    put_row_text(io.scr, shown, row, column, attribute);
    return;
  }
  // The cells take the attribute first: text written as standard output takes theirs.
  put_row_text(io.scr, std::string(static_cast<std::size_t>(host_text_width(shown)), ' '), row,
               column, attribute);
  int kept_row = 0;
  int kept_column = 0;
  get_cursor(io.scr, kept_row, kept_column);
  set_cursor(io.scr, row, column);
  io.con.write_host_text(shown);
  set_cursor(io.scr, kept_row, kept_column);
}

void draw_tree_line(page_io& io, const tree_page& tree, int line, int row, int attribute) {
  if (line < 0 || line >= line_count(tree)) return;
  const auto at = static_cast<std::size_t>(line);
  const std::string_view name = tree.shown_long_name(at);
  if (!name.empty()) {
    draw_named_line(io, tree.lines[at], name, row, attribute);
    return;
  }
  put_row_text(io.scr, tree.lines[at], row, 0, attribute);
}

// True when the folder of line `line` has a name, 8.3 or long, that begins with `typed`.
bool name_begins_with(const tree_page& tree, std::size_t line, std::string_view typed) {
  const auto begins = [typed](std::string_view name) {
    return name.size() >= typed.size() && same_folded(name.substr(0, typed.size()), typed);
  };
  if (begins(tree_folder_name(tree.lines[line]))) return true;
  return tree.long_names != nullptr && line < tree.long_names->size() &&
         begins((*tree.long_names)[line]);
}

// The first line from `from` on, round past the end, whose folder's name begins with `typed`.
std::optional<int> first_beginning_with(const tree_page& tree, int from, std::string_view typed) {
  const int count = line_count(tree);
  for (int step = 0; step < count; ++step) {
    const int line = (from + step) % count;
    if (name_begins_with(tree, static_cast<std::size_t>(line), typed)) return line;
  }
  return std::nullopt;
}

void move_up(page_io& io, const tree_page& tree, tree_view& view) {
  draw_tree_line(io, tree, view.top + view.row, view.row, io.screen_attr);
  if (view.row > 0) {
    --view.row;
  } else if (view.top > 0) {
    --view.top;
    scroll_page(io, {0, view.height}, true);
    draw_tree_line(io, tree, view.top, 0, io.screen_attr);
  }
  draw_tree_line(io, tree, view.top + view.row, view.row, view.highlight);
}

void move_down(page_io& io, const tree_page& tree, tree_view& view) {
  const int count = line_count(tree);
  draw_tree_line(io, tree, view.top + view.row, view.row, io.screen_attr);
  if (view.row + 1 < std::min(count, view.height)) {
    ++view.row;
  } else if (view.top + 1 <= count - view.height) {
    ++view.top;
    scroll_page(io, {0, view.height}, false);
    draw_tree_line(io, tree, view.top + view.height - 1, view.height - 1, io.screen_attr);
  }
  draw_tree_line(io, tree, view.top + view.row, view.row, view.highlight);
}

// The screen row of the last line shown.
int last_shown_row(const tree_page& tree, const tree_view& view) {
  return std::min(line_count(tree) - view.top, view.height) - 1;
}

// The terminal changed its size, or the shell had it: the page takes the screen's size now and
// is drawn again, the same line highlighted, from the same top line where that still shows it.
void refit_tree(page_io& io, const tree_page& tree, tree_view& view) {
  const int selected = view.top + view.row;
  take_page_size(io);
  view.height = page_height(io);
  view.top = std::min(view.top, std::max(line_count(tree) - view.height, 0));
  if (selected >= view.top + view.height) view.top = selected - view.height + 1;
  view.row = selected - view.top;
  draw_tree_page(io, tree, view.top, view.row, view.highlight, view.height);
}

}  // namespace

void print_tree_line(console& con, std::string_view line) {
  con.write(line);
  con.write("\n");
}

void print_named_tree_line(page_io& io, std::string_view line, std::string_view long_name) {
  const bool own_name = long_name == tree_folder_name(line);
  const int columns =
      io.con.output_is_screen() ? row_columns(io.scr) : std::numeric_limits<int>::max();
  write_column_row(io.con, line, own_name ? std::string_view() : long_name, columns);
  io.con.write("\n");
}

std::string_view tree_page::shown_long_name(std::size_t line) const {
  if (!long_names_shown || long_names == nullptr || line >= long_names->size()) return {};
  const std::string_view name = (*long_names)[line];
  return name == tree_folder_name(lines[line]) ? std::string_view() : name;
}

std::string_view tree_folder_name(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  line.remove_prefix(first);
  const std::size_t cut = line.find_last_of("\\:");
  return cut == std::string_view::npos ? line : line.substr(cut + 1);
}

std::optional<int> type_ahead::find(char typed, clock::time_point now, const tree_page& tree,
                                    int current) {
  if (tree.lines.empty()) return std::nullopt;
  const bool goes_on = last_ && now - *last_ < new_search_after;
  last_ = now;
  if (!goes_on) typed_.clear();
  typed_ += typed;
  // A search that grows may stay on the line it found; a new one looks past it.
  if (const auto found =
          first_beginning_with(tree, current + (typed_.size() > 1 ? 0 : 1), typed_)) {
    return found;
  }
  // The same letter again and again steps through the folders it begins.
  const bool one_letter = std::all_of(typed_.begin(), typed_.end(), [this](char c) {
    return ascii_upper(c) == ascii_upper(typed_.front());
  });
  if (one_letter) {
    return first_beginning_with(tree, current + 1, typed_.substr(0, 1));
  }
  return std::nullopt;
}

std::string take_tree_selection(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : line.substr(first);
}

std::uint8_t swap_nibbles(std::uint8_t attribute) {
  return static_cast<std::uint8_t>(((attribute & 0x0F) << 4) | ((attribute & 0xF0) >> 4));
}

void draw_tree_page(page_io& io, const tree_page& tree, int top, int row, int attribute,
                    int height) {
  clear_screen(io.scr, io.screen_attr);
  for (int i = 0; i < height; ++i) draw_tree_line(io, tree, top + i, i, io.screen_attr);
  draw_tree_line(io, tree, top + row, row, attribute);
}

void show_tree_line(page_io& io, const tree_page& tree, tree_view& view, int line) {
  const int selected = view.top + view.row;
  if (line >= view.top && line < view.top + view.height) {
    draw_tree_line(io, tree, selected, view.row, io.screen_attr);
    view.row = line - view.top;
    draw_tree_line(io, tree, line, view.row, view.highlight);
    return;
  }
  view.top = line < view.top ? line : line - view.height + 1;
  view.top = std::clamp(view.top, 0, std::max(line_count(tree) - view.height, 0));
  view.row = line - view.top;
  draw_tree_page(io, tree, view.top, view.row, view.highlight, view.height);
}

void tree_scan_key(page_io& io, const tree_page& tree, tree_view& view, key pressed) {
  const int count = line_count(tree);
  const int height = view.height;
  if (pressed == keys::up) {
    move_up(io, tree, view);
    return;
  }
  if (pressed == keys::down) {
    move_down(io, tree, view);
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
  draw_tree_page(io, tree, view.top, view.row, view.highlight, height);
}

std::optional<std::string> browse_tree(page_io& io, const tree_page& tree) {
  if (tree.lines.empty()) return std::nullopt;  // nothing to pick
  type_ahead typing;
  take_page_size(io);
  tree_view view;
  view.height = page_height(io);
  view.highlight = swap_nibbles(io.screen_attr);
  draw_tree_page(io, tree, 0, 0, view.highlight, view.height);
  for (;;) {
    // The tree stays when the run ends, by Esc or by a signal; the shell's prompt comes below
    // it instead of over its first line.
    set_exit_cursor(io.scr, last_shown_row(tree, view), 0);
    const key pressed = io.con.read_key();
    if (terminal_event(pressed)) {
      refit_tree(io, tree, view);
      continue;
    }
    if (pressed == keys::escape || pressed == keys::enter) clear_exit_cursor(io.scr);
    if (pressed == keys::escape) {
      set_cursor(io.scr, last_shown_row(tree, view), 0);
      return std::nullopt;
    }
    if (pressed == keys::enter) {
      return take_tree_selection(tree.lines[static_cast<std::size_t>(view.top + view.row)]);
    }
    if (pressed.extended()) {
      typing.reset();
      tree_scan_key(io, tree, view, pressed);
    } else if (pressed.code >= 0x20 && pressed.code < 0x7F) {
      const std::optional<int> found = typing.find(
          static_cast<char>(pressed.code), type_ahead::clock::now(), tree, view.top + view.row);
      if (found) show_tree_line(io, tree, view, *found);
    }
  }
}

}  // namespace vux
