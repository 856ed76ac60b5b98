#pragma once

#include <optional>
#include <string>

#include "listing/disk_figures.h"
#include "scan/entry_table.h"
#include "screen/page_io.h"

namespace vux {

/// How a listing shows its entries: paged, or with `view_mode` in the full-screen viewer; two
/// to a row (one on a terminal too narrow for two), or with `long_names` one to a row, each
/// beside the long name it shows.
struct listing_form {
  bool view_mode = false;
  bool long_names = false;
  std::string header = {};  // the viewer's first row, above its page (the folder picked); or none
};

/// The output stage of a listing: shows `table` in its order, paged and ended by the totals
/// line, or in the viewer, in the form `form` says. Takes the table over and releases it on
/// every path. Returns the totals of the files shown; nothing when the viewer found no memory
/// for its cells, which it has said.
std::optional<listing_totals> list_entries(page_io& io, const disk_figures& disk, entry_table table,
                                           listing_form form);

}  // namespace vux
