/*
 * Drives the viewer's key loop on a simulated screen and compares what is left there with pages
 * worked out from the cell numbers alone. Most tests queue keys, call view_list, and check the
 * returned state and the rows through expect_page. Others call start_view and draw_view_page
 * themselves to make a reference screen, which must match cell for cell the one reached by keys.
 * The rest cover headers, resizing, resuming, signals and redirected output.
 */
#include "listing/viewer_key_loop.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/screen_run.h"

namespace vux {
namespace {

using testing::screen_run;

// Cell i shows its number; the last two are shorter, as the summary cells are.
view_cells numbered_cells(int count) {
  view_cells cells;
  for (int i = 0; i < count; ++i) {
    std::string cell = (i < count - 2 ? "cell " : "summary ") + std::to_string(i);
    // Padding to 39 columns puts the bar in column 39 and the right cell in column 41, as entry
    // cells do.
    if (i < count - 2) cell.resize(39, ' ');
    cells.add(cell);
  }
  return cells;
}

// Builds a row as a full redraw does. Two full cells and the bar make 39 + 2 + 39 = 80 columns, so
// the cut to 79 drops the right cell's last blank. A `right` past the last cell leaves the left
// cell alone, without a bar.
std::string row_of(const view_cells& cells, int left, int right, std::size_t width = 79) {
  std::string row(cells.text(static_cast<std::size_t>(left)));
  if (right < static_cast<int>(cells.size())) {
    row += "| ";
    row += cells.text(static_cast<std::size_t>(right));
  }
  row.resize(std::min(row.size(), width));
  return row;
}

// For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
// text is erased.
std::string trimmed(std::string text) { return text.erase(text.find_last_not_of(' ') + 1); }

// The page from cell `top` on screen rows origin on: top + r on the left, top + R + r on the
// right; or, one cell a row, top + r alone.
void expect_page(screen_run& rig, const view_cells& cells, int origin, int top, int height,
                 const std::string& name, int per_row = 2) {
  const int count = static_cast<int>(cells.size());
  // Rounds up, so that an odd cell gets a row of its own. On a page that is not full, the right
  // column starts at top + rows, not top + height: 12 cells make 6 rows, with cell 6 beside cell
  // 0.
  const int rows = std::min((count - top + per_row - 1) / per_row, height);
  for (int r = 0; r < rows; ++r) {
    const std::string expected = per_row == 2
                                     ? row_of(cells, top + r, top + rows + r)
                                     : std::string(cells.text(static_cast<std::size_t>(top + r)));
    EXPECT_EQ(rig.row_text(origin + r), trimmed(expected)) << name << ", screen row " << origin + r;
  }
}

TEST(view_list, the_examples_on_a_25_row_screen) {
  struct example {
    const char* name;
    int cells;
    std::initializer_list<key> pressed;
    int top;     // the top cell at the end
    int origin;  // the page's first screen row
    int keys_read;
  };
  // A count of n in a name means n entries, thus n + 2 cells. A full page holds 50, so 102 cells
  // have their last top at 52, which also stops PgDn from 40 short of 65. With 49 cells the page
  // has all 25 rows, so keys are read, but a cell is missing to fill it and Up and Down do
  // nothing. Six rows ending on row 24 start at 24 - 6 + 1 = 19.
  const example examples[] = {
      {"count 10: six rows at the bottom, no key read", 12, {}, 0, 19, 0},
      {"count 3: the summary cells at the top of the right column", 5, {}, 0, 22, 0},
      {"count 47: Up and Down do nothing", 49, {keys::up, keys::down, keys::escape}, 0, 0, 3},
      {"count 47: End, PgDn, PgUp and Home redraw cell 0",
       49,
       {keys::end, keys::page_down, keys::page_up, keys::home, keys::escape},
       0,
       0,
       5},
      {"count 100: End", 102, {keys::end, keys::escape}, 52, 0, 2},
      {"count 100: Down at the end does nothing",
       102,
       {keys::end, keys::down, keys::enter},
       52,
       0,
       3},
      {"count 100: PgDn from 40 goes to 52",
       102,
       {keys::end, keys::up, keys::up, keys::up, keys::up, keys::up, keys::up, keys::up, keys::up,
        keys::up, keys::up, keys::up, keys::up, keys::page_down, keys::escape},
       52,
       0,
       15},
      {"count 100: PgUp from 10 goes to 0",
       102,
       {keys::down, keys::down, keys::down, keys::down, keys::down, keys::down, keys::down,
        keys::down, keys::down, keys::down, keys::page_up, keys::escape},
       0,
       0,
       12},
      {"count 100: Down from 0", 102, {keys::down, keys::escape}, 1, 0, 2},
      {"letters, digits and function keys do nothing",
       102,
       {character_key('a'), character_key('7'), keys::f1, keys::insert, keys::escape},
       0,
       0,
       5},
  };
  for (const auto& e : examples) {
    screen_run rig;
    rig.press(e.pressed);
    const auto cells = numbered_cells(e.cells);
    const view_state view = view_list(rig.io, cells);
    EXPECT_EQ(view.top, e.top) << e.name;
    EXPECT_EQ(view.page.origin, e.origin) << e.name;
    EXPECT_EQ(rig.con.keys_read, e.keys_read) << e.name;
    expect_page(rig, cells, e.origin, e.top, 25, e.name);
  }
}

TEST(view_list, down_brings_the_next_cell_of_each_column_to_the_bottom_row) {
  screen_run rig;
  rig.press({keys::down, keys::escape});
  const auto cells = numbered_cells(102);
  view_list(rig.io, cells);
  // With the top at cell 1, the left column ends at 1 + 24 = 25 and the right one at 25 + 25 = 50.
  // These are the two cells that the one-line move draws after scrolling.
  EXPECT_EQ(rig.row_text(24), trimmed(row_of(cells, 25, 50)));
  EXPECT_EQ(rig.row_text(0), trimmed(row_of(cells, 1, 26)));
  const screen_model& model = rig.model();
  EXPECT_EQ(model.cell(24, 0).character, 'c');
  EXPECT_EQ(model.cell(24, 39).character, '|');
  EXPECT_EQ(model.cell(24, 41).character, 'c');
}

TEST(view_list, a_redraw_clears_and_takes_rows_0_on_in_the_screen_attribute) {
  for (const int page_lines : {10, 25}) {
    screen_run rig(25, page_lines);
    rig.io.screen_attr = 0x1F;
    rig.write_lines(3);
    // PgDn goes to cell page_lines and Down one further, so the last row comes from a scroll and
    // the others from a redraw. The attribute check thus covers the clear, the written text and
    // the scrolled-in row.
    rig.press({keys::page_down, keys::down, keys::escape});
    const auto cells = numbered_cells(102);
    const view_state view = view_list(rig.io, cells);
    EXPECT_EQ(view.page.origin, 0) << page_lines;
    expect_page(rig, cells, 0, page_lines + 1, page_lines, std::to_string(page_lines));
    for (int row = 0; row < 25; ++row) {
      if (row >= page_lines) {
        EXPECT_EQ(rig.row_text(row), "") << page_lines << ", row " << row;
      }
      for (int column = 0; column < 80; ++column) {
        // An assertion that ends the test, so that one wrong attribute does not report up to 2000
        // cells.
        ASSERT_EQ(rig.model().cell(row, column).attribute, 0x1F)
            << page_lines << ", row " << row << ", column " << column;
      }
    }
  }
}

TEST(view_list, the_first_screen_goes_below_the_earlier_output) {
  // With fewer rows than the screen the earlier output stays above the page.
  screen_run rig(25, 10);
  rig.write_lines(30);
  rig.press({keys::down, keys::down, keys::escape});
  const auto cells = numbered_cells(102);
  const view_state view = view_list(rig.io, cells);
  EXPECT_EQ(view.page.origin, 15);
  expect_page(rig, cells, 15, 2, 10, "two Downs");
  // The rows start below the cursor's row, left blank by the last line's newline.
  EXPECT_EQ(rig.row_text(14), "");
  EXPECT_EQ(rig.row_text(13), "earlier line 29");
  EXPECT_EQ(rig.row_text(0), "earlier line 16");
}

TEST(view_list, a_header_stands_above_the_page_on_every_screen) {
  screen_run rig(25);
  clear_screen(rig.scr, 0x07);  // as the driver clears after a pick
  const auto cells = numbered_cells(102);
  const std::string header = " Directory of C:\\SRC";
  // The first screen, then a redraw, then one-line moves.
  for (const auto& pressed : {std::initializer_list<key>{keys::escape},
                              {keys::page_down, keys::escape},
                              {keys::page_down, keys::down, keys::up, keys::down, keys::escape}}) {
    screen_run run(25);
    clear_screen(run.scr, 0x07);
    run.press(pressed);
    const view_state view = view_list(run.io, cells, header);
    // On the first screen a newline comes before the header, and the 24 rows after it scroll the
    // screen by one, which brings the header to row 0. A redraw clears and writes the header on
    // row 0 directly. Both ways the page starts on row 1, and one-line moves scroll from there
    // down, leaving the header in place.
    EXPECT_EQ(view.page.origin, 1);
    EXPECT_EQ(view.page.height, 24) << "the header takes a row of the page";
    EXPECT_EQ(run.row_text(0), header);
    expect_page(run, cells, 1, view.top, 24, "top " + std::to_string(view.top));
  }
  // A list that fits under the header ends at once.
  rig.press({keys::escape});
  // Ten cells take five rows, fewer than the page's 24, so the queued Esc stays unread.
  const view_state short_list = view_list(rig.io, numbered_cells(10), header);
  EXPECT_EQ(rig.con.keys_read, 0);
  EXPECT_EQ(rig.row_text(short_list.page.origin - 1), header);
}

// Whatever -l says and wherever the first screen landed, one-line moves leave the screen as
// a full redraw of the same top cell would.
TEST(view_list, one_line_moves_agree_with_a_full_redraw) {
  // A fixed seed, with the keys taken by plain remainder, gives the same sequences on every run,
  // so a failing trial can be repeated from its name.
  std::mt19937 random(7);
  // Page keys last, so that some sequences can leave them out.
  const key choices[] = {keys::up,   keys::down, keys::up,      keys::down,
                         keys::up,   keys::down, keys::f1,      character_key('x'),
                         keys::home, keys::end,  keys::page_up, keys::page_down};
  for (const int page_lines : {10, 25, 60}) {
    for (const int earlier : {0, 3, 40}) {
      for (const int count : {21, 60, 102, 257}) {
        for (int trial = 0; trial < 6; ++trial) {
          const std::string name = "page_lines " + std::to_string(page_lines) + ", " +
                                   std::to_string(earlier) + " lines before, " +
                                   std::to_string(count) + " cells, trial " + std::to_string(trial);
          // Even trials draw from the first eight choices only and never redraw the whole page, so
          // the page stays where the first screen landed. Odd trials use all twelve.
          const bool with_page_keys = trial % 2 == 1;
          screen_run rig(25, page_lines);
          rig.write_lines(earlier);
          const auto cells = numbered_cells(count);
          view_state view = start_view(rig.io, cells);
          draw_view_page(rig.io, cells, view, 0);
          bool redrawn = false;
          for (int step = 0; step < 80; ++step) {
            const key pressed = choices[random() % (with_page_keys ? 12 : 8)];
            // view_scan_key takes extended keys only; the key loop drops plain characters such as
            // x in the same way.
            if (!pressed.extended()) continue;
            // Home, End, PgUp and PgDn draw the whole page even when the top cell stays the same.
            // From then on the page stands at row 0 and the earlier output is gone, so one such
            // key settles it for the rest of the trial.
            redrawn =
                redrawn || (pressed != keys::up && pressed != keys::down && pressed != keys::f1);
            view_scan_key(rig.io, cells, view, pressed);
          }
          screen_run fresh(25, page_lines);
          fresh.write_lines(earlier);
          view_state redraw = start_view(fresh.io, cells);
          // Marking the reference as drawn makes draw_view_page clear first and start at row 0.
          // Left false, the page is written below the same earlier lines, as the first screen was.
          redraw.drawn = redrawn;
          draw_view_page(fresh.io, cells, redraw, view.top);
          EXPECT_EQ(view.page.origin, redraw.page.origin) << name;
          EXPECT_TRUE(testing::same_cells(rig.model(), fresh.model())) << name;
        }
      }
    }
  }
}

TEST(view_list, a_resize_redraws_the_page_for_the_new_size_from_the_same_top_cell) {
  struct resize_case {
    const char* name;
    std::initializer_list<key> before;
    int rows, columns;
    int top;  // after the resize
    int per_row;
  };
  // At 40 rows two columns hold 80 of the 102 cells, so the last top is 22: a top of 3 stays,
  // while End's 52 comes back to 22. A width of 70 is below the 79 columns two cells need, so each
  // row shows one cell and 20 rows from cell 3 are still full.
  const resize_case cases[] = {
      {"taller and wider", {keys::down, keys::down, keys::down}, 40, 100, 3, 2},
      {"lower and too narrow for two: one a row",
       {keys::down, keys::down, keys::down},
       20,
       70,
       3,
       1},
      {"taller at the end: the top cell comes back to fill the page", {keys::end}, 40, 100, 22, 2},
  };
  for (const auto& c : cases) {
    screen_run rig(25, 25);
    rig.io.page_follows_screen = true;
    const auto cells = numbered_cells(102);
    rig.press(c.before);
    rig.press({keys::resized, keys::escape});
    // The resized key is the one right after those in `before`. The terminal must have its new
    // size by the time that key is returned, because the viewer takes the size while handling it.
    const int resize_read = static_cast<int>(c.before.size()) + 1;
    rig.con.on_read_key = [&] {
      if (rig.con.keys_read == resize_read) rig.terminal.resize(c.rows, c.columns);
    };
    const view_state view = view_list(rig.io, cells);
    EXPECT_EQ(view.page.height, c.rows) << c.name;
    EXPECT_EQ(view.top, c.top) << c.name;
    EXPECT_EQ(rig.io.page_lines, c.rows) << c.name;
    EXPECT_EQ(view.by_row, c.per_row == 1) << c.name;
    // The origin is 0 because the redraw after a resize clears the screen first.
    expect_page(rig, cells, 0, c.top, c.rows, c.name, c.per_row);
  }
}

TEST(view_list, after_a_resume_the_screen_is_a_fresh_redraw_of_the_page) {
  for (const int page_lines : {25, 10}) {
    const std::string name = "page_lines " + std::to_string(page_lines);
    screen_run rig(25, page_lines);
    rig.write_lines(30);
    const auto cells = numbered_cells(102);
    // The two Downs bring the top to cell 2 while the page still stands below the earlier lines.
    // The resumed key, the third one read, then makes the viewer clear and draw the page from row
    // 0.
    rig.press({keys::down, keys::down, keys::resumed, keys::escape});
    rig.con.on_read_key = [&] {
      if (rig.con.keys_read == 3) rig.terminal.resumed_since = true;  // the shell had it
    };
    const view_state view = view_list(rig.io, cells);
    EXPECT_EQ(view.top, 2) << name;

    // The reference needs no earlier lines, since drawn is set and the clear would remove them.
    screen_run fresh(25, page_lines);
    view_state redraw = start_view(fresh.io, cells);
    redraw.drawn = true;  // a PgDn then a PgUp
    draw_view_page(fresh.io, cells, redraw, 2);
    EXPECT_TRUE(testing::same_cells(rig.model(), fresh.model())) << name;
  }
}

TEST(view_list, a_signal_at_a_key_leaves_the_cursor_below_the_page) {
  screen_run rig(25, 10);
  const auto cells = numbered_cells(42);
  rig.press({keys::down, keys::escape});
  std::vector<std::string> at_reads;
  // Samples, at each key read, the text that would be sent if the program had to leave at that
  // moment. The exit cursor is set again before every read, so both samples must be equal.
  rig.con.on_read_key = [&] { at_reads.push_back(rig.video.leave_text()); };
  view_list(rig.io, cells);
  // The page is the screen's last ten rows: the shell's prompt goes below row 24.
  EXPECT_EQ(at_reads, (std::vector<std::string>(2, "\x1b[25;1H\r\n")));
  // Once view_list has returned, the text follows the real cursor again. The sequence counts from
  // 1, so row 24, column 5 is written as 25;6.
  rig.video.set_cursor(24, 5);
  EXPECT_EQ(rig.video.leave_text(), "\x1b[25;6H\r\n");  // the exit cursor is gone
}

TEST(view_list, output_off_the_screen_is_written_page_by_page_and_the_screen_left_alone) {
  screen_run rig(25, 10, false);
  const std::size_t sent_before = rig.terminal.sent.size();
  // Down only moves the top to 1 and writes nothing, as there is no screen to scroll. PgDn then
  // goes to 1 + 10 = 11 and writes a whole page, so the output holds the pages from cells 0 and
  // 11.
  rig.press({keys::down, keys::page_down, keys::escape});
  const auto cells = numbered_cells(42);
  const view_state view = view_list(rig.io, cells);
  EXPECT_EQ(view.top, 11);
  std::string expected = "\n";  // the row count's
  for (const int top : {0, 11}) {
    // Each row starts with a newline on both pages, since off the screen a later page is not
    // preceded by a clear.
    for (int r = 0; r < 10; ++r) expected += "\n" + row_of(cells, top + r, top + 10 + r);
  }
  EXPECT_EQ(rig.con.redirected, expected);
  // Nothing more was sent to the terminal: no clear, scroll or cursor move.
  EXPECT_EQ(rig.terminal.sent.size(), sent_before);
}

}  // namespace
}  // namespace vux
