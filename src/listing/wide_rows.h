#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "listing/disk_figures.h"
#include "listing/paged_output.h"
#include "scan/entry_table.h"
#include "screen/page_io.h"

namespace vux {

/// Width of a cell of the wide form: five cells fill an 80-column page.
inline constexpr std::size_t wide_cell_width = 16;

/// The name a cell of the wide form shows: the 8.3 name as listed, or with `long_names` the
/// long name where the entry has one; a folder's in brackets ("[SRC]").
std::string wide_cell_name(const entry_table& table, const listed_entry& listed, bool long_names);

/// Cells a row of the wide form holds: five, or as many as the terminal's columns hold (at
/// least one) when the output is the screen.
std::size_t wide_cells_per_row(page_io& io);

/// Writes `table` in the wide form, going across the rows in table order, each name in a cell
/// of 16 columns (a longer name in as many cells as it needs, from the start of a row where it
/// does not fit), the blanks at a row's end left out; counts each entry into `totals`. On the
/// screen a row is cut at its edge and a long name drawn as host text; redirected, a line
/// feed or carriage return in a name goes as "?". False once Esc at a pause has ended it.
bool write_wide_rows(page_io& io, paged_output& pages, const disk_figures& disk,
                     const entry_table& table, bool long_names, listing_totals& totals);

}  // namespace vux
