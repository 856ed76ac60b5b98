#include "scan/walk_folders.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "scan/folder_scan.h"

namespace vux {
namespace {

// Where a walk stands: the search form of a folder ("C:" for a root) and its long path.
struct walk_paths {
  std::string search;  // as find first takes it, without "\*.*"
  std::string shown;   // as a header or a message names it
  std::string long_path;
  bool host = false;
};

void append_name(std::string& path, std::string_view name, char separator) {
  if (!path.empty() && path.back() != separator) path += separator;
  path.append(name);
}

}  // namespace

std::optional<find_error> walk_folders(
    dos_files& files, const scan_rules& rules, const folder_names& start, const walk_plan& plan,
    const std::function<void(entry_table&)>& order,
    const std::function<bool(walked_folder&)>& visit,
    const std::function<void(const std::string& dos_path, find_error)>& unreadable) {
  struct level {
    entry_table subfolders;
    std::size_t next = 0;
    std::size_t search_size = 0;
    std::size_t shown_size = 0;
    std::size_t long_size = 0;
    std::size_t place_size = 0;
  };
  std::vector<level> levels;
  std::unordered_set<folder_key, folder_key_hash> entered;
  walk_paths at;
  at.shown = start.dos_path;
  at.search = at.shown;
  if (!at.search.empty() && at.search.back() == '\\') at.search.pop_back();
  at.long_path = start.long_path;
  at.host = start.host;
  scan_rules folder_rules = rules;
  const scan_patterns patterns(rules);
  std::string child;
  std::string place;  // of the folder the walk is in (append_walk_place)
  std::string child_place;
  bool going = true;
  // Reads the folder `at` names; false when the walk is not to go into it.
  const auto enter = [&](std::size_t depth) -> std::optional<find_error> {
    folder_rules.search_dir = at.search;
    scanned_folder scanned =
        scan_folder(folder_rules, patterns, files, plan.detail, plan.entered_mask, plan.long_names);
    if (scanned.failure) return scanned.failure;
    if (scanned.key && !entered.insert(*scanned.key).second) return std::nullopt;
    if (!plan.recursive) scanned.subfolders = {};
    order(scanned.subfolders);
    for (std::size_t i = 0; i < scanned.subfolders.size(); ++i) {
      child.assign(at.search).append("\\").append(scanned.subfolders[i].entry.name_view());
      child_place.assign(place);
      append_walk_place(child_place, i);
      files.read_ahead(child, {plan.detail, plan.entered_mask, plan.by_name}, child_place);
    }
    if (!scanned.entries.empty()) {
      walked_folder folder{at.shown, at.long_path, depth, scanned.entries, scanned.unread};
      going = visit(folder);
    }
    scanned.entries = {};
    levels.push_back(
        {std::move(scanned.subfolders), 0, at.search.size(), at.shown.size(), at.long_path.size()});
    return std::nullopt;
  };
  if (const std::optional<find_error> failure = enter(0)) return failure;
  while (going && !levels.empty()) {
    level& up = levels.back();
    if (up.next == up.subfolders.size()) {
      levels.pop_back();
      continue;
    }
    place.resize(up.place_size);
    append_walk_place(place, up.next);
    const listed_entry& sub = up.subfolders[up.next++];
    const std::string_view name = sub.entry.name_view();
    at.search.resize(up.search_size);
    at.search.append("\\").append(name);
    at.shown.resize(up.shown_size);
    append_name(at.shown, name, '\\');
    if (plan.long_names) {
      std::string_view long_name = up.subfolders.long_name(sub);
      if (long_name.empty()) long_name = name;
      at.long_path.resize(up.long_size);
      append_name(at.long_path, long_name, at.host ? '/' : '\\');
    }
    const std::size_t depth = levels.size();
    const std::optional<find_error> failure = enter(depth);
    // A folder listed a moment ago that leads nowhere is gone, or lies on a damaged image.
    if (failure && *failure != find_error::path_not_found &&
        *failure != find_error::no_more_files) {
      unreadable(at.shown, *failure);
    }
  }
  return std::nullopt;
}

}  // namespace vux
