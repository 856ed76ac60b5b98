#pragma once

#include <string_view>

#include "disk/cd/cd_track.h"

namespace vux {

/// The first data track of a cue sheet: its FILE, and where in it the track's INDEX 01 lies,
/// the frames before it in the same file counted in the sector size of the tracks they
/// belong to (MODE1/2048, MODE1/2352, MODE2/2336, MODE2/2352, audio 2,352); it ends where the
/// next track of its file begins. PREGAP and POSTGAP are not in the file; audio tracks are
/// passed over. Why not, for a sheet with no data track or one that does not parse.
cd_sheet_result read_cue_sheet(std::string_view text);

/// True when `text`, the start of a file, reads as a cue sheet: its first keyword is one that
/// opens a sheet, and a FILE line comes before a TRACK line.
bool looks_like_cue_sheet(std::string_view text);

}  // namespace vux
