#pragma once

#include <string_view>

#include "disk/cd/cd_track.h"

namespace vux {

/// The first data track of a cdrdao table of contents: the DATAFILE or FILE that holds it,
/// its byte offset ("#N", and for FILE its start time), its length when given, the sector
/// size of its mode (MODE1 and MODE2_FORM1 2,048, MODE2 and MODE2_FORM_MIX 2,336, the _RAW
/// modes 2,352), and START past the part of its pregap that the file holds. CD_TEXT blocks
/// and comments are passed over. Why not, for a table with no data track or one that does
/// not parse.
cd_sheet_result read_toc_file(std::string_view text);

/// True when `text`, the start of a file, reads as a table of contents: its first word is
/// one of the disc types (CD_DA, CD_ROM, CD_ROM_XA, CD_I), CATALOG, CD_TEXT or TRACK.
bool looks_like_toc_file(std::string_view text);

}  // namespace vux
