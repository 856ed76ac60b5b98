#pragma once

#include <optional>
#include <string>
#include <vector>

#include "driver/run_settings.h"
#include "platform/dos_files.h"
#include "platform/platform.h"
#include "scan/scan_rules.h"

namespace vux {

/// One whole run of VUX over `os`: settings, the screen's rows, then the help, the tree or the
/// listing. `args[0]` is the program. Returns the exit code.
int run_vux(platform& os, const std::vector<std::string>& args);

/// The page length of a run whose screen has `screen_rows` rows: the -l number, else, when
/// standard output is the screen (`on_screen`), its rows but at least 10, and otherwise 25.
int page_lines_for(const run_settings& settings, int screen_rows, bool on_screen);

/// What a run lists: the directory and patterns the scan takes, and the drive they are on.
struct listing_target {
  scan_rules rules;
  std::optional<int> drive;  // 0 for A: ...; nothing: the current drive
};

/// The listing target of `settings`: the first file specification split into the search
/// directory and its pattern, the other file specifications, the exclusions and the -a
/// selection.
listing_target listing_target_for(const run_settings& settings, dos_files& files);

}  // namespace vux
