#include "driver/run_driver.h"

#include <algorithm>

#include "driver/help_text.h"
#include "driver/host_args.h"
#include "driver/version.h"
#include "listing/disk_figures.h"
#include "listing/list_entries.h"
#include "order/sort_entries.h"
#include "scan/scan_entries.h"
#include "screen/page_io.h"
#include "screen/page_screen.h"
#include "screen/screen.h"
#include "tree/tree_builder.h"

namespace vux {
namespace {

constexpr int min_screen_lines = 25;
constexpr int failure_exit_code = 2;

}  // namespace

int page_lines_for(const run_settings& settings, int screen_rows) {
  return settings.page_lines.value_or(std::max(screen_rows, min_screen_lines));
}

run_settings settings_over(platform& os, const std::vector<std::string>& args) {
  const auto kind_of = [&os](std::string_view path) { return os.files.host_path_kind(path); };
  return settings_from(
      args, [&os](const char* name) { return os.con.get_env(name); },
      [&kind_of](std::string_view arg) { return is_host_path_argument(arg, kind_of); });
}

int report_failure(console& con, const run_failure& failure, bool tree_mode) {
  if (failure.of_folder) con.write(tree_mode ? "No such directory found.\n" : "No files found.\n");
  con.write_error("vux: " + failure.path + ": " + failure.reason + "\n");
  return failure_exit_code;
}

int run_vux(platform& os, const std::vector<std::string>& args) {
  const run_settings settings = settings_over(os, args);
  if (settings.show_version) {
    os.con.write(version_text() + "\n");
    return 0;
  }
  screen scr{os.video, os.con};
  page_io io{os.con, scr, page_lines_for(settings, count_screen_rows(scr))};
  if (settings.show_help) {
    print_help(os.con, io.page_lines, settings.help_on_linux);
    return 0;
  }

  listing_target target = listing_target_for(settings, os.files);
  scan_rules& rules = target.rules;
  if (settings.view_mode) io.screen_attr = probe_screen_attr(scr);
  if (target.failure) return report_failure(os.con, *target.failure, settings.tree_mode);
  // Messages name a host path as it was typed, a DOS path as VUX took it.
  const bool host_path = !target.host_path.empty();
  if (settings.tree_mode) {
    tree_result tree = run_tree_mode(target.tree_root, settings.view_mode, os.files, io);
    if (tree.failure) {
      // The tree has said "No such directory found." already.
      const std::string start = host_path ? target.host_path : shown_dos_folder(tree.start);
      return report_failure(os.con, {start, failure_reason(*tree.failure, host_path), false}, true);
    }
    if (!tree.picked) return 0;
    clear_screen(scr, io.screen_attr);
    // The picked directory is listed whole.
    rules.search_dir = std::move(*tree.picked);
    rules.search_specs.assign(1, "*");
    rules.exclude_patterns.clear();
    target.host_path.clear();
  }

  const disk_figures disk =
      disk_figures_of(os.files.get_disk_free_space(target.drive, rules.search_dir));
  scanned_entries scanned = scan_entries(rules, os.files, settings.long_names);
  if (scanned.entries.empty()) {
    if (!scanned.failure) {
      os.con.write("No files found.\n");
      return 0;
    }
    const bool named_by_host = !target.host_path.empty();
    const std::string folder =
        named_by_host ? target.host_path : shown_dos_folder(rules.search_dir);
    return report_failure(os.con, {folder, failure_reason(*scanned.failure, named_by_host)}, false);
  }
  if (settings.long_names) {
    sort_entries(scanned.entries, scanned.long_names, settings.sort);
    return list_entries_by_row(io, disk, std::move(scanned.entries), std::move(scanned.long_names),
                               settings.view_mode)
               ? 0
               : 1;
  }
  sort_entries(scanned.entries, settings.sort);
  return list_entries(io, disk, std::move(scanned.entries), settings.view_mode) ? 0 : 1;
}

}  // namespace vux
