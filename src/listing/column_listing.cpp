/*
 * Prints a listing to the console in one pass: each entry is formatted, joined with its long name,
 * written as a row and added to the running totals, with a pause after each full page, and the
 * totals line closes the output.
 */
#include "listing/column_listing.h"

#include <algorithm>

#include "listing/column_row.h"
#include "listing/entry_format.h"
#include "listing/paged_listing.h"
#include "listing/pause_prompt.h"

namespace vux {

listing_totals write_column_listing(page_io& io, const disk_figures& disk,
                                    const std::vector<file_entry>& table,
                                    const std::vector<std::string>& long_names) {
  // The prompt takes a page's last line; at least one row, whatever page_lines holds.
  const std::size_t page_rows =
      static_cast<std::size_t>(std::max<long long>(io.page_lines - 1LL, 1));
  const int columns = row_columns(io.scr);
  // Lengths must match before `long_names` is indexed by entry; otherwise the names stay blank.
  const bool named = long_names.size() == table.size();
  listing_totals totals;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const file_entry& entry = table[i];
    const entry_text text = format_entry(entry, totals, disk.cluster_bytes);
    const std::string_view name = named ? shown_long_name(entry, long_names[i]) : "";
    write_column_row(io.con, text.view(), name, columns);
    io.con.write("\n");
    // With `page_lines` 10 the prompt comes after rows 9 and 18.
    if ((i + 1) % page_rows == 0 && pause_prompt(io.con)) break;
  }
  io.con.write(totals_line(totals, disk, table.size()));
  return totals;
}

}  // namespace vux
