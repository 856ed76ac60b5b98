#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/listing_target.h"
#include "driver/run_settings.h"
#include "platform/platform.h"
#include "scan/scan_entries.h"

namespace vux {

/// One whole run of VUX over `os`: settings, the screen's rows, then the help, the tree or the
/// listing. `args[0]` is the program. Returns the exit code: 0, or 2 when the folder to list
/// or the tree's start could not be read (or the command line named folders it cannot list),
/// which a line on standard error tells.
int run_vux(platform& os, const std::vector<std::string>& args);

/// The page length of a run whose screen has `screen_rows` rows: the -l number, else, when
/// standard output is the screen (`on_screen`), its rows but at least 10, and otherwise 25.
int page_lines_for(const run_settings& settings, int screen_rows, bool on_screen);

/// The settings of `args` over `os`: an argument that begins with "/" is a host path when the
/// host has one there.
run_settings settings_over(platform& os, const std::vector<std::string>& args);

/// Writes what a failure prints: "No files found." (or, in tree mode, "No such directory
/// found.") when it is the folder's, then "vux: PATH: REASON" on standard error. Returns the
/// exit code, 2.
int report_failure(console& con, const run_failure& failure, bool tree_mode);

/// The line on standard error for a folder below the one listed (or the tree's start) that
/// could not be read: "vux: C:\SRC\SECRET: permission denied".
std::string unreadable_folder_line(std::string_view folder, find_error error);

/// The line on standard error after a listing some of whose entries' details could not be
/// read: "vux: shut/: the details of 5 entries could not be read: permission denied".
std::string unread_statuses_line(std::string_view where, const unread_statuses& unread);

}  // namespace vux
