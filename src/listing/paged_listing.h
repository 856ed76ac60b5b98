#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "listing/disk_figures.h"
#include "platform/file_entry.h"
#include "screen/page_io.h"

namespace vux {

/// Writes `table` two entries to a row, each page's first half down the left column and
/// its second half down the right, with a pause after every `page_lines` - 1 rows; Esc at a
/// pause stops the rows. A page length that follows the screen is taken anew for every
/// page, so that a resize at a pause shapes the next page. Then writes the totals line, with no
/// line break after it. Formats each entry once, as its row is written, and returns the totals of
/// what was shown.
listing_totals write_paged_listing(page_io& io, const disk_figures& disk,
                                   const std::vector<file_entry>& table);

/// "  <bytes> Bytes in <count> Files   <kb> K Disk Usage   <free> Bytes Free"; the fields
/// keep their widths and widen for large values.
std::string totals_line(const listing_totals& totals, const disk_figures& disk, std::size_t count);

}  // namespace vux
