/*
 * Lists one folder or a whole tree in a single walk: it names the start, draws up a plan from the
 * settings and gives walk_folders the callbacks that sort and show each folder. One of three
 * writers exists in a run. Bare paths and blocks are written as folders arrive, while the viewer's
 * cells are gathered and shown after the walk. The callbacks leave their results in local
 * variables, from which the exit code is settled at the end.
 */
#include "driver/walk_listing.h"

#include <new>
#include <optional>
#include <string>

#include "driver/run_driver.h"
#include "listing/bare_listing.h"
#include "listing/block_listing.h"
#include "listing/viewer_listing.h"
#include "listing/walk_cells.h"
#include "order/sort_entries.h"
#include "scan/folder_scan.h"
#include "scan/walk_folders.h"

namespace vux {
namespace {

constexpr int failure_exit_code = 2;

// True when the first specification has neither a drive nor a leading backslash: "SRC\*.C" is
// relative, "C:*.C" and "\SRC" are not.
bool relative_dos_spec(const run_settings& settings) {
  const std::string& first = first_file_spec(settings);
  return !(first.size() >= 2 && first[1] == ':') && !(!first.empty() && first[0] == '\\');
}

// The start of the walk by its names. The long path of a host folder is as the command line
// put it: the folder typed, or, for a folder named from the current one, relative to it.
folder_names start_names(platform& os, const run_settings& settings, const listing_target& target) {
  const std::string& search_dir = target.rules.search_dir;
  std::optional<folder_names> names = os.files.name_folder(search_dir);
  // Without names from the platform the DOS form serves as both paths, and the start does not
  // count as a host folder, so bare paths are joined by backslashes.
  if (!names) return {shown_dos_folder(search_dir), shown_dos_folder(search_dir), false};
  if (!names->host || !settings.long_names) return *names;
  if (!target.host_path.empty()) {
    names->long_path = target.host_folder;
  } else if (relative_dos_spec(settings)) {
    // Both long paths come from name_folder, so they can be compared as text. With /home/u as the
    // current folder, /home/u/src becomes "src" and /home/u becomes empty. /home/u2 stays whole,
    // because a slash must follow the base.
    const std::optional<folder_names> here = os.files.name_folder(os.files.current_directory());
    if (here && here->host) {
      const std::string& base = here->long_path;
      const std::string& path = names->long_path;
      if (path == base) {
        names->long_path.clear();
      } else if (base == "/" && path.size() > 1) {
        // The base "/" already holds the slash, so only one character is cut: "/etc" becomes
        // "etc".
        names->long_path = path.substr(1);
      } else if (path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
                 path[base.size()] == '/') {
        names->long_path = path.substr(base.size() + 1);
      }
    }
  }
  return *names;
}

// What each entry must be read for: its type alone does for bare paths in an order of names.
find_detail detail_for(const run_settings& settings) {
  // Any other sort key, or an attribute filter, needs the full details even for bare paths.
  const bool by_names = settings.sort.key == sort_key::name ||
                        settings.sort.key == sort_key::extension ||
                        settings.sort.key == sort_key::position;
  return settings.bare && !settings.attrs.attr_filter && by_names ? find_detail::kinds
                                                                  : find_detail::full;
}

}  // namespace

int list_across_folders(platform& os, page_io& io, const run_settings& settings,
                        const listing_target& target, const disk_figures& disk) {
  const folder_names start = start_names(os, settings, target);
  walk_plan plan;
  plan.detail = detail_for(settings);
  plan.long_names = settings.long_names;
  plan.entered_mask = entered_folder_mask(target.rules.attrs);
  plan.recursive = settings.recursive;
  plan.by_name = settings.sort.key == sort_key::name;
  bool unreadable_below = false;
  const auto unreadable = [&](const std::string& dos_path, find_error error) {
    os.con.write_error(unreadable_folder_line(dos_path, error));
    unreadable_below = true;
  };
  const auto order = [&](entry_table& table) { sort_entries(table, settings.sort); };
  std::size_t blocks = 0;

  std::optional<block_listing> paged;
  std::optional<bare_listing> bare;
  std::optional<walk_cells> viewed;
  // -b is tested before the view mode, so with both set the paths are written and no cells are
  // gathered.
  if (settings.bare) {
    bare.emplace(io, settings.long_names, start.host ? '/' : '\\');
  } else if (settings.view_mode) {
    viewed.emplace(disk, settings.long_names);
  } else {
    paged.emplace(io, disk, entry_form{settings.long_names, settings.wide});
  }
  bool out_of_memory = false;
  unread_statuses unread;  // over every folder listed
  // Returns false when no more folders are wanted: after Esc at a pause, or when memory for the
  // cells ran out.
  const auto visit = [&](walked_folder& folder) {
    // The reason kept is that of the first folder with unread details, so this test must come
    // before the count grows. Counts of 0, 3 and 2 give the second folder's reason and a total of
    // 5.
    if (folder.unread.count != 0 && unread.count == 0) unread.reason = folder.unread.reason;
    unread.count += folder.unread.count;
    sort_entries(folder.entries, settings.sort);
    ++blocks;
    if (bare) return bare->write_folder(folder.dos_path, folder.long_path, folder.entries);
    if (paged) return paged->write_block(folder.dos_path, folder.long_path, folder.entries);
    try {
      viewed->add_folder(folder.dos_path, folder.long_path, folder.entries);
    } catch (const std::bad_alloc&) {
      out_of_memory = true;
      return false;
    }
    return true;
  };
  const std::optional<find_error> failure =
      walk_folders(os.files, target.rules, start, plan, order, visit, unreadable);
  // A walk that ends with no_more_files found nothing but did not fail, so it goes on to the
  // message for an empty listing.
  if (failure && *failure != find_error::no_more_files) {
    const bool host_path = !target.host_path.empty();
    const run_failure named{
        host_path ? target.host_path : shown_dos_folder(target.rules.search_dir),
        failure_reason(*failure, host_path), !settings.bare};
    return report_failure(os.con, named, false);
  }
  if (out_of_memory) {
    // Gives the gathered cells' memory back before the message is written.
    viewed.reset();
    os.con.write("\nUnable to calloc buffer.\n");
    return 1;
  }
  // With -b an empty result prints nothing, so the output holds paths only. In the other forms the
  // message replaces the totals line or the viewer.
  if (blocks == 0 && !settings.bare) {
    os.con.write("No files found.\n");
  } else if (paged) {
    paged->finish();
  } else if (viewed) {
    try {
      show_view_cells(io, viewed->finish().cells);
    } catch (const std::bad_alloc&) {
      viewed.reset();
      os.con.write("\nUnable to calloc buffer.\n");
      return 1;
    }
  }
  // Must follow finish(), whose totals line has no line break of its own; that is why a clean line
  // is started before the error.
  if (unread.count != 0) {
    // The listing stands, but its sizes, dates and totals are short of what the folders hold.
    os.con.start_clean_line();
    os.con.write_error(unread_statuses_line(
        target.host_path.empty() ? shown_dos_folder(target.rules.search_dir) : target.host_path,
        unread));
    return failure_exit_code;
  }
  return unreadable_below ? failure_exit_code : 0;
}

}  // namespace vux
