/*
 * Checks the text of the viewer's cells: first the two summary cells at the edge of their
 * 38-column limit, then a whole small table turned into cells. The summary cases pin down when a
 * figure gives up its exact digits for a unit, which of two wide figures does so first, and which
 * way each is rounded.
 */
#include "listing/viewer_cells.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "listing/entry_format.h"

namespace vux {
namespace {

TEST(view_cells, bytes_summary_keeps_exact_figures_while_they_fit) {
  struct bytes_case {
    const char* name;
    std::uint64_t bytes;
    std::uint64_t count;
    const char* cell;
  };
  // The words take 22 columns, leaving 16 for the figures. A 13-digit size and a 3-digit count
  // just fit; 14 digits do not, and the size becomes 9536744M because 9536743.2 is rounded up. In
  // the last case the count overflows its field by 17 and the size by 12, so the count is
  // shortened first, and then the size as well, since 45 columns are still too many.
  const bytes_case cases[] = {
      {"ordinary", 12345, 10, "   12345 Bytes in  10 Files using"},
      {"nothing", 0, 1, "       0 Bytes in   1 Files using"},
      {"13 digits still fit", 1'000'000'000'000, 100, "1000000000000 Bytes in 100 Files using"},
      {"14 digits: megabytes, rounded up", 10'000'000'000'000, 5,
       "9536744M Bytes in   5 Files using"},
      {"both wide: the wider one takes a unit", 999'999'999'999, 12'345,
       " 953675M Bytes in 12345 Files using"},
      {"a count that alone widens the cell", 10'000, 123'456'789,
       "   10000 Bytes in  1G Files using"},
      {"the largest figures", UINT64_MAX, UINT64_MAX, "  16384P Bytes in 16E Files using"},
  };
  for (const auto& c : cases) {
    const std::string cell = bytes_summary_cell(c.bytes, c.count);
    EXPECT_EQ(cell, c.cell) << c.name;
    EXPECT_LE(cell.size(), summary_cell_limit) << c.name;
  }
}

TEST(view_cells, space_summary_keeps_exact_figures_while_they_fit) {
  struct space_case {
    const char* name;
    std::uint64_t clusters;
    std::uint64_t cluster_bytes;
    std::uint64_t free;
    const char* cell;
  };
  // Here the words take 21 columns, leaving 17. Beside a 7-column usage, 10 digits of free space
  // fit and 11 do not. Free space is rounded down so that it is not overstated: 80000001023 bytes
  // are just short of 78125001K. Usage is rounded up: 1000000000 clusters of 1000 bytes are
  // 953674.3 Mb, shown as 953675.
  const space_case cases[] = {
      {"ordinary", 25, 512, 1'234'567, "   12.5 Kb Disk Space :  1234567 Free"},
      {"80 GB free", 25, 512, 80'000'000'000, "   12.5 Kb Disk Space :78125000K Free"},
      {"free space is rounded down", 25, 512, 80'000'001'023,
       "   12.5 Kb Disk Space :78125000K Free"},
      {"10 digits of free space still fit", 25, 512, 9'999'999'999,
       "   12.5 Kb Disk Space :9999999999 Free"},
      {"a wide usage with 9 digits free fits", 123'456, 1024, 999'999'999,
       "123456.0 Kb Disk Space :999999999 Free"},
      {"both wide: the wider one takes a unit", 123'456, 1024, 100'000'000'000,
       "123456.0 Kb Disk Space :97656250K Free"},
      // The unit stands in the words, never beside "Kb".
      {"a usage too wide: rounded up, in one unit", 1'000'000'000, 1000, 100,
       " 953675 Mb Disk Space :      100 Free"},
      {"a sparse file's usage in gigabytes", 1'200'000'000, 4096, 100,
       "   4578 Gb Disk Space :      100 Free"},
      {"the largest free space", 0, 512, UINT64_MAX, "    0.0 Kb Disk Space :16777215T Free"},
  };
  for (const auto& c : cases) {
    listing_totals totals;
    totals.total_clusters = c.clusters;
    const std::string cell = space_summary_cell(totals, c.cluster_bytes, c.free);
    EXPECT_EQ(cell, c.cell) << c.name;
    EXPECT_LE(cell.size(), summary_cell_limit) << c.name;
  }
}

TEST(view_cells, an_entry_to_a_cell_then_the_two_summary_cells) {
  disk_figures disk;
  disk.cluster_bytes = 512;
  disk.space.free_clusters = 1000;
  entry_table table;
  // The sizes are 600, 1200 and 1800, with the middle entry a directory. The two files give 2400
  // bytes and, at 512 bytes a cluster, 2 + 4 = 6 clusters, or 3.0 Kb. The summary still counts
  // three files, since its count is the table's size.
  for (std::size_t i = 0; i < 3; ++i) {
    file_entry entry;
    set_entry_name(entry, "F" + std::to_string(i) + ".TXT");
    entry.attribute = i == 1 ? attr_directory : attr_archive;
    entry.size = 600 * static_cast<std::int64_t>(i + 1);
    table.add(entry);
  }
  const listing_cells made = make_view_cells(table, disk);
  const view_cells& cells = made.cells;
  ASSERT_EQ(cells.size(), 5u);
  // A separate set of totals for the format_entry calls below, so that they leave made.totals as
  // make_view_cells returned it.
  listing_totals totals;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(cells.text(i), std::string(format_entry(table[i].entry, totals, 512).view()) + " ")
        << i;
  }
  EXPECT_EQ(made.totals.total_bytes, 2400u);  // the directory adds nothing
  EXPECT_EQ(made.totals.total_clusters, 6u);
  EXPECT_EQ(cells.text(3), "    2400 Bytes in   3 Files using");
  EXPECT_EQ(cells.text(4), "    3.0 Kb Disk Space :   512000 Free");
}

}  // namespace
}  // namespace vux
