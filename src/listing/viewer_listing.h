#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "listing/disk_figures.h"
#include "listing/viewer_cells.h"
#include "platform/file_entry.h"
#include "screen/page_io.h"

namespace vux {

/// Builds the viewer's cells from the table (and the long names, when given); may throw
/// std::bad_alloc.
using view_cell_maker = std::function<view_cells(
    const std::vector<file_entry>&, const disk_figures&, const std::vector<std::string>*)>;

/// The viewer path of a listing: every entry into its cell, then the viewer, then the cursor to
/// the start of the page's bottom row. No totals line. With `long_names` (one per entry) the
/// cells go one to a row with the long names beside them. Takes the table over and releases
/// it. Returns the totals of the files shown; nothing, after "\nUnable to calloc buffer.\n" and
/// with nothing drawn, when memory for the cells runs out.
std::optional<listing_totals> list_in_viewer(page_io& io, const disk_figures& disk,
                                             std::vector<file_entry> table,
                                             const std::vector<std::string>* long_names = nullptr,
                                             const view_cell_maker& make_cells = {});

}  // namespace vux
