#pragma once

#include <string_view>
#include <vector>

#include "driver/run_settings.h"
#include "platform/dos_files.h"
#include "platform/file_entry.h"

namespace vux {

/// True when `name` matches one of the exclusion patterns.
bool is_excluded(const run_settings& settings, std::string_view name);

/// True when `name` matches one of the file specifications (the first one as the search
/// directory's pattern, the others exactly as typed).
bool is_included(const run_settings& settings, std::string_view name);

/// Reads every entry of `search_dir` and keeps, in directory order, those that pass the
/// exclusions, the file specifications and the attribute selection. Empty when the directory
/// cannot be searched, nothing passes, or memory runs out.
std::vector<file_entry> scan_entries(const run_settings& settings, dos_files& files);

}  // namespace vux
