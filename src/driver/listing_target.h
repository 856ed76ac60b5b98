#pragma once

#include <optional>
#include <string>

#include "driver/run_settings.h"
#include "platform/dos_files.h"
#include "platform/host_paths.h"
#include "scan/scan_rules.h"

namespace vux {

/// Why a run cannot go on, for "vux: PATH: REASON" on standard error.
struct run_failure {
  std::string path;
  std::string reason;
  bool of_folder = true;  // the folder to list cannot be reached; else the command line is wrong
};

/// What a run lists: the directory and patterns the scan takes, the drive they are on, and
/// where the tree starts.
struct listing_target {
  scan_rules rules;
  std::optional<int> drive;   // 0 for A: ...; nothing: the current drive
  std::string tree_root;      // the first file specification as a DOS path; empty: none given
  bool no_tree_root = false;  // the first file specification is a host path to no folder
  std::string host_path;      // the first file specification when a host path, as typed
  std::string host_folder;    // the folder it lists, as typed ("src/", "/etc", ".")
  std::optional<run_failure> failure;  // a host path that leads nowhere; the rest is unset
};

/// The listing target of `settings`: the first file specification split into the search
/// directory and its pattern, the other file specifications, the exclusions and the -a
/// selection. A host path first is translated to its DOS folder (by `paths`); a host path
/// after it counts by its last component, and must lie in the folder listed.
listing_target listing_target_for(const run_settings& settings, dos_files& files,
                                  host_paths& paths);

/// The words of a message for a folder that `error` kept out of reach.
std::string failure_reason(find_error error, bool host_path);

/// How a message names a DOS search directory: "\" for the current drive's root, "A:\" for
/// A's.
std::string shown_dos_folder(const std::string& search_dir);

}  // namespace vux
