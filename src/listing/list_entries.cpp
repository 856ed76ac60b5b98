#include "listing/list_entries.h"

#include "listing/paged_listing.h"

namespace vux {

int list_entries(run& r, std::vector<file_entry> table) {
  r.totals = {};
  // The full-screen viewer takes view mode here; until then every listing is paged.
  write_paged_listing(r, table);
  return 0;
}

}  // namespace vux
