/*
 * Runs list_entries, without view mode, against fake consoles and compares what comes out with
 * text rebuilt by small helpers. The helpers rows, alone and totals_of_first compose an expected
 * page from numbered entries, where entry i has i + 1 bytes, and listing_fixture supplies the disk
 * figures that those totals assume. Tests that need a terminal whose size changes use screen_run
 * instead and resize it from inside a key read. The last test calls totals_line directly, for
 * values too large to list.
 */
#include "listing/list_entries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "listing/paged_listing.h"
#include "screen/screen.h"
#include "support/fake_platform.h"
#include "support/numbered_entries.h"
#include "support/screen_run.h"

namespace vux {
namespace {

const std::string prompt =
    "                   ......  Press any key to continue ......          \r";
// The prompt ends in a carriage return, so the 78 blanks go over it. Keep this below prompt:
// globals of one file are initialised in the order they are defined.
const std::string erased_prompt = prompt + std::string(78, ' ') + "\n";

using testing::numbered_entries;
using testing::table_of;

std::string text_of(int i) { return testing::numbered_entry_text(i); }

// The rows a|b from first|first+offset to last|last+offset.
std::string rows(int first, int last, int offset) {
  // The offset is the number of rows on that page: 5 entries make 3 rows, so rows(0, 1, 3) gives 0
  // | 3 and 1 | 4, and entry 2 stands alone.
  std::string out;
  for (int i = first; i <= last; ++i) out += text_of(i) + " | " + text_of(i + offset) + "\n";
  return out;
}

// The blank before the line break stays because a row adds it before it knows whether a right-hand
// entry follows.
std::string alone(int i) { return text_of(i) + " \n"; }

// The count is the size of the whole table, even when Esc cut the listing short. The free bytes
// are the fixture's 1000 clusters of 512 bytes.
std::string totals(unsigned long long bytes, int count, const char* kb) {
  char line[160];
  std::snprintf(line, sizeof line,
                "  %8llu Bytes in %3d Files   %8s K Disk Usage   %9llu Bytes Free", bytes, count,
                kb, 512'000ULL);
  return line;
}

// Bytes of entries 0 to n - 1 (1 to n bytes), each in one 512-byte cluster.
std::string totals_of_first(int n, int count) {
  // Two clusters make 1 K, so an odd n ends in .5. For n = 5 this gives 15 bytes and 2.5 K; for 48
  // entries shown of 100, 1176 bytes and 24.0 K.
  const std::string kb = std::to_string(n / 2) + (n % 2 ? ".5" : ".0");
  const auto first_n = static_cast<unsigned long long>(n);
  return totals(first_n * (first_n + 1) / 2, count, kb.c_str());
}

// The fake platform must be declared first: the screen is built from its parts, and the page_io
// from its console and that screen.
struct listing_fixture {
  testing::fake_platform fake;
  screen scr{fake.video, fake.con};
  page_io io{fake.con, scr};
  disk_figures disk;
  std::optional<listing_totals> totals;

  explicit listing_fixture(int page_lines, std::string keys = {}) {
    io.page_lines = page_lines;
    disk.cluster_bytes = 512;
    disk.space.free_clusters = 1000;
    fake.con.keys = std::move(keys);
  }

  // Returns a reference into the fixture, so the fixture must outlive the text a test keeps.
  const std::string& list(std::vector<file_entry> table) {
    totals = list_entries(io, disk, table_of(table), {});
    EXPECT_TRUE(totals);
    return fake.con.output;
  }
};

TEST(list_entries, pages) {
  struct page_case {
    const char* name;
    int count;
    int page_lines;
    std::string keys;
    std::string output;
  };
  // A page holds 2 * (page_lines - 1) entries. With 41 entries and page_lines 10 that is 18, 18
  // and 5, the last as 3 rows. A pause comes whenever the rows reach page_lines - 1, so 17 and 18
  // entries both fill 9 rows and pause with nothing left to show. Cases with no keys go on at
  // every pause, since end of input counts as Enter.
  const page_case cases[] = {
      {"count 5: one short page, no pause", 5, 25, "",
       rows(0, 1, 3) + alone(2) + totals_of_first(5, 5)},
      {"count 100: two full pages and a short one", 100, 25, "",
       rows(0, 23, 24) + erased_prompt + rows(48, 71, 24) + erased_prompt + rows(96, 97, 2) +
           totals_of_first(100, 100)},
      {"count 100, Esc at the first pause: totals of what was shown", 100, 25, "\x1b",
       rows(0, 23, 24) + prompt + totals_of_first(48, 100)},
      {"count 41 on the smallest page", 41, 10, "",
       rows(0, 8, 9) + erased_prompt + rows(18, 26, 9) + erased_prompt + rows(36, 37, 3) +
           alone(38) + totals_of_first(41, 41)},
      {"count 18: the last page is full and pauses too", 18, 10, "",
       rows(0, 8, 9) + erased_prompt + totals_of_first(18, 18)},
      {"count 19: the last page is one entry", 19, 10, "",
       rows(0, 8, 9) + erased_prompt + alone(18) + totals_of_first(19, 19)},
      {"count 1", 1, 25, "", alone(0) + totals_of_first(1, 1)},
      {"an extended key at a pause goes on and is read whole", 19, 10, "\x1b[A\x1b",
       rows(0, 8, 9) + erased_prompt + alone(18) + totals_of_first(19, 19)},
      {"Esc at the second pause", 41, 10, "x\x1b",
       rows(0, 8, 9) + erased_prompt + rows(18, 26, 9) + prompt + totals_of_first(36, 41)},
      {"a page long enough for all: no pause", 100, 1'000'000, "",
       rows(0, 49, 50) + totals_of_first(100, 100)},
      {"an odd count that fills its page exactly", 17, 10, "",
       rows(0, 7, 9) + alone(8) + erased_prompt + totals_of_first(17, 17)},
  };
  for (const auto& c : cases) {
    listing_fixture f(c.page_lines, c.keys);
    EXPECT_EQ(f.list(numbered_entries(c.count)), c.output) << c.name;
  }
}

// A page as high as the terminal takes the terminal's height after a resize at a pause.
TEST(list_entries, the_next_page_takes_the_height_the_terminal_has_now) {
  struct resize_case {
    int rows;    // from the first pause on
    int pauses;  // 100 entries: 48 on the first page, the rest in pages of rows - 1 rows
  };
  // After the first page 52 entries remain. At 12 rows a page takes 22, so two more full pages
  // pause and the last 8 entries do not; at 40 rows all 52 fit in 26 rows without another pause.
  const resize_case cases[] = {{25, 2}, {12, 3}, {40, 1}};
  for (const auto& c : cases) {
    testing::screen_run rig;
    rig.io.page_follows_screen = true;
    // The resize comes while the first pause waits, so the second page is the first that can take
    // the new height.
    rig.con.on_read_key = [&] {
      if (rig.con.keys_read == 1) rig.terminal.resize(c.rows, 80);
    };
    disk_figures disk;
    disk.cluster_bytes = 512;
    EXPECT_TRUE(list_entries(rig.io, disk, table_of(numbered_entries(100)), {})) << c.rows;
    EXPECT_EQ(rig.con.keys_read, c.pauses) << c.rows;
    EXPECT_EQ(rig.io.page_lines, c.rows) << c.rows;
  }
}

// A terminal narrower than two entries gets one a row, page_lines - 1 a page, so that no row
// wraps; the next page follows the width the terminal has then.
TEST(list_entries, a_terminal_too_narrow_for_two_entries_gets_one_a_row) {
  testing::screen_run rig(20, 20, true, 60);
  rig.con.on_read_key = [&] {
    if (rig.con.keys_read == 2) rig.terminal.resize(20, 80);
  };
  disk_figures disk;
  disk.cluster_bytes = 512;
  EXPECT_TRUE(list_entries(rig.io, disk, table_of(numbered_entries(60)), {}));
  // Two pages of 19 rows of one entry, then the rest two to a row on the wider terminal.
  EXPECT_EQ(rig.con.keys_read, 2);
  // Entries 0 to 37 fill the two narrow pages. The 22 left make 11 rows at 80 columns, which puts
  // 38 beside 49 and is too short for a third pause.
  const std::string& text = rig.con.written;
  EXPECT_NE(text.find(text_of(18) + "\n"), std::string::npos);
  EXPECT_EQ(text.find(text_of(0) + " | "), std::string::npos) << "no two-entry row at 60 columns";
  EXPECT_NE(text.find(text_of(38) + " | " + text_of(49)), std::string::npos)
      << "two entries a row again at 80";
}

TEST(list_entries, a_row_with_two_entries_is_79_characters) {
  listing_fixture f(25);
  const std::string& output = f.list(numbered_entries(2));
  // The index of the first line break is the length of the first row.
  EXPECT_EQ(output.find('\n'), 79u);
}

TEST(list_entries, an_extended_key_is_read_whole_at_the_pause) {
  // The arrow's bytes begin with the one that Esc sends, so reading only that byte would end the
  // listing. 19 entries on pages of 18 give exactly one pause.
  listing_fixture f(10, "\x1b[B");
  f.list(numbered_entries(19));
  EXPECT_EQ(f.fake.con.keys_read, 1);  // one key, not its two DOS codes
}

TEST(list_entries, names_are_data_not_formats) {
  std::vector<file_entry> table = numbered_entries(2);
  // The name holds printf conversions, which must come out as they are; it is still split at its
  // dot into name and extension columns.
  set_entry_name(table[0], "%S%N.%D");
  set_entry_name(table[1], "100%");
  listing_fixture f(25);
  EXPECT_EQ(f.list(table),
            "%S%N     %D        1  01/02/90  03:04a | "
            "100%               2  01/02/90  03:04a\n" +
                totals_of_first(2, 2));
}

TEST(list_entries, totals_skip_directories_and_are_returned) {
  std::vector<file_entry> table = numbered_entries(3);
  // Entry 1 keeps its row and stays in the file count of 3, but its 2 bytes and its cluster drop
  // out, leaving 1 + 3 bytes in 2 clusters, or 1.0 K.
  table[1].attribute = attr_directory;
  listing_fixture f(25);
  const std::string& output = f.list(table);
  EXPECT_NE(output.find("N0001          <DIR>  01/02/90  03:04a"), std::string::npos);
  EXPECT_TRUE(output.ends_with(totals(1 + 3, 3, "1.0"))) << output;
  ASSERT_TRUE(f.totals);
  EXPECT_EQ(f.totals->total_bytes, 4u);
  EXPECT_EQ(f.totals->total_clusters, 2u);
}

TEST(list_entries, the_totals_cover_what_was_shown_before_an_esc) {
  listing_fixture f(10, "\x1b");
  f.list(numbered_entries(41));
  ASSERT_TRUE(f.totals);
  // One page of 9 rows was shown before Esc: 18 entries of 1 to 18 bytes, 171 in all.
  EXPECT_EQ(f.totals->total_bytes, 18u * 19 / 2);
}

TEST(totals_line, fields_widen_for_large_values) {
  struct totals_case {
    const char* name;
    listing_totals totals;
    std::size_t count;
    std::uint64_t free_clusters, cluster_bytes;
    const char* line;
  };
  // Field widths are minimums, so longer numbers push the rest of the line right instead of being
  // cut. In the second case 1,310,720 clusters of 4096 bytes are 5,242,880 K. A cluster size of 0
  // makes both disk figures 0 and leaves the byte total alone.
  const totals_case cases[] = {
      {"ordinary values keep their widths",
       {1234, 3},
       2,
       1000,
       512,
       "      1234 Bytes in   2 Files        1.5 K Disk Usage      512000 Bytes Free"},
      {"5 GB used and 80 GB free",
       {5ULL << 30, 1'310'720},
       100'000,
       20'000'000,
       4096,
       "  5368709120 Bytes in 100000 Files   5242880.0 K Disk Usage   81920000000 Bytes Free"},
      {"a failed free-space query",
       {77, 5},
       1,
       0,
       0,
       "        77 Bytes in   1 Files        0.0 K Disk Usage           0 Bytes Free"},
  };
  for (const auto& c : cases) {
    disk_figures disk;
    disk.space.free_clusters = c.free_clusters;
    disk.cluster_bytes = c.cluster_bytes;
    EXPECT_EQ(totals_line(c.totals, disk, c.count), c.line) << c.name;
  }
}

}  // namespace
}  // namespace vux
