#include "listing/list_entries.h"

#include "listing/paged_listing.h"
#include "listing/view_listing.h"

namespace vux {

std::optional<listing_totals> list_entries(page_io& io, const disk_figures& disk,
                                           std::vector<file_entry> table, bool view_mode) {
  if (view_mode) return view_listing(io, disk, std::move(table));
  return write_paged_listing(io, disk, table);
}

std::optional<listing_totals> list_entries_by_row(page_io& io, const disk_figures& disk,
                                                  std::vector<file_entry> table,
                                                  std::vector<std::string> long_names,
                                                  bool view_mode) {
  if (view_mode) return view_listing(io, disk, std::move(table), &long_names);
  return write_paged_listing(io, disk, table, &long_names);
}

}  // namespace vux
