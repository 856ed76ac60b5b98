#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/file_entry.h"

namespace vux {

struct run;

/// Builds the viewer's cells from the table; may throw std::bad_alloc.
using view_cell_maker =
    std::function<std::vector<std::string>(run&, const std::vector<file_entry>&)>;

/// The viewer path of a listing: every entry into its cell, then the viewer, then the cursor to
/// the start of the page's bottom row. No totals line. Takes the table over and releases it.
/// Returns the exit code: 1, after "\nUnable to calloc buffer.\n" and with nothing drawn, when
/// memory for the cells runs out.
int view_listing(run& r, std::vector<file_entry> table, const view_cell_maker& make_cells = {});

}  // namespace vux
