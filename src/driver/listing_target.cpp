#include "driver/listing_target.h"

#include <algorithm>

#include "driver/host_args.h"
#include "platform/ascii.h"
#include "scan/search_dir.h"

namespace vux {
namespace {

// A DOS folder that names its drive and starts at its root: "C:" or "C:\ETC".
bool absolute_dos_folder(const std::string& folder) {
  return folder.size() >= 2 && folder[1] == ':' && (folder.size() == 2 || folder[2] == '\\');
}

int drive_of(const std::string& dos_path) { return ascii_upper(dos_path.front()) - 'A'; }

// The folder part of a host path, spelled as a folder: "disk.img/*.TXT" lists inside the
// image that disk.img holds, which "disk.img" alone would name as the file.
std::string as_folder(const std::string& folder) {
  return folder.ends_with('/') ? folder : folder + "/";
}

run_failure folder_failure(const std::string& path, find_error error) {
  return {path, failure_reason(error, true)};
}

// A file argument such as "/opt2", which no option reads and which names nothing: a typo,
// said so rather than taken for a pattern that matches nothing.
std::optional<run_failure> typo_failure(const file_argument& arg, host_paths& paths) {
  const auto kind_of = [&paths](std::string_view path) { return paths.host_path_kind(path); };
  if (!arg.host_path || !names_nothing_below_root(arg.text, kind_of)) return std::nullopt;
  return run_failure{arg.text, "no such file or folder", false};
}

// The first file specification as a host path: a folder alone, or with a trailing "/",
// means its contents; anything else is the last component in the folder before it. Returns
// the folder listed, as a DOS path; nothing after setting the failure.
std::optional<std::string> place_host_path(const std::string& path, bool alone, host_paths& paths,
                                           listing_target& target) {
  const host_kind kind = paths.host_path_kind(path);
  const bool folder_itself = kind == host_kind::folder && (alone || path.back() == '/');
  if (!folder_itself && path.back() == '/') {
    // No folder: the translation tells why, missing or out of reach.
    target.failure = folder_failure(path, paths.dos_folder_of(path).error);
    return std::nullopt;
  }
  const host_path_parts parts = split_host_path(path);
  const host_folder_place place =
      paths.dos_folder_of(folder_itself ? path : as_folder(parts.folder));
  if (!place.found) {
    target.failure = folder_failure(path, place.error);
    return std::nullopt;
  }
  target.rules.search_dir = place.dos_path;
  target.rules.search_specs.push_back(folder_itself ? "*" : upper_cased(parts.last));
  target.drive = drive_of(place.dos_path);
  target.host_path = path;
  target.host_folder = folder_itself ? path : parts.folder;
  // The tree starts at the folder the path names, also where a list makes it an entry.
  if (folder_itself) {
    target.tree_root = place.dos_path;
  } else if (const host_folder_place itself = paths.dos_folder_of(path); itself.found) {
    target.tree_root = itself.dos_path;
  } else {
    target.no_tree_root = true;
  }
  return place.dos_path;
}

// The DOS place of the folders of host paths, the last one kept: the arguments a shell
// expands name one folder over and over, and each costs a walk of the host's path.
class folder_places {
 public:
  explicit folder_places(host_paths& paths) : paths_(paths) {}

  const host_folder_place& of(const std::string& folder) {
    if (!last_ || last_->first != folder) last_.emplace(folder, paths_.dos_folder_of(folder));
    return last_->second;
  }
  host_paths& paths() { return paths_; }

 private:
  host_paths& paths_;
  std::optional<std::pair<std::string, host_folder_place>> last_;
};

// A file argument after the first: as typed, or a host path's last component when it lies
// in the folder listed. False after setting the failure.
bool add_later_argument(const file_argument& arg, const std::optional<std::string>& listed,
                        folder_places& places, std::vector<std::string>& patterns,
                        listing_target& target) {
  if (!arg.host_path) {
    patterns.push_back(arg.text);
    return true;
  }
  if ((target.failure = typo_failure(arg, places.paths()))) return false;
  const host_path_parts parts = split_host_path(arg.text);
  const host_folder_place& place = places.of(as_folder(parts.folder));
  if (!place.found || !listed || place.dos_path != *listed) {
    const std::string reason =
        place.found ? "not in the folder listed" : failure_reason(place.error, true);
    target.failure = run_failure{arg.text, reason, false};
    return false;
  }
  patterns.push_back(upper_cased(parts.last));
  return true;
}

}  // namespace

listing_target listing_target_for(const run_settings& settings, dos_files& files,
                                  host_paths& paths) {
  listing_target target;
  target.rules.attrs = settings.attrs;
  const std::vector<file_argument>& file_specs = settings.search_specs;
  // The folder listed as a DOS path from its drive's root, when it is known as one.
  std::optional<std::string> listed;
  if (!file_specs.empty() && file_specs.front().host_path) {
    if ((target.failure = typo_failure(file_specs.front(), paths))) return target;
    const auto host_path_args =
        std::count_if(file_specs.begin(), file_specs.end(),
                      [](const file_argument& arg) { return arg.host_path; });
    listed = place_host_path(file_specs.front().text, host_path_args == 1, paths, target);
    if (!listed) return target;
  } else {
    search_place place = resolve_search_dir(first_file_spec(settings), files);
    if (absolute_dos_folder(place.search_dir)) listed = place.search_dir;
    target.rules.search_dir = std::move(place.search_dir);
    target.rules.search_specs.push_back(std::move(place.pattern));
    target.drive = place.drive;
    target.tree_root = drive_folder(tree_root(settings), files);
  }
  folder_places places(paths);
  for (std::size_t i = 1; i < file_specs.size(); ++i) {
    if (!add_later_argument(file_specs[i], listed, places, target.rules.search_specs, target)) {
      return target;
    }
  }
  for (const file_argument& arg : settings.exclude_patterns) {
    if (!add_later_argument(arg, listed, places, target.rules.exclude_patterns, target)) {
      return target;
    }
  }
  return target;
}

std::string failure_reason(find_error error, bool host_path) {
  switch (error) {
    case find_error::access_denied: return "permission denied";
    case find_error::invalid_drive: return host_path ? "not on any drive" : "invalid drive";
    case find_error::unreadable_image: return "";  // the drive has said why
    case find_error::no_more_files: return "no such file";
    case find_error::path_not_found: break;
  }
  return "path not found";
}

std::string shown_dos_folder(const std::string& search_dir) {
  if (search_dir.empty()) return "\\";
  if (search_dir.back() == ':') return search_dir + "\\";
  return search_dir;
}

}  // namespace vux
