/*
 * Runs the listing in view mode through list_entries on a simulated screen with keys queued in
 * advance, then checks the rows, the cursor and the number of keys read. The last test calls
 * view_listing directly with a cell maker that fails, to check the error exit. The entries come
 * from numbered_entries, whose fixed names and sizes make rows and totals predictable. The viewer
 * adds two summary cells, so n entries take n + 2 cells.
 */
#include "listing/view_listing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "listing/list_entries.h"
#include "support/fake_platform.h"
#include "support/screen_run.h"

namespace vux {
namespace {

using testing::screen_run;
namespace keys = testing::keys;

std::vector<file_entry> numbered_entries(int count) {
  std::vector<file_entry> table(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    char name[13];
    std::snprintf(name, sizeof name, "N%04d", i);
    set_entry_name(table[static_cast<std::size_t>(i)], name);
    table[static_cast<std::size_t>(i)].attribute = attr_archive;
    // With one size for all, three entries total 300 bytes and, at 512 bytes a cluster, take three
    // clusters or 1.5 Kb.
    table[static_cast<std::size_t>(i)].size = 100;
  }
  return table;
}

// The newline after each row keeps a search from matching text that runs from one row into the
// next.
std::string screen_text(screen_run& rig) {
  std::string text;
  for (int row = 0; row < rig.model().rows(); ++row) text += rig.row_text(row) + "\n";
  return text;
}

TEST(view_listing, ends_with_the_cursor_at_the_start_of_the_pages_bottom_row) {
  struct end_case {
    const char* name;
    int count;
    int page_lines;
    std::initializer_list<std::initializer_list<int>> pressed;
    int cursor_row;
  };
  // Ten entries make 12 cells in 6 rows, which end on row 24 for either page length. End clears
  // the screen and draws a 10-line page on rows 0 to 9, hence cursor row 9; a 60-line page is held
  // to the screen's 25 rows.
  const end_case cases[] = {
      {"a short list", 10, 25, {}, 24},
      {"a short list on a shorter page", 10, 10, {}, 24},
      {"the first screen", 100, 25, {keys::down, keys::escape}, 24},
      {"the first screen of a shorter page, at the bottom", 100, 10, {keys::escape}, 24},
      {"a redraw of a shorter page", 100, 10, {keys::end, keys::enter}, 9},
      {"a longer page than the screen", 100, 60, {keys::page_down, keys::escape}, 24},
      {"more entries than DOS could hold", 1637, 25, {keys::end, keys::escape}, 24},
  };
  for (const auto& c : cases) {
    screen_run rig(25, c.page_lines);
    rig.r.settings.view_mode = true;
    rig.r.disk.cluster_bytes = 512;
    rig.press(c.pressed);
    EXPECT_EQ(list_entries(rig.r, numbered_entries(c.count)), 0) << c.name;
    EXPECT_EQ(rig.video.read_cursor(), (cursor_position{c.cursor_row, 0})) << c.name;
    const std::string text = screen_text(rig);
    EXPECT_EQ(text.find("Bytes Free"), std::string::npos) << c.name << "\n" << text;
  }
}

TEST(view_listing, the_summary_cells_follow_the_last_entry) {
  screen_run rig;
  rig.r.settings.view_mode = true;
  rig.r.disk.cluster_bytes = 512;
  rig.r.disk.space.free_clusters = 3;
  list_entries(rig.r, numbered_entries(3));
  // Five cells take three rows: cells 0 to 2 on the left and the two summaries on the right, so
  // row 24 has neither a bar nor a right cell.
  EXPECT_EQ(rig.row_text(22).substr(0, 5), "N0000");
  EXPECT_EQ(rig.row_text(22).substr(39), "|      300 Bytes in   3 Files using");
  EXPECT_EQ(rig.row_text(23).substr(39), "|     1.5 Kb Disk Space :     1536 Free");
  EXPECT_EQ(rig.row_text(24).substr(0, 5), "N0002");
  EXPECT_EQ(rig.row_text(24).size(), 38u);
  EXPECT_EQ(rig.con.keys_read, 0);
}

TEST(view_listing, memory_running_out_for_the_cells_ends_with_the_message_and_code_1) {
  testing::fake_platform fake;
  run r(fake.services);
  r.settings.page_lines = 25;
  fake.video.cursor = {7, 3};
  // The return after the throw is not reached; it gives the lambda its return type, which would
  // otherwise be void.
  const int code = view_listing(r, numbered_entries(5), [](run&, const std::vector<file_entry>&) {
    throw std::bad_alloc();
    return std::vector<std::string>();
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(fake.con.output, "\nUnable to calloc buffer.\n");
  EXPECT_EQ(fake.con.keys_read, 0);
  EXPECT_EQ(fake.video.cursor, (cursor_position{7, 3}));
}

}  // namespace
}  // namespace vux
