#pragma once

#include <vector>

#include "driver/run.h"
#include "platform/file_entry.h"

namespace vux {

/// The output stage of a listing: resets the totals, then shows `table` in its order, paged
/// and ended by the totals line, or in view mode in the full-screen viewer. Takes the table
/// over and releases it on every path. Returns the exit code. REQUIRES: `r.settings.page_lines`,
/// `r.disk` set.
int list_entries(run& r, std::vector<file_entry> table);

}  // namespace vux
