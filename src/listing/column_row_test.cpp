/*
 * Checks one-entry-a-row output from single rows up to whole listings: printed, on a modelled
 * screen and in the key-driven viewer. The helpers at the top build the expected text from an
 * entry's number, so the same `row` serves the paged output and the viewer's screen. Paged cases
 * compare the fake console's complete output; viewer cases queue their keys first, run the viewer,
 * then read the screen rows back. Each looped case builds its own fake or rig, so no keys or
 * output carry over.
 */
#include "screen/column_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/paged_listing.h"
#include "listing/viewer_cells.h"
#include "listing/viewer_key_loop.h"
#include "support/fake_platform.h"
#include "support/numbered_entries.h"
#include "support/screen_run.h"

namespace vux {
namespace {

using testing::numbered_entries;
using testing::numbered_entry_text;
using testing::table_of;

const std::string prompt =
    "                   ......  Press any key to continue ......          \r";
// The prompt's closing carriage return leaves the cursor at column 0, so the 78 blanks overwrite
// it in place before the next page starts on a new line.
const std::string erased_prompt = prompt + std::string(78, ' ') + "\n";

// Even entries have a long name of their own; odd ones have their 8.3 name as it.
std::vector<std::string> long_names_of(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    // `name_view` looks into a temporary vector, so the name is copied into a string before that
    // vector goes at the end of the statement.
    names.push_back(i % 2 == 0 ? "long name " + std::to_string(i)
                               : std::string(numbered_entries(i + 1).back().name_view()));
  }
  return names;
}

// An odd entry's long name equals its 8.3 name, so its row has neither the name nor the two blanks
// before it.
std::string row(int i) {
  return numbered_entry_text(i) + (i % 2 == 0 ? "  long name " + std::to_string(i) : "") + "\n";
}

// Both ends are included: rows(0, 8) is the nine rows of a page of 10 lines.
std::string rows(int first, int last) {
  std::string out;
  for (int i = first; i <= last; ++i) out += row(i);
  return out;
}

TEST(by_row_listing, one_entry_a_row_paged_and_ended_by_the_totals) {
  struct page_case {
    const char* name;
    int count;
    int page_lines;
    std::string keys;
    std::string body;  // the rows and pauses
    int shown;         // entries the totals count
  };
  const page_case cases[] = {
      {"a short page", 5, 25, "", rows(0, 4), 5},
      {"pages of page_lines - 1 rows", 20, 10, "",
       rows(0, 8) + erased_prompt + rows(9, 17) + erased_prompt + rows(18, 19), 20},
      {"a full last page pauses too", 18, 10, "",
       rows(0, 8) + erased_prompt + rows(9, 17) + erased_prompt, 18},
      {"Esc stops the rows", 20, 10, "\x1b", rows(0, 8) + prompt, 9},
  };
  for (const auto& c : cases) {
    testing::fake_platform fake;
    screen scr{fake.video, fake.con};
    page_io io{fake.con, scr, c.page_lines};
    fake.con.keys = c.keys;
    disk_figures disk;
    disk.cluster_bytes = 512;
    const entry_table table = table_of(numbered_entries(c.count), long_names_of(c.count));
    const listing_totals totals = write_paged_listing(io, disk, table, true);
    listing_totals expected;
    // Entry `i` counts i + 1 bytes: the nine rows before Esc make 45, where all 20 would make 210.
    for (int i = 0; i < c.shown; ++i) expected.total_bytes += static_cast<std::uint64_t>(i + 1);
    EXPECT_EQ(totals.total_bytes, expected.total_bytes) << c.name;
    // The expected totals line is built from the returned totals, so the check above is the one
    // that proves the byte figure.
    EXPECT_EQ(fake.con.output, c.body + totals_line(totals, disk, table.size())) << c.name;
  }
}

TEST(column_row, rows_stay_rows) {
  testing::fake_platform fake;
  // A line feed or carriage return would break the row, so each becomes '?'; the escape and the
  // 0xff byte pass through.
  write_column_row(fake.con, "TEXT", "a\nb\rc\x1b\xff", 80);
  EXPECT_EQ(fake.con.output, "TEXT  a?b?c\x1b\xff") << "redirected: the bytes as they are";
  fake.con.output.clear();
  // No name means no separating blanks either.
  write_column_row(fake.con, "TEXT", "", 80);
  EXPECT_EQ(fake.con.output, "TEXT");

  file_entry entry;
  set_entry_name(entry, "README.TXT");
  EXPECT_EQ(shown_long_name(entry, "README.TXT"), "");
  // The comparison minds case: a name that differs from the 8.3 form only in case is still shown.
  EXPECT_EQ(shown_long_name(entry, "readme.txt"), "readme.txt");
}

TEST(column_row, on_the_screen_the_row_is_cut_at_its_width) {
  testing::screen_run rig;
  const std::string text(38, 'T');
  const std::string wide = "\xe4\xb8\xad";  // two columns
  std::string name;
  for (int i = 0; i < 30; ++i) name += wide;
  rig.video.set_cursor(3, 0);
  write_column_row(rig.con, text, name, 80);
  // 38 + 2 columns, then 20 wide characters fill the other 40.
  EXPECT_EQ(rig.video.read_cursor(), (cursor_position{3, 79}));
  EXPECT_EQ(rig.model().host_text(rig.model().cell(3, 78)), wide);
  rig.video.set_cursor(4, 0);
  // The x takes column 40, so 19 wide characters fill 41 to 78; the next needs two columns and
  // only 79 is left, which stays blank.
  write_column_row(rig.con, text, "x" + name, 80);  // one column short for the last one
  EXPECT_EQ(rig.model().host_text(rig.model().cell(4, 77)), wide);
  EXPECT_EQ(rig.model().cell(4, 79).character, ' ');
  rig.video.set_cursor(5, 0);
  write_column_row(rig.con, text, "new\nline", 80);
  EXPECT_EQ(rig.row_text(5), text + "  new\nline") << "the line feed drawn as its glyph";
}

// The viewer's cells of `count` numbered entries and their long names.
listing_cells numbered_cells(int count) {
  disk_figures disk;
  disk.cluster_bytes = 512;
  return make_view_cells(table_of(numbered_entries(count), long_names_of(count)), disk, true);
}

view_state view_by_row(testing::screen_run& rig, const listing_cells& cells) {
  return view_list(rig.io, cells.cells);
}

// Screen row `r` shows cell `cell` of `count` entries.
std::string shown(int cell, int count) {
  // The two cells after the entries are the summaries, matched only by their opening words.
  if (cell == count) return "Bytes in";
  if (cell == count + 1) return "Disk Space";
  std::string text = row(cell);
  // `row` ends in a line break, which the screen row does not hold.
  text.pop_back();
  return text;
}

void expect_page(testing::screen_run& rig, int top, int count, int height, const char* name) {
  // Stops at the page's end or after the last summary cell, whichever comes first.
  for (int r = 0; r < height && top + r < count + 2; ++r) {
    EXPECT_NE(rig.row_text(r).find(shown(top + r, count)), std::string::npos)
        << name << ", row " << r << ": " << rig.row_text(r);
  }
}

TEST(by_row_view, keys_move_the_window_one_cell_or_a_page) {
  struct key_case {
    const char* name;
    std::initializer_list<key> pressed;
    int top;
  };
  // 60 entries and their two summary cells on a page of 25: the top runs from 0 to 37.
  const key_case cases[] = {
      {"Down", {keys::down, keys::down}, 2},
      {"Down, Up", {keys::down, keys::up}, 0},
      {"Up at the top", {keys::up}, 0},
      {"PgDn", {keys::page_down}, 25},
      {"PgDn twice stops at the end", {keys::page_down, keys::page_down}, 37},
      {"End", {keys::end}, 37},
      {"Down at the end", {keys::end, keys::down}, 37},
      {"End, Up", {keys::end, keys::up}, 36},
      {"PgUp", {keys::end, keys::page_up}, 12},
      {"Home", {keys::end, keys::home}, 0},
  };
  for (const auto& c : cases) {
    testing::screen_run rig;
    const listing_cells cells = numbered_cells(60);
    rig.press(c.pressed);
    // Esc goes last in the queue, to end the viewer after the keys under test.
    rig.press({keys::escape});
    const view_state view = view_by_row(rig, cells);
    EXPECT_EQ(view.top, c.top) << c.name;
    // Checking the rows as well as `top` catches a move that changes the index but not the screen.
    expect_page(rig, c.top, 60, 25, c.name);
  }
}

TEST(by_row_view, a_list_that_fits_reads_no_key) {
  testing::screen_run rig;
  rig.write_lines(3);
  // Five entries and two summary cells make seven rows, so on 25 lines they start at row 18.
  const listing_cells cells = numbered_cells(5);
  view_by_row(rig, cells);
  EXPECT_EQ(rig.con.keys_read, 0);
  // Seven rows at the bottom of the screen, below what was there.
  EXPECT_EQ(rig.row_text(18).substr(0, 5), "N0000");
  EXPECT_NE(rig.row_text(24).find("Disk Space"), std::string::npos);
}

TEST(by_row_view, redirected_rows_are_plain_rows) {
  testing::screen_run rig(25, 25, false);
  const listing_cells cells = numbered_cells(3);
  view_by_row(rig, cells);
  // After the row count's newline, each row after a line break.
  EXPECT_EQ(rig.con.redirected.substr(1, row(0).size() + 1), "\n" + row(0));
  EXPECT_EQ(rig.terminal.opened, 0) << "the terminal is left alone";
}

}  // namespace
}  // namespace vux
