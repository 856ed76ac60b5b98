#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "driver/run.h"
#include "platform/file_entry.h"

namespace vux {

/// Writes `table` two entries to a row, each page's first half down the left column and
/// its second half down the right, with a pause after every full page; Esc at a pause stops
/// the rows. Then writes the totals line, with no line break after it. Formats each entry
/// once, as its row is written, so `r.totals` covers what was shown.
void write_paged_listing(run& r, const std::vector<file_entry>& table);

/// "  <bytes> Bytes in <count> Files   <kb> K Disk Usage   <free> Bytes Free" from the
/// totals and disk figures of `r`; the fields keep their widths and widen for large values.
std::string totals_line(const run& r, std::size_t count);

}  // namespace vux
