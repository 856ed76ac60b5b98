#pragma once

#include <string_view>

#include "platform/console.h"
#include "platform/file_entry.h"

namespace vux {

/// The long name a row shows for `entry`: empty when it has none, or when it is the 8.3 name
/// itself.
std::string_view shown_long_name(const file_entry& entry, std::string_view long_name);

/// Writes one row of the one-column forms, without a line break: `text`, then two blanks and
/// `long_name` when that is not empty. On the screen the row is cut at `columns` and the long
/// name drawn as host text; to a file or a pipe the long name goes byte for byte, but a line
/// feed or a carriage return in it as "?", so that rows stay rows.
void write_column_row(console& con, std::string_view text, std::string_view long_name, int columns);

/// Writes a row of host text alone, as write_column_row writes a long name: cut at `columns`
/// and drawn as host text on the screen; redirected, a line feed or carriage return as "?".
void write_text_row(console& con, std::string_view text, int columns);

}  // namespace vux
