#pragma once

#include <memory>
#include <optional>

#include "disk/cd/cd_track.h"
#include "disk/source/byte_source.h"
#include "platform/opened.h"

namespace vux {

/// The user data of the sectors of `track` in `file`, 2,048 bytes each, as one image: a
/// track of MODE1/2048 sectors is a window on its file, any other is read sector by sector,
/// and a raw track's mode is taken from its first sector's header. Nothing, with why, when
/// the track does not lie within its file or a raw track does not start with a sync pattern.
opened<byte_source> cd_track_source(std::unique_ptr<byte_source> file, const cd_data_track& track);

/// The layout of a track file named alone: raw sectors of MODE1 or MODE2, by the sync pattern
/// and the mode byte of its first sector. Nothing when it has neither.
std::optional<cd_sector_layout> raw_layout_of(const byte_source& file);

}  // namespace vux
