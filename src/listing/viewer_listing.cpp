#include "listing/viewer_listing.h"

#include <new>

#include "listing/viewer_key_loop.h"
#include "screen/page_screen.h"

namespace vux {

std::optional<listing_totals> list_in_viewer(page_io& io, const disk_figures& disk,
                                             entry_table table, bool long_names,
                                             const view_cell_maker& make_cells,
                                             std::string_view header) {
  listing_cells made;
  try {
    made =
        make_cells ? make_cells(table, disk, long_names) : make_view_cells(table, disk, long_names);
  } catch (const std::bad_alloc&) {
    // The table goes first, so that the message has memory to be written with.
    table = {};
    io.con.write("\nUnable to calloc buffer.\n");
    return std::nullopt;
  }
  table = {};  // the cells hold all the viewer shows
  show_view_cells(io, std::move(made.cells), header);
  return made.totals;
}

void show_view_cells(page_io& io, view_cells cells, std::string_view header) {
  const view_state view = view_list(io, cells, header);
  cells = view_cells();
  if (view.on_screen) cursor_to_page_bottom(io, view.page);
}

}  // namespace vux
