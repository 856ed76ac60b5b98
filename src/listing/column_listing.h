#pragma once

#include <string>
#include <vector>

#include "listing/disk_figures.h"
#include "platform/file_entry.h"
#include "screen/page_io.h"

namespace vux {

/// Writes `table` one entry to a row, each row the entry text and, where `long_names` (one
/// per entry, or none at all) gives one to show, two blanks and the long name; a pause after
/// every `page_lines` - 1 rows, the last page too when it is full; Esc at a pause stops the
/// rows. Then the totals line, with no line break after it. Returns the totals of what was
/// shown.
listing_totals write_column_listing(page_io& io, const disk_figures& disk,
                                    const std::vector<file_entry>& table,
                                    const std::vector<std::string>& long_names);

}  // namespace vux
