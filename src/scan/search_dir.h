#pragma once

#include "driver/run_settings.h"
#include "platform/dos_files.h"

namespace vux {

/// Splits the first file specification into `search_dir` (empty: the current drive's root;
/// "A:": A's root; otherwise a path without a trailing backslash) and the name pattern left
/// in `search_specs[0]`. Sets `drive` (1 for A:, 2 for B: ...) where the file specification or the
/// current directory names one; a lone ":" gives 0, the current drive.
void resolve_search_dir(run_settings& settings, dos_files& files, int& drive);

}  // namespace vux
