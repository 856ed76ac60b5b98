#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "listing/disk_figures.h"
#include "listing/viewer_cells.h"
#include "scan/entry_table.h"
#include "screen/page_io.h"

namespace vux {

/// Builds the viewer's cells from the table, with the long names when asked; may throw
/// std::bad_alloc.
using view_cell_maker =
    std::function<listing_cells(const entry_table&, const disk_figures&, bool long_names)>;

/// The viewer path of a listing: every entry into its cell, then the viewer, then the cursor to
/// the start of the page's bottom row. No totals line. With `long_names` the cells go one to a
/// row with the long names beside them; a `header` stands on the row above the page. Takes the
/// table over and releases it. Returns the totals of the files shown; nothing, after
/// "\nUnable to calloc buffer.\n" and with nothing drawn, when memory for the cells runs out.
std::optional<listing_totals> list_in_viewer(page_io& io, const disk_figures& disk,
                                             entry_table table, bool long_names = false,
                                             const view_cell_maker& make_cells = {},
                                             std::string_view header = {});

/// Shows cells made already in the viewer, under `header` when there is one (view_list), then
/// puts the cursor at the start of the page's bottom row, and lets the cells go.
void show_view_cells(page_io& io, view_cells cells, std::string_view header = {});

}  // namespace vux
