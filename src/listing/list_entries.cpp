#include "listing/list_entries.h"

#include "listing/paged_listing.h"
#include "listing/view_listing.h"

namespace vux {

int list_entries(run& r, std::vector<file_entry> table) {
  r.totals = {};
  if (r.settings.view_mode) return view_listing(r, std::move(table));
  write_paged_listing(r, table);
  return 0;
}

}  // namespace vux
