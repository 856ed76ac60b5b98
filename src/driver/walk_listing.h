#pragma once

#include "driver/listing_target.h"
#include "driver/run_settings.h"
#include "listing/disk_figures.h"
#include "platform/platform.h"
#include "screen/page_io.h"

namespace vux {

/// The listings that name folders: -r (every folder below the search directory, a block a
/// folder and the totals of all), -b (bare paths, of one folder or with -r of all), each in
/// the form the settings ask for. Writes what it finds as the walk reaches it; a folder below
/// that cannot be read is a line on standard error, and the walk goes on. Returns the exit
/// code: 0; 2 when a folder could not be read (the one listed, with its message, or one
/// below); 1 when the viewer found no memory for its cells.
int list_across_folders(platform& os, page_io& io, const run_settings& settings,
                        const listing_target& target, const disk_figures& disk);

}  // namespace vux
