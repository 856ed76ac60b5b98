/*
 * Writes single rows in one of two ways, chosen by whether the output is the screen. Redirected
 * rows keep their full length and have line breaks in host text replaced, while screen rows are
 * cut to the columns given.
 */
#include "screen/column_row.h"

#include <algorithm>
#include <string>

#include "platform/host_text.h"

namespace vux {
namespace {

constexpr std::string_view name_gap = "  ";

}  // namespace

// The comparison is exact, so a long name that differs from the 8.3 name only in case is still
// shown. The result views the caller's text.
std::string_view shown_long_name(const file_entry& entry, std::string_view long_name) {
  return long_name == entry.name_view() ? std::string_view() : long_name;
}

void write_column_row(console& con, std::string_view text, std::string_view long_name,
                      int columns) {
  if (!con.output_is_screen()) {
    con.write(text);
    if (long_name.empty()) return;
    con.write(name_gap);
    std::string name(long_name);
    std::replace(name.begin(), name.end(), '\n', '?');
    std::replace(name.begin(), name.end(), '\r', '?');
    con.write_host_text(name);
    return;
  }
  // A negative width must become 0 before the cast, or it would turn into a huge size.
  const auto room = static_cast<std::size_t>(std::max(columns, 0));
  std::string row(text.substr(0, std::min(text.size(), room)));
  // With 40 columns, a text of 38 leaves nothing after the gap and goes out alone; one of 37
  // leaves a single column.
  if (long_name.empty() || row.size() + name_gap.size() >= room) {
    con.write(row);
    return;
  }
  row += name_gap;
  con.write(row);
  const int left = static_cast<int>(room - row.size());
  // The cut comes from host_text_fit, as a byte of host text need not be one column.
  con.write_host_text(long_name.substr(0, host_text_fit(long_name, left)));
}

}  // namespace vux

namespace vux {

void write_text_row(console& con, std::string_view text, int columns) {
  if (!con.output_is_screen()) {
    std::string row(text);
    std::replace(row.begin(), row.end(), '\n', '?');
    std::replace(row.begin(), row.end(), '\r', '?');
    con.write(row);
    return;
  }
  con.write_host_text(text.substr(0, host_text_fit(text, std::max(columns, 0))));
}

}  // namespace vux
