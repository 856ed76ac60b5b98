#include "driver/run_driver.h"

#include <algorithm>

#include "driver/help_text.h"
#include "driver/host_args.h"
#include "driver/version.h"
#include "driver/walk_listing.h"
#include "listing/block_listing.h"
#include "listing/disk_figures.h"
#include "listing/list_entries.h"
#include "order/sort_entries.h"
#include "scan/scan_entries.h"
#include "screen/page_io.h"
#include "screen/page_screen.h"
#include "screen/screen.h"
#include "tree/run_tree_mode.h"

namespace vux {
namespace {

constexpr int failure_exit_code = 2;
constexpr int redirected_page_lines = 25;

}  // namespace

int page_lines_for(const run_settings& settings, int screen_rows, bool on_screen) {
  if (settings.page_lines) return *settings.page_lines;
  return on_screen ? page_lines_of_screen(screen_rows) : redirected_page_lines;
}

run_settings settings_over(platform& os, const std::vector<std::string>& args) {
  const auto kind_of = [&os](std::string_view path) { return os.paths.host_path_kind(path); };
  return settings_from(
      args, [&os](const char* name) { return os.con.get_env(name); },
      [&kind_of](std::string_view arg) { return is_host_path_argument(arg, kind_of); });
}

std::string unreadable_folder_line(std::string_view folder, find_error error) {
  return "vux: " + std::string(folder) + ": " + failure_reason(error, false) + "\n";
}

std::string unread_statuses_line(std::string_view where, const unread_statuses& unread) {
  return "vux: " + std::string(where) + ": the details of " + std::to_string(unread.count) +
         (unread.count == 1 ? " entry" : " entries") + " could not be read: " + unread.reason +
         "\n";
}

int report_failure(console& con, const run_failure& failure, bool tree_mode) {
  if (failure.of_folder) con.write(tree_mode ? "No such directory found.\n" : "No files found.\n");
  // A reason said already (an image that could not be opened) is not said twice.
  if (!failure.reason.empty())
    con.write_error("vux: " + failure.path + ": " + failure.reason + "\n");
  return failure_exit_code;
}

namespace {

// A failure of the folder `target` lists, `dos_folder` as VUX took it: named by the host path
// typed, where one was.
run_failure target_failure(const listing_target& target, const std::string& dos_folder,
                           find_error error, bool of_folder) {
  const bool host_path = !target.host_path.empty();
  return {host_path ? target.host_path : shown_dos_folder(dos_folder),
          failure_reason(error, host_path), of_folder};
}

// The listing course: the free space, the scan, the sort, and the listing in its form.
int list_target(platform& os, page_io& io, const run_settings& settings,
                const listing_target& target, std::string header = {}) {
  const scan_rules& rules = target.rules;
  const disk_figures disk =
      disk_figures_of(os.files.get_disk_free_space(target.drive, rules.search_dir));
  if (settings.recursive || settings.bare) {
    return list_across_folders(os, io, settings, target, disk);
  }
  scanned_entries scanned = scan_entries(rules, os.files, settings.long_names);
  if (scanned.entries.empty()) {
    if (!scanned.failure) {
      os.con.write("No files found.\n");
      return 0;
    }
    return report_failure(os.con, target_failure(target, rules.search_dir, *scanned.failure, true),
                          false);
  }
  sort_entries(scanned.entries, settings.sort);
  if (settings.wide && !settings.view_mode) {
    write_wide_listing(io, disk, scanned.entries, settings.long_names);
  } else if (!list_entries(io, disk, std::move(scanned.entries),
                           {settings.view_mode, settings.long_names, std::move(header)})) {
    return 1;
  }
  if (scanned.unread.count == 0) return 0;
  // The listing stands, but its sizes, dates and totals are short of what the folder holds.
  os.con.start_clean_line();
  os.con.write_error(unread_statuses_line(
      target.host_path.empty() ? shown_dos_folder(rules.search_dir) : target.host_path,
      scanned.unread));
  return failure_exit_code;
}

}  // namespace

int run_vux(platform& os, const std::vector<std::string>& args) {
  const run_settings settings = settings_over(os, args);
  if (!settings.unknown_option.empty()) {
    os.con.write_error("vux: unknown option " + settings.unknown_option +
                       " (vux --help lists the options)\n");
    return failure_exit_code;
  }
  if (settings.show_version) {
    os.con.write(version_text(os.image_formats ? os.image_formats() : std::vector<image_format>{}));
    return 0;
  }
  screen scr{os.video, os.con};
  const bool on_screen = os.con.output_is_screen();
  // Output before VUX that did not end its line (`printf abc; vux`) leaves the cursor inside
  // a row: VUX starts on the next, as DOS's prompt always left it at column 0.
  if (on_screen) os.con.start_clean_line();
  // Bare paths go to a script as they are: no row count's newline before them.
  const bool bare_redirected = settings.bare && !settings.tree_mode && !on_screen;
  if (bare_redirected) scr.screen_rows = 1;
  const int rows = bare_redirected ? 1 : count_screen_rows(scr);
  page_io io{os.con, scr, page_lines_for(settings, rows, on_screen)};
  io.page_follows_screen = on_screen && !settings.page_lines;
  if (settings.show_help) {
    print_help(os.con, io.page_lines, settings.help_on_linux);
    return 0;
  }

  listing_target target = listing_target_for(settings, os.files, os.paths);
  scan_rules& rules = target.rules;
  if (settings.view_mode && !bare_redirected) io.screen_attr = probe_screen_attr(scr);
  if (target.failure) {
    // Bare paths are paths alone: the message says what went wrong.
    if (settings.bare && !settings.tree_mode) target.failure->of_folder = false;
    return report_failure(os.con, *target.failure, settings.tree_mode);
  }
  // The names of the drive listed are written in its code page.
  os.con.set_code_page(os.files.code_page(target.drive));
  if (settings.tree_mode) {
    if (target.no_tree_root) {
      return report_failure(os.con, target_failure(target, "", find_error::path_not_found, true),
                            true);
    }
    tree_result tree =
        run_tree_mode(target.tree_root, {settings.view_mode, settings.long_names}, os.files, io);
    // The tree has said "No such directory found." itself.
    if (tree.failure) {
      return report_failure(os.con, target_failure(target, tree.start, *tree.failure, false), true);
    }
    // The folders it could not read are said after the tree, and after the listing of a pick,
    // so that no screen covers what is said.
    const auto said_unreadable = [&os, &tree](int code) {
      for (const unreadable_folder& folder : tree.unreadable) {
        os.con.write_error(unreadable_folder_line(folder.path, folder.error));
      }
      return tree.unreadable.empty() || code != 0 ? code : failure_exit_code;
    };
    if (!tree.picked) return said_unreadable(0);
    clear_screen(scr, io.screen_attr);
    // The picked directory is listed whole, under a line that names it.
    rules.search_dir = std::move(*tree.picked);
    rules.search_specs.assign(1, "*");
    rules.exclude_patterns.clear();
    target.host_path.clear();
    return said_unreadable(list_target(os, io, settings, target,
                                       " Directory of " + shown_dos_folder(rules.search_dir)));
  }
  return list_target(os, io, settings, target);
}

}  // namespace vux
