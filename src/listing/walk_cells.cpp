/*
 * Turns each folder into a header row and entry cells in one growing list, with totals and a count
 * that run on across folders. finish() adds the summaries and moves the list out, so it comes last
 * and only once.
 */
#include "listing/walk_cells.h"

#include <cstring>
#include <string>

#include "listing/block_listing.h"
#include "listing/entry_format.h"
#include "screen/column_row.h"

namespace vux {

void walk_cells::add_folder(std::string_view dos_path, std::string_view long_path,
                            const entry_table& entries) {
  std::string header = folder_header(dos_path);
  if (long_names_) header.append("  ").append(long_path.empty() ? "." : long_path);
  made_.cells.add_row(header);
  for (const listed_entry& listed : entries) {
    // Also adds the entry to the running totals that finish() prints.
    const entry_text text = format_entry(listed.entry, made_.totals, disk_.cluster_bytes);
    char cell[view_cell_width];
    std::memcpy(cell, text.text, entry_text_width);
    // The array starts uninitialised, so the byte after the copied text needs its blank.
    cell[entry_text_width] = ' ';
    made_.cells.add({cell, view_cell_width},
                    long_names_ ? shown_long_name(listed.entry, entries.long_name(listed)) : "");
  }
  count_ += entries.size();
}

listing_cells walk_cells::finish() {
  made_.cells.add(bytes_summary_cell(made_.totals.total_bytes, count_));
  made_.cells.add(space_summary_cell(made_.totals, disk_.cluster_bytes, free_bytes(disk_)));
  return std::move(made_);
}

}  // namespace vux
