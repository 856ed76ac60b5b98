#pragma once

#include <string>
#include <vector>

#include "support/fat_images.h"
#include "support/output_lines.h"

namespace vux::testing {

/// One 38-character entry text, read back: the name whole or as base and extension, the
/// size or <DIR> (-1), the date and the time on the 24-hour clock.
listed read_entry_text(const std::string& cell);

/// The figures of a totals line.
struct totals {
  unsigned long long bytes = 0;
  int count = 0;
  std::string kilobytes;
  unsigned long long free_bytes = 0;
};

/// A listing of one page: its entries in the order listed (the left column, then the
/// right) and its totals line.
struct listing {
  std::vector<listed> entries;
  totals sums;
};
listing read_listing(const std::string& output);

/// mdir's figures as the listing shows them: the year in two digits.
std::vector<listed> as_shown(std::vector<listed> entries);

}  // namespace vux::testing
