/*
 * Hands a listing's table to the full-screen viewer or to the paged writer; only the viewer is
 * given the header and the table itself.
 */
#include "listing/list_entries.h"

#include "listing/paged_listing.h"
#include "listing/viewer_listing.h"

namespace vux {

std::optional<listing_totals> list_entries(page_io& io, const disk_figures& disk, entry_table table,
                                           listing_form form) {
  if (form.view_mode) {
    return list_in_viewer(io, disk, std::move(table), form.long_names, {}, form.header);
  }
  return write_paged_listing(io, disk, table, form.long_names);
}

}  // namespace vux
