/*
 * Runs the tree browser against an in-memory screen and a queue of keys, then compares the
 * screen's cells, the returned path and the cursor with what is expected. Tests that call the
 * whole browser queue their keys first, ending with Enter or Escape, because it goes on reading
 * until one of them; an empty tree is left without a read. Others call the key handler and the
 * page drawing directly on a view they hold, so that they can check the top line and row after a
 * step. Type-ahead is tested with times passed in, then through the browser, and the plain
 * printing of lines comes without a browser.
 */
#include "tree/tree_browser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/screen_run.h"

namespace vux {
namespace {

using testing::screen_run;

// Line 0 is the start directory, line i directory D<i> below it.
std::vector<std::string> make_tree(int lines) {
  // Three lines give " C:", "   C:\D1" and "   C:\D2", indented as make_tree_line does it: one
  // space at depth 0, three at depth 1. Zero lines give an empty tree.
  std::vector<std::string> tree_lines;
  if (lines > 0) tree_lines.push_back(" C:");
  for (int i = 1; i < lines; ++i) tree_lines.push_back("   C:\\D" + std::to_string(i));
  return tree_lines;
}

// The tree is a public member that browse() reads when called, so a test may replace it or single
// lines of it up to then.
struct browser_rig : screen_run {
  explicit browser_rig(int lines, int page_lines = 25, int columns = 80)
      : screen_run(25, page_lines, true, columns), tree_lines(make_tree(lines)) {}

  // Gives the picked path without its indentation, or nullopt when nothing was picked. An empty
  // string is a pick too, so the two must not be treated alike.
  std::optional<std::string> browse() { return browse_tree(io, tree_lines); }

  std::vector<std::string> tree_lines;

  // True when each cell of the row's text has attribute 0x70 and the cell just after it is back to
  // 0x07, so a highlight that is too short or too long fails. A blank row never counts. The values
  // are fixed, so this does not serve a rig with another screen_attr.
  bool highlighted(int row) {
    const std::string text = row_text(row);
    if (text.empty()) return false;
    for (std::size_t column = 0; column < text.size(); ++column) {
      if (model().cell(row, static_cast<int>(column)).attribute != 0x70) return false;
    }
    return model().cell(row, static_cast<int>(text.size())).attribute == 0x07;
  }

  // Screen rows 0 on show lines top on; row `row` alone is highlighted; the rest are blank.
  void expect_page(int top, int row, int height, const std::string& name) {
    const int count = static_cast<int>(tree_lines.size());
    // Goes over all the screen's rows, not just the page's, so that text or a second highlight
    // left over from an earlier page is caught.
    for (int i = 0; i < model().rows(); ++i) {
      const int line = top + i;
      const std::string expected =
          i < height && line < count ? tree_lines[static_cast<std::size_t>(line)] : "";
      EXPECT_EQ(row_text(i), expected) << name << ", screen row " << i;
      EXPECT_EQ(highlighted(i), i == row) << name << ", screen row " << i;
    }
  }
};

TEST(browse_tree, the_key_table) {
  struct key_case {
    const char* name;
    int lines;
    std::initializer_list<key> pressed;
    int top;
    int row;
  };
  // The top line can be at most lines - 25, so 15 for 40 lines. With 80 lines, two Downs give row
  // 2, two PgDn take the top to 25 and 50, and PgUp brings it back to 25 with the row still 2.
  // With 40 lines the first PgDn would need top 25, which is past 15, so it ends at top 15, row
  // 24.
  const key_case cases[] = {
      {"a short tree: Down stops on the last line",
       5,
       {keys::down, keys::down, keys::down, keys::down, keys::down, keys::down},
       0,
       4},
      {"a short tree: End selects the last line", 5, {keys::end}, 0, 4},
      {"a short tree: PgDn selects the last line", 5, {keys::page_down}, 0, 4},
      {"a short tree: PgUp selects the first line", 5, {keys::end, keys::page_up}, 0, 0},
      {"a short tree: Home selects the first line", 5, {keys::end, keys::home}, 0, 0},
      {"one page: Down on the bottom row does not scroll", 25, {keys::end, keys::down}, 0, 24},
      {"Up on the first line", 40, {keys::up}, 0, 0},
      {"Down on the last line", 40, {keys::end, keys::down}, 15, 24},
      {"Down past the bottom row scrolls",
       40,
       {keys::end, keys::home, keys::page_down, keys::page_up, keys::end, keys::up},
       15,
       23},
      {"PgUp from a top below the page height selects the first line",
       40,
       {keys::down, keys::down, keys::end, keys::up, keys::page_up},
       0,
       0},
      {"PgUp from a top of the page height keeps the row",
       80,
       {keys::down, keys::down, keys::page_down, keys::page_up},
       0,
       2},
      {"PgUp from further down moves the page",
       80,
       {keys::down, keys::down, keys::page_down, keys::page_down, keys::page_up},
       25,
       2},
      {"PgDn past the end: the last page, its last line",
       40,
       {keys::down, keys::page_down},
       15,
       24},
      {"other keys do nothing",
       40,
       {character_key('a'), keys::f1, keys::delete_key, character_key(' ')},
       0,
       0},
  };
  for (const auto& c : cases) {
    browser_rig rig(c.lines);
    rig.press(c.pressed);
    // The page stays on the screen after Escape, which is why it can be checked once browse() has
    // returned.
    rig.press({keys::escape});
    EXPECT_FALSE(rig.browse()) << c.name;
    rig.expect_page(c.top, c.row, 25, c.name);
  }
}

TEST(browse_tree, up_and_down_send_a_line_or_a_scroll_not_a_page) {
  browser_rig rig(100);
  tree_view view;
  view.height = 25;
  draw_tree_page(rig.io, rig.tree_lines, 0, 0, view.highlight, view.height);
  // The first flush sends what earlier steps left waiting, so it is not counted; the second sends
  // the key's own output before the size is read. Without either, bytes would be charged to the
  // wrong key.
  auto bytes_of = [&](key pressed) {
    rig.video.flush();
    const std::size_t before = rig.terminal.sent.size();
    tree_scan_key(rig.io, rig.tree_lines, view, pressed);
    rig.video.flush();
    return rig.terminal.sent.size() - before;
  };
  const std::size_t page = bytes_of(keys::page_down);
  // PgDn left top 25, row 0. These 24 moves reach row 24 without scrolling, so the next Down has
  // to scroll and the Up after it stays on the page; the asserts make sure that the right kind of
  // move is measured.
  for (int i = 0; i < 24; ++i) tree_scan_key(rig.io, rig.tree_lines, view, keys::down);
  ASSERT_EQ(view.row, 24);  // the bottom row
  const std::size_t scroll = bytes_of(keys::down);
  ASSERT_EQ(view.top, 26);
  const std::size_t line = bytes_of(keys::up);
  // Multiplying the small side avoids the rounding of an integer division: a scroll must cost less
  // than a fifth of a page, a line move less than a tenth.
  EXPECT_LT(scroll * 5, page) << scroll << " bytes for a scroll, " << page << " for a page";
  EXPECT_LT(line * 10, page) << line << " bytes for a line, " << page << " for a page";
}

TEST(browse_tree, enter_picks_the_highlighted_directory) {
  browser_rig rig(40);
  rig.press({keys::down, keys::down, keys::enter});
  EXPECT_EQ(rig.browse(), "C:\\D2");

  // The root line of a walk from a lone backslash stands for the root of the current drive.
  browser_rig root(3);
  root.tree_lines = {" ", "   \\DOS", "   \\UTIL"};
  root.press({keys::enter});
  // The picked line is only indentation, so an empty path remains. The comparison fails for
  // nullopt, which would mean that nothing was picked.
  EXPECT_EQ(root.browse(), "");
}

TEST(browse_tree, esc_leaves_the_tree_and_puts_the_cursor_below_it) {
  for (const int lines : {3, 40}) {
    browser_rig rig(lines);
    rig.press({keys::down, keys::escape});
    EXPECT_FALSE(rig.browse());
    // The cursor is left at the start of the last tree row shown: row 2 for three lines, row 24
    // for forty.
    EXPECT_EQ(rig.video.read_cursor(), (cursor_position{std::min(lines, 25) - 1, 0})) << lines;
    rig.expect_page(0, 1, 25, std::to_string(lines) + " lines");
  }
}

TEST(browse_tree, an_empty_tree_offers_nothing_to_pick) {
  browser_rig rig(0);
  EXPECT_FALSE(rig.browse());
  // No key is queued here, so the browser has to return before it asks for one.
  EXPECT_EQ(rig.con.keys_read, 0);
}

TEST(browse_tree, a_long_line_is_cut_at_the_last_column_and_picked_whole) {
  // 107 characters: too long for 80 or 60 columns, whole on 120.
  const std::string path = "   C:\\" + std::string(60, 'A') + "\\" + std::string(40, 'B');
  for (const int columns : {80, 120, 60}) {
    browser_rig rig(3, 25, columns);
    rig.tree_lines[1] = path;
    rig.press({keys::down, keys::enter});
    EXPECT_EQ(rig.browse(), path.substr(3)) << columns;
    // A narrower terminal shows what fits of the 80 columns.
    const std::size_t shown = static_cast<std::size_t>(std::max(columns, 80));
    EXPECT_EQ(rig.row_text(1), path.substr(0, shown)) << columns;
    EXPECT_TRUE(rig.highlighted(1)) << columns;
    // The next tree line is still on its own row, so the long line did not wrap onto it.
    EXPECT_EQ(rig.row_text(2), "   C:\\D2") << columns;
  }
}

TEST(browse_tree, a_resize_keeps_the_highlighted_line_and_the_top_line_where_it_fits) {
  struct resize_case {
    const char* name;
    std::initializer_list<key> before;
    int rows;
    int top, row;  // after the resize
  };
  const resize_case cases[] = {
      {"taller: the same page, longer", {}, 40, 6, 24},
      {"lower: the highlighted line on the bottom row", {}, 10, 21, 9},
      {"taller at the end: the top line comes back", {keys::end}, 40, 19, 39},
  };
  for (const auto& c : cases) {
    browser_rig rig(59);
    rig.io.page_follows_screen = true;
    std::vector<key> pressed(30, keys::down);  // line 30 highlighted, line 6 at the top
    pressed.insert(pressed.end(), c.before);
    pressed.push_back(keys::resized);
    pressed.push_back(keys::escape);
    rig.con.keys.assign(pressed.begin(), pressed.end());
    rig.con.on_read_key = [&] {
      // The resized key is the last but one in the queue, number 31 when no extra keys are given.
      // The terminal changes at that read, so the new size is in place when the browser handles
      // the key.
      if (rig.con.keys_read == static_cast<int>(pressed.size()) - 1)
        rig.terminal.resize(c.rows, 80);
    };
    EXPECT_FALSE(rig.browse());
    rig.expect_page(c.top, c.row, c.rows, c.name);
  }
}

TEST(browse_tree, after_a_resume_the_screen_is_a_fresh_redraw) {
  browser_rig rig(59);
  rig.press({keys::down, keys::down, keys::resumed, keys::escape});
  rig.con.on_read_key = [&] {
    // The third key is the resumed one; the flag is set at its read, before the browser acts on
    // it.
    if (rig.con.keys_read == 3) rig.terminal.resumed_since = true;
  };
  rig.browse();
  rig.expect_page(0, 2, 25, "after the resume");
}

TEST(browse_tree, a_signal_at_a_key_leaves_the_cursor_below_the_tree) {
  for (const int lines : {3, 40}) {
    browser_rig rig(lines);
    rig.press({keys::page_down, keys::escape});
    std::vector<std::string> at_reads;
    // Takes, at each of the two reads, the text that would be sent if the program had to leave
    // there, so the expected list holds two entries.
    rig.con.on_read_key = [&] { at_reads.push_back(rig.video.leave_text()); };
    rig.browse();
    // The last line shown: line 2 of three, or line 39 on row 24 after PgDn.
    const int last_row = std::min(lines, 25) - 1;
    // Terminal rows count from 1, so row 24 becomes 25 in the sequence. The newline after it then
    // takes the cursor below the tree, scrolling when that was the bottom row.
    const std::string below = "\x1b[" + std::to_string(last_row + 1) + ";1H\r\n";
    EXPECT_EQ(at_reads, (std::vector<std::string>{below, below})) << lines;
  }
}

TEST(browse_tree, the_highlight_swaps_the_screen_attributes_nibbles) {
  EXPECT_EQ(swap_nibbles(0x07), 0x70);
  EXPECT_EQ(swap_nibbles(0x1F), 0xF1);
  browser_rig rig(5);
  rig.io.screen_attr = 0x1F;
  rig.press({keys::down, keys::escape});
  rig.browse();
  EXPECT_EQ(rig.model().cell(1, 0).attribute, 0xF1);
  EXPECT_EQ(rig.model().cell(0, 0).attribute, 0x1F);
  EXPECT_EQ(rig.model().cell(1, 40).attribute, 0x1F);
  EXPECT_EQ(rig.model().cell(24, 79).attribute, 0x1F);
}

TEST(print_tree, writes_one_line_a_directory_and_reads_no_key) {
  browser_rig rig(30);
  // With the screen off, the output is collected in `redirected` instead of `written`.
  rig.con.screen = false;
  for (const auto& line : rig.tree_lines) print_tree_line(rig.con, line);
  std::string expected;
  for (const auto& line : rig.tree_lines) expected += line + "\n";
  EXPECT_EQ(rig.con.redirected, expected);
  EXPECT_EQ(rig.con.keys_read, 0);
}

// Whatever -l says, moves of the highlight leave the screen as a redraw of the same top line
// and row would.
TEST(browse_tree, moves_agree_with_a_full_redraw) {
  // The fixed seed makes the same key sequences come up in each run, so a failing trial can be
  // repeated.
  std::mt19937 random(11);
  for (const int page_lines : {10, 25, 60}) {
    for (const int lines : {1, 6, 10, 25, 26, 90}) {
      for (int trial = 0; trial < 6; ++trial) {
        const std::string name = "page_lines " + std::to_string(page_lines) + ", " +
                                 std::to_string(lines) + " lines, trial " + std::to_string(trial);
        browser_rig rig(lines, page_lines);
        tree_view view;
        view.height = std::min(page_lines, 25);
        draw_tree_page(rig.io, rig.tree_lines, 0, 0, view.highlight, view.height);
        // Page keys last, so that some sequences can leave them out.
        const key moves[] = {keys::up,  keys::down,    keys::up,       keys::down,
                             keys::up,  keys::down,    keys::f1,       keys::home,
                             keys::end, keys::page_up, keys::page_down};
        // Even trials draw from the first seven entries, which are Up, Down and F1 alone. A page
        // drawn anew would cover up whatever a line move had left wrong on the screen.
        const unsigned choices = trial % 2 == 0 ? 7 : 11;
        for (int step = 0; step < 120; ++step) {
          tree_scan_key(rig.io, rig.tree_lines, view, moves[random() % choices]);
          // Holds after each key: the highlight is on a line that exists, and the page never
          // starts so low that rows stay empty needlessly. For 90 lines and a height of 25 the top
          // is at most 65; for a tree that fits it is 0.
          ASSERT_GE(view.row, 0) << name;
          ASSERT_LT(view.row, std::min(lines, view.height)) << name;
          ASSERT_GE(view.top, 0) << name;
          ASSERT_LE(view.top, std::max(0, lines - view.height)) << name;
        }
        // A second rig of the same size draws the final top and row once on an untouched screen,
        // as the standard for the screen reached step by step.
        browser_rig fresh(lines, page_lines);
        draw_tree_page(fresh.io, fresh.tree_lines, view.top, view.row, view.highlight, view.height);
        EXPECT_TRUE(testing::same_cells(rig.model(), fresh.model())) << name;
      }
    }
  }
}

// A small tree with long names, as a host drive gives them.
struct named_tree {
  // Both vectors go by the same index. The root has no long name, "Bash" differs from BASH in case
  // alone, and USR is the same in both.
  std::vector<std::string> lines{
      " C:",       "   C:\\BIN", "   C:\\BOOT", "   C:\\MYDOCU~1", "      C:\\MYDOCU~1\\BASH",
      "   C:\\USR"};
  std::vector<std::string> long_names{"", "bin", "boot", "My Documents", "Bash", "USR"};
};

TEST(type_ahead, the_letters_typed_find_the_next_folder_whose_name_begins_so) {
  const named_tree tree;
  const tree_page page(tree.lines, tree.long_names, false);
  struct typed_case {
    char typed;
    int at_ms;  // since the first letter
    std::optional<int> line;
  };
  // Each from the line the one before found (line 0 at first).
  const typed_case cases[] = {
      {'b', 0, 1},     // BIN
      {'o', 300, 2},   // "bo": BOOT, the search going on
      {'b', 1500, 4},  // a pause: a new search from the line after BOOT
      {'B', 1700, 1},  // "bb" begins no name: the next folder that begins with b, round
      {'m', 3000, 3},  // MYDOCU~1 by its 8.3 name
      {'y', 3100, 3},
      {' ', 3200, 3},             // "my " by the long name alone
      {'D', 3300, 3},             // a-z in either case
      {'x', 3400, std::nullopt},  // "my dx" begins nothing: the highlight stays
      {'u', 9000, 5},             // USR, a long name that is its 8.3 name
  };
  type_ahead typing;
  const auto start = type_ahead::clock::now();
  int current = 0;
  for (const auto& c : cases) {
    const std::optional<int> found =
        typing.find(c.typed, start + std::chrono::milliseconds(c.at_ms), page, current);
    EXPECT_EQ(found, c.line) << "'" << c.typed << "' at " << c.at_ms << " ms";
    // A search that finds nothing leaves the current line alone, as the browser leaves its
    // highlight.
    if (found) current = *found;
  }
  // The name is what follows the last separator: empty for a bare drive, the whole text after the
  // indentation when there is none.
  EXPECT_EQ(tree_folder_name("      C:\\MYDOCU~1\\BASH"), "BASH");
  EXPECT_EQ(tree_folder_name(" C:"), "");
  EXPECT_EQ(tree_folder_name("   SUB"), "SUB");
}

TEST(browse_tree, typing_moves_the_highlight_and_long_names_show_after_the_paths) {
  named_tree tree;
  browser_rig rig(0, 4);  // a page of four lines: USR lies below it
  rig.press({character_key('u'), keys::enter});
  EXPECT_EQ(browse_tree(rig.io, tree_page(tree.lines, tree.long_names, true)), "C:\\USR");
  EXPECT_EQ(rig.row_text(0), "   C:\\BOOT  boot") << "the page moved just so far for USR";
  EXPECT_EQ(rig.row_text(1), "   C:\\MYDOCU~1  My Documents");
  EXPECT_EQ(rig.row_text(2), "      C:\\MYDOCU~1\\BASH  Bash");
  EXPECT_EQ(rig.row_text(3), "   C:\\USR") << "no long name that is the 8.3 name itself";
  EXPECT_TRUE(rig.highlighted(3));
  // A move on the page redraws two lines; the highlight takes the long name along.
  browser_rig on_page(0);
  on_page.press({character_key('m'), character_key('y'), character_key(' '), keys::enter});
  EXPECT_EQ(browse_tree(on_page.io, tree_page(tree.lines, tree.long_names, true)), "C:\\MYDOCU~1");
  EXPECT_TRUE(on_page.highlighted(3));
  EXPECT_FALSE(on_page.highlighted(0));
  // Without -n the long names are only found, not shown.
  browser_rig plain(0);
  plain.press({character_key('b'), character_key('a'), keys::enter});
  EXPECT_EQ(browse_tree(plain.io, tree_page(tree.lines, tree.long_names, false)),
            "C:\\MYDOCU~1\\BASH");
  EXPECT_EQ(plain.row_text(3), "   C:\\MYDOCU~1");
}

TEST(print_tree, with_long_names_each_line_shows_its_folders_and_is_cut_at_the_edge) {
  browser_rig rig(0, 25, 30);
  print_named_tree_line(rig.io, "   C:\\MYDOCU~1", "My Documents Folder");
  print_named_tree_line(rig.io, "   C:\\BIN", "BIN");
  print_named_tree_line(rig.io, "   C:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ", "x");
  rig.con.written.erase(0, rig.con.written.find_first_not_of('\n'));  // the row count's
  // On 30 columns the first path takes 14 and the gap 2, which leaves 14 for "My Documents F".
  // BIN's long name equals its 8.3 name and is left out. The last path is itself cut after X, so
  // nothing of its long name fits.
  EXPECT_EQ(rig.con.written,
            "   C:\\MYDOCU~1  My Documents F\n   C:\\BIN\n   C:\\ABCDEFGHIJKLMNOPQRSTUVWX\n");
  rig.con.screen = false;
  // Redirected output is not cut: this line has 35 characters on a 30-column rig. The newline in
  // the name becomes '?', since it would otherwise split one folder over two lines.
  print_named_tree_line(rig.io, "   C:\\MYDOCU~1", "My\nDocuments Folder");
  EXPECT_EQ(rig.con.redirected, "   C:\\MYDOCU~1  My?Documents Folder\n") << "rows stay rows";
}

}  // namespace
}  // namespace vux
