#include "listing/paged_listing.h"

#include <algorithm>
#include <cstdio>

#include "listing/entry_format.h"
#include "listing/pause_prompt.h"
#include "screen/column_row.h"
#include "screen/page_screen.h"

namespace vux {
namespace {

// Two entries, the blank and the bar take 79 columns.
constexpr int two_entry_row_width = 79;

// Writes the rows of one page of two entries a row from entry `first`; returns how many
// entries they held.
std::size_t write_two_column_page(page_io& io, const disk_figures& disk, const entry_table& table,
                                  std::size_t first, std::size_t rows, listing_totals& totals) {
  const std::size_t count = table.size();
  std::string line;
  for (std::size_t row = 0; row < rows; ++row) {
    make_two_column_row(table, first, rows, row, disk.cluster_bytes, totals, line);
    line += '\n';
    io.con.write(line);
  }
  return std::min(2 * rows, count - first);
}

// Writes the rows of one page of one entry a row from entry `first`, with the long names when
// `long_names`.
void write_one_column_page(page_io& io, const disk_figures& disk, const entry_table& table,
                           bool long_names, std::size_t first, std::size_t rows,
                           listing_totals& totals) {
  const int columns = row_columns(io.scr);
  for (std::size_t i = first; i < first + rows; ++i) {
    const listed_entry& listed = table[i];
    const entry_text text = format_entry(listed.entry, totals, disk.cluster_bytes);
    const std::string_view name =
        long_names ? shown_long_name(listed.entry, table.long_name(listed)) : "";
    write_column_row(io.con, text.view(), name, columns);
    io.con.write("\n");
  }
}

}  // namespace

void make_two_column_row(const entry_table& table, std::size_t first, std::size_t rows,
                         std::size_t row, std::uint64_t cluster_bytes, listing_totals& totals,
                         std::string& line) {
  line.assign(format_entry(table[first + row].entry, totals, cluster_bytes).view());
  line += ' ';
  const std::size_t right = first + rows + row;
  if (right < table.size()) {
    line += "| ";
    line += format_entry(table[right].entry, totals, cluster_bytes).view();
  }
}

listing_totals write_paged_listing(page_io& io, const disk_figures& disk, const entry_table& table,
                                   bool long_names) {
  const std::size_t count = table.size();
  const bool on_screen = io.con.output_is_screen();
  listing_totals totals;
  std::size_t first = 0;  // the page's first entry
  while (first < count) {
    // A page is as wide as the terminal is now, and as high where it follows it.
    if (on_screen) take_page_size(io);
    // The prompt takes a page's last line; a page of at least one row keeps the loop moving
    // whatever page_lines holds.
    const std::size_t page_rows =
        static_cast<std::size_t>(std::max<long long>(io.page_lines - 1LL, 1));
    const std::size_t remaining = count - first;
    std::size_t rows = 0;
    if (long_names || (on_screen && io.scr.screen_columns < two_entry_row_width)) {
      rows = std::min(remaining, page_rows);
      write_one_column_page(io, disk, table, long_names, first, rows, totals);
      first += rows;
    } else {
      rows = std::min((remaining + 1) / 2, page_rows);
      first += write_two_column_page(io, disk, table, first, rows, totals);
    }
    // A full page pauses, also when it was the last one.
    const int columns = on_screen ? io.scr.screen_columns : default_prompt_columns;
    if (rows == page_rows && pause_prompt(io.con, columns)) break;
  }
  io.con.write(totals_line(totals, disk, count));
  return totals;
}

std::string totals_line(const listing_totals& totals, const disk_figures& disk, std::size_t count) {
  const std::string kb = format_kb(totals, disk.cluster_bytes);
  char line[160];
  std::snprintf(line, sizeof line,
                "  %8llu Bytes in %3zu Files   %8s K Disk Usage   %9llu Bytes Free",
                static_cast<unsigned long long>(totals.total_bytes), count, kb.c_str(),
                static_cast<unsigned long long>(free_bytes(disk)));
  return line;
}

}  // namespace vux
