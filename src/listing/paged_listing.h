#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "listing/disk_figures.h"
#include "scan/entry_table.h"
#include "screen/page_io.h"

namespace vux {

/// Writes `table` page by page with a pause after every full page, the last one too; Esc at a
/// pause stops the rows. Entries go two to a row, each page's first half down the left column
/// and its second half down the right, `page_lines` - 1 rows a page; or one to a row,
/// `page_lines` - 1 entries a page: with `long_names`, each beside the long name it shows, and
/// on a terminal too narrow for two entries, so that no row wraps. Then the totals line, with
/// no line break after it. Formats each entry once, as its row is written, and returns the
/// totals of what was shown.
listing_totals write_paged_listing(page_io& io, const disk_figures& disk, const entry_table& table,
                                   bool long_names = false);

/// Makes into `line` row `row` of the two-column stretch of `rows` rows that starts at entry
/// `first` of `table`: its entry down the left and, where there is one, the entry `rows` on
/// down the right after "| "; without a line break. Counts both into `totals`.
void make_two_column_row(const entry_table& table, std::size_t first, std::size_t rows,
                         std::size_t row, std::uint64_t cluster_bytes, listing_totals& totals,
                         std::string& line);

/// "  <bytes> Bytes in <count> Files   <kb> K Disk Usage   <free> Bytes Free"; the fields
/// keep their widths and widen for large values.
std::string totals_line(const listing_totals& totals, const disk_figures& disk, std::size_t count);

}  // namespace vux
