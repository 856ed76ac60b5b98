#pragma once

#include <string_view>

#include "disk/cd/cd_track.h"

namespace vux {

/// The first data track of a CloneCD sheet (.ccd): the [Entry] of the lowest track whose
/// control bits say data, at its PLBA in the raw image (.img, 2,352 bytes a sector from the
/// disc's first), up to the next track's PLBA or the lead-out's. The track's file is left
/// empty: the image lies beside the sheet under the sheet's own name. Why not, for a sheet
/// with no data track, a scrambled one, or one that does not parse.
cd_sheet_result read_clone_cd(std::string_view text);

/// True when `text`, the start of a file, opens with a [CloneCD] section.
bool looks_like_clone_cd(std::string_view text);

}  // namespace vux
