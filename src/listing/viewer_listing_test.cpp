/*
 * Runs viewer listings on a fake screen and console and checks what they leave behind: the cursor,
 * the summary cells, the returned totals and the out-of-memory message. Two tests go through
 * list_entries with view_mode set; the last calls list_in_viewer itself, to pass a cell maker that
 * throws. Keys are pressed before the call, because the viewer reads them while it runs.
 */
#include "listing/viewer_listing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "listing/list_entries.h"
#include "support/fake_platform.h"
#include "support/numbered_entries.h"
#include "support/screen_run.h"

namespace vux {
namespace {

using testing::numbered_entries;
using testing::screen_run;
using testing::table_of;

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
    std::initializer_list<key> pressed;
    int cursor_row;
  };
  // The screen has 25 rows, so its bottom one is row 24 counted from 0. A 10-line page ends there
  // too until a redraw moves it to the top, where its bottom row is 9.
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
    disk_figures disk;
    disk.cluster_bytes = 512;
    rig.press(c.pressed);
    EXPECT_TRUE(
        list_entries(rig.io, disk, table_of(numbered_entries(c.count)), {.view_mode = true}))
        << c.name;
    EXPECT_EQ(rig.video.read_cursor(), (cursor_position{c.cursor_row, 0})) << c.name;
    const std::string text = screen_text(rig);
    EXPECT_EQ(text.find("Bytes Free"), std::string::npos) << c.name << "\n" << text;
  }
}

TEST(view_listing, the_summary_cells_follow_the_last_entry) {
  screen_run rig;
  disk_figures disk;
  disk.cluster_bytes = 512;
  // Three free clusters of 512 bytes make the 1536 Free below; three files of one cluster each
  // make the 1.5 Kb.
  disk.space.free_clusters = 3;
  const std::optional<listing_totals> totals =
      list_entries(rig.io, disk, table_of(numbered_entries(3)), {.view_mode = true});
  ASSERT_TRUE(totals);
  EXPECT_EQ(totals->total_bytes, 6u);
  // The five cells run down the left column first, then down the right: the summaries stand beside
  // the first two entries.
  EXPECT_EQ(rig.row_text(22).substr(0, 5), "N0000");
  EXPECT_EQ(rig.row_text(22).substr(39), "|        6 Bytes in   3 Files using");
  EXPECT_EQ(rig.row_text(23).substr(39), "|     1.5 Kb Disk Space :     1536 Free");
  EXPECT_EQ(rig.row_text(24).substr(0, 5), "N0002");
  EXPECT_EQ(rig.row_text(24).size(), 38u);
  // All the cells fit on one page, so the viewer ends without waiting for a key.
  EXPECT_EQ(rig.con.keys_read, 0);
}

TEST(view_listing, memory_running_out_for_the_cells_ends_with_the_message_and_code_1) {
  testing::fake_platform fake;
  screen scr{fake.video, fake.con};
  page_io io{fake.con, scr, 25};
  fake.video.cursor = {7, 3};
  const auto totals = list_in_viewer(io, {}, table_of(numbered_entries(5)), false,
                                     [](const entry_table&, const disk_figures&, bool) {
                                       throw std::bad_alloc();
                                       // Never reached, but it gives the lambda the return type
                                       // that view_cell_maker needs.
                                       return listing_cells();
                                     });
  EXPECT_FALSE(totals);
  EXPECT_EQ(fake.con.output, "\nUnable to calloc buffer.\n");
  EXPECT_EQ(fake.con.keys_read, 0);
  EXPECT_EQ(fake.video.cursor, (cursor_position{7, 3}));
}

}  // namespace
}  // namespace vux
