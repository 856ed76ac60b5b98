#pragma once

#include "disk/cd/cd_track.h"
#include "disk/source/byte_source.h"

namespace vux {

/// True when `file` ends in the footer of a Nero image: "NER5" and the 64-bit offset of its
/// chunks, or "NERO" and a 32-bit one.
bool is_nrg_image(const byte_source& file);

/// The first data track of the Nero image `file`, from the first of its DAOX, DAOI (disc at
/// once), ETN2 or ETNF (track at once) chunks: where its INDEX 01 lies, its length, and its
/// sectors' size and mode. The chunks are read up to END! and each checked against the
/// footer that holds them. Why not, for an image with no data track or damaged chunks.
cd_sheet_result read_nrg_image(const byte_source& file);

}  // namespace vux
