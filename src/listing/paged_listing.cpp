#include "listing/paged_listing.h"

#include <algorithm>
#include <cstdio>

#include "listing/entry_format.h"
#include "listing/pause_prompt.h"
#include "screen/page_screen.h"

namespace vux {

listing_totals write_paged_listing(page_io& io, const disk_figures& disk,
                                   const std::vector<file_entry>& table) {
  const std::size_t count = table.size();
  listing_totals totals;
  std::string line;
  std::size_t first = 0;  // the page's first entry
  while (first < count) {
    // A page as high as the terminal is as high as it is now, resized or not.
    if (io.page_follows_screen) take_page_size(io);
    // The prompt takes a page's last line; a page of at least one row keeps the loop moving
    // whatever page_lines holds.
    const std::size_t page_rows =
        static_cast<std::size_t>(std::max<long long>(io.page_lines - 1LL, 1));
    const std::size_t remaining = count - first;
    const std::size_t rows = std::min((remaining + 1) / 2, page_rows);
    for (std::size_t row = 0; row < rows; ++row) {
      line.assign(format_entry(table[first + row], totals, disk.cluster_bytes).view());
      line += ' ';
      const std::size_t right = first + rows + row;
      if (right < count) {
        line += "| ";
        line += format_entry(table[right], totals, disk.cluster_bytes).view();
      }
      line += '\n';
      io.con.write(line);
    }
    first += std::min(2 * rows, remaining);
    // A full page pauses, also when it was the last one.
    if (rows == page_rows && pause_prompt(io.con)) break;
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
