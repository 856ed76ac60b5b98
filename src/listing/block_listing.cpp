/*
 * Writes each folder as a block on pages shared by all blocks, and sums the blocks for the line
 * that finish() prints. When the pager's end_line() gives false, the row writers pass it up to
 * write_block, whose caller then knows to stop. The wide listing of a single folder uses the same
 * row writer with a pager of its own.
 */
#include "listing/block_listing.h"

#include <algorithm>
#include <cstdio>

#include "listing/entry_format.h"
#include "listing/paged_listing.h"
#include "listing/wide_rows.h"
#include "screen/column_row.h"

namespace vux {
namespace {

// Two entries, the blank and the bar take 79 columns.
constexpr int two_entry_row_width = 79;

}  // namespace

std::string folder_totals_line(const listing_totals& totals, const disk_figures& disk,
                               std::size_t count) {
  const std::string kb = format_kb(totals, disk.cluster_bytes);
  char line[128];
  // The widths are minimums, so a larger number pushes the rest of the line to the right. A text
  // beyond 127 characters would be cut.
  std::snprintf(line, sizeof line, "  %8llu Bytes in %3zu Files   %8s K Disk Usage",
                static_cast<unsigned long long>(totals.total_bytes), count, kb.c_str());
  return line;
}

std::string folder_header(std::string_view dos_path) {
  std::string header = " Directory of ";
  header.append(dos_path);
  return header;
}

block_listing::block_listing(page_io& io, const disk_figures& disk, entry_form form)
    : io_(io), disk_(disk), form_(form), pages_(io) {}

// An empty text gives a blank line, which counts towards the page like any other.
bool block_listing::write_line(std::string_view text) {
  std::string line(text);
  line += '\n';
  io_.con.write(line);
  return pages_.end_line();
}

bool block_listing::write_two_columns(const entry_table& entries, listing_totals& totals) {
  const std::size_t count = entries.size();
  std::size_t first = 0;
  std::string line;
  // With 7 entries and 3 lines left, rows is min(4, 3) = 3: entries 1 to 3 go left, 4 to 6 right,
  // and first becomes 6. The next stretch has one row for the seventh.
  while (first < count) {
    // Each stretch of rows fills what is left of the page, its first half down the left.
    const std::size_t rows = std::min((count - first + 1) / 2, pages_.lines_left());
    // A screen of 78 columns gets one entry a row and one of 79 gets two; redirected output is not
    // held to a width.
    const bool narrow = io_.con.output_is_screen() && io_.scr.screen_columns < two_entry_row_width;
    if (narrow) return write_one_column(entries, totals);
    for (std::size_t row = 0; row < rows; ++row) {
      make_two_column_row(entries, first, rows, row, disk_.cluster_bytes, totals, line);
      if (!write_line(line)) return false;
    }
    // Keeps first from passing count when the last row has no right half: with one entry left, 2 *
    // 1 is held to 1.
    first += std::min(2 * rows, count - first);
  }
  return true;
}

bool block_listing::write_one_column(const entry_table& entries, listing_totals& totals) {
  for (const listed_entry& listed : entries) {
    const entry_text text = format_entry(listed.entry, totals, disk_.cluster_bytes);
    // Without long names, as on a narrow screen, the row holds the entry's text alone.
    const std::string_view name =
        form_.long_names ? shown_long_name(listed.entry, entries.long_name(listed)) : "";
    pages_.lines_left();
    write_column_row(io_.con, text.view(), name, row_columns(io_.scr));
    io_.con.write("\n");
    if (!pages_.end_line()) return false;
  }
  return true;
}

bool block_listing::write_block(std::string_view dos_path, std::string_view long_path,
                                const entry_table& entries) {
  if (pages_.stopped()) return false;
  pages_.lines_left();
  const std::string header = folder_header(dos_path);
  // A host folder named from the current one is "." in its header.
  const std::string_view shown = long_path.empty() ? std::string_view(".") : long_path;
  write_column_row(io_.con, header, form_.long_names ? shown : "", row_columns(io_.scr));
  io_.con.write("\n");
  if (!pages_.end_line() || !write_line("")) return false;
  // Kept apart from the running totals, so that the folder's own line tells of this folder alone.
  listing_totals block;
  bool going = true;
  if (form_.wide) {
    going = write_wide_rows(io_, pages_, disk_, entries, form_.long_names, block);
  } else if (form_.long_names) {
    going = write_one_column(entries, block);
  } else {
    going = write_two_columns(entries, block);
  }
  // Added before going is tested, so the bytes of a block broken off by Esc still reach the final
  // totals.
  totals_.total_bytes += block.total_bytes;
  totals_.total_clusters += block.total_clusters;
  count_ += entries.size();
  if (!going) return false;
  return write_line(folder_totals_line(block, disk_, entries.size())) && write_line("");
}

void block_listing::finish() { io_.con.write(totals_line(totals_, disk_, count_)); }

listing_totals write_wide_listing(page_io& io, const disk_figures& disk, const entry_table& table,
                                  bool long_names) {
  paged_output pages(io);
  listing_totals totals;
  // The result is not needed: the totals line is written even when Esc has ended the rows.
  write_wide_rows(io, pages, disk, table, long_names, totals);
  io.con.write(totals_line(totals, disk, table.size()));
  return totals;
}

}  // namespace vux
