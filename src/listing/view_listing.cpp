#include "listing/view_listing.h"

#include <algorithm>
#include <new>

#include "driver/run.h"
#include "listing/view_cells.h"
#include "listing/view_list.h"

namespace vux {

int view_listing(run& r, std::vector<file_entry> table, const view_cell_maker& make_cells) {
  std::vector<std::string> cells;
  try {
    cells = make_cells ? make_cells(r, table) : make_view_cells(r, table);
  } catch (const std::bad_alloc&) {
    // The table goes first, so that the message has memory to be written with.
    table = {};
    r.os.con.write("\nUnable to calloc buffer.\n");
    return 1;
  }
  table = {};  // the cells hold all the viewer shows
  const view_state view = view_list(r, cells);
  cells = {};
  if (view.on_screen) {
    const int bottom = view.page.origin + view.page.height - 1;
    set_cursor(r.scr, r.scr.screen_rows > 0 ? std::min(bottom, r.scr.screen_rows - 1) : bottom, 0);
  }
  return 0;
}

}  // namespace vux
