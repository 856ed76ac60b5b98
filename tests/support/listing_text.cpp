/*
 * Turns the text of a listing back into `listed` values, by fixed columns within each entry and by
 * pattern for the totals line, so that they can be compared with mdir's figures once as_shown has
 * shortened the years.
 */
#include "support/listing_text.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace vux::testing {

namespace {

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

listed read_entry_text(const std::string& cell) {
  // A blank in column 8 with text after it marks a split name: "HELLO    TXT" gives HELLO.TXT,
  // while "NOEXT" and blanks stays whole.
  const bool split = cell[8] == ' ' && trimmed(cell.substr(9, 4)).size() > 0;
  listed l;
  l.name = split ? trimmed(cell.substr(0, 8)) + "." + trimmed(cell.substr(9, 4))
                 : trimmed(cell.substr(0, 13));
  const std::string size = cell.substr(13, 7);
  l.size = size == "  <DIR>" ? -1 : std::stoll(size);
  char half = 0;
  std::sscanf(cell.substr(22).c_str(), "%d/%d/%d  %d:%d%c", &l.month, &l.day, &l.year, &l.hour,
              &l.minute, &half);
  // 12 counts as 0 before the half day is added: 12:05a is hour 0, 12:05p is 12 and 5:06p is 17.
  l.hour = l.hour % 12 + (half == 'p' ? 12 : 0);
  return l;
}

listing read_listing(const std::string& output) {
  listing result;
  std::vector<listed> right;
  for (const std::string& line : output_lines(output)) {
    if (line.empty()) continue;
    if (line.find(" Bytes in ") != std::string::npos) {
      char kb[32] = {};
      std::sscanf(line.c_str(), "%llu Bytes in %d Files %31s K Disk Usage %llu Bytes Free",
                  &result.sums.bytes, &result.sums.count, kb, &result.sums.free_bytes);
      result.sums.kilobytes = kb;
      continue;
    }
    EXPECT_TRUE(line.size() == 39 || line.size() == 79) << "a row of one or two: " << line;
    result.entries.push_back(read_entry_text(line.substr(0, 38)));
    // The second entry starts at column 41, after 38 characters and a gap of 3. It waits in
    // `right` because the whole left column comes first in the order.
    if (line.size() >= 79) right.push_back(read_entry_text(line.substr(41, 38)));
  }
  result.entries.insert(result.entries.end(), right.begin(), right.end());
  return result;
}

std::vector<listed> as_shown(std::vector<listed> entries) {
  for (listed& l : entries) l.year %= 100;
  return entries;
}

}  // namespace vux::testing
