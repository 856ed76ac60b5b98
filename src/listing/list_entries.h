#pragma once

#include <optional>
#include <string>
#include <vector>

#include "listing/disk_figures.h"
#include "platform/file_entry.h"
#include "screen/page_io.h"

namespace vux {

/// The output stage of a listing: shows `table` in its order, paged and ended by the totals
/// line, or with `view_mode` in the full-screen viewer, two entries to a row (one on a terminal
/// too narrow for two). Takes the table over and releases it on every path. Returns the totals
/// of the files shown; nothing when the viewer found no memory for its cells, which it has
/// said.
std::optional<listing_totals> list_entries(page_io& io, const disk_figures& disk,
                                           std::vector<file_entry> table, bool view_mode);

/// The same one entry to a row, each with the long name it shows, `long_names` holding one
/// per entry: paged, or in the one-column viewer.
std::optional<listing_totals> list_entries_by_row(page_io& io, const disk_figures& disk,
                                                  std::vector<file_entry> table,
                                                  std::vector<std::string> long_names,
                                                  bool view_mode);

}  // namespace vux
