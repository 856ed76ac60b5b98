#include "listing/list_entries.h"

#include "listing/paged_listing.h"
#include "listing/viewer_listing.h"

namespace vux {

std::optional<listing_totals> list_entries(page_io& io, const disk_figures& disk,
                                           std::vector<file_entry> table, bool view_mode) {
  if (view_mode) return list_in_viewer(io, disk, std::move(table));
  return write_paged_listing(io, disk, table);
}

std::optional<listing_totals> list_entries_by_row(page_io& io, const disk_figures& disk,
                                                  std::vector<file_entry> table,
                                                  std::vector<std::string> long_names,
                                                  bool view_mode) {
  if (view_mode) return list_in_viewer(io, disk, std::move(table), &long_names);
  return write_paged_listing(io, disk, table, &long_names);
}

}  // namespace vux
