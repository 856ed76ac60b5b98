#pragma once

#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "platform/file_entry.h"
#include "scan/scan_rules.h"

namespace vux {

/// True when `name` matches one of the exclusion patterns.
bool is_excluded(const scan_rules& rules, std::string_view name);

/// True when `name` matches one of the file specifications (the first one as the search
/// directory's pattern, the others exactly as typed).
bool is_included(const scan_rules& rules, std::string_view name);

/// Reads every entry of `search_dir` and keeps, in directory order, those that pass the
/// exclusions, the file specifications and the attribute selection. Empty when the directory
/// cannot be searched, nothing passes, or memory runs out.
std::vector<file_entry> scan_entries(const scan_rules& rules, dos_files& files);

}  // namespace vux
