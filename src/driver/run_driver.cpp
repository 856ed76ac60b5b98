#include "driver/run_driver.h"

#include <algorithm>

#include "driver/help_text.h"
#include "listing/disk_figures.h"
#include "listing/list_entries.h"
#include "order/sort_entries.h"
#include "scan/scan_entries.h"
#include "scan/search_dir.h"
#include "screen/page_io.h"
#include "screen/page_screen.h"
#include "screen/screen.h"
#include "tree/tree_builder.h"

namespace vux {
namespace {

constexpr int redirected_page_lines = 25;

}  // namespace

int page_lines_for(const run_settings& settings, int screen_rows, bool on_screen) {
  if (settings.page_lines) return *settings.page_lines;
  return on_screen ? page_lines_of_screen(screen_rows) : redirected_page_lines;
}

listing_target listing_target_for(const run_settings& settings, dos_files& files) {
  search_place place = resolve_search_dir(first_file_spec(settings), files);
  listing_target target{{std::move(place.search_dir), settings.search_specs,
                         settings.exclude_patterns, settings.attrs},
                        place.drive};
  std::vector<std::string>& specs = target.rules.search_specs;
  if (specs.empty()) specs.emplace_back();
  specs.front() = std::move(place.pattern);
  return target;
}

int run_vux(platform& os, const std::vector<std::string>& args) {
  const run_settings settings =
      settings_from(args, [&os](const char* name) { return os.con.get_env(name); });
  screen scr{os.video, os.con};
  const bool on_screen = os.con.output_is_screen();
  page_io io{os.con, scr, page_lines_for(settings, count_screen_rows(scr), on_screen)};
  io.page_follows_screen = on_screen && !settings.page_lines;
  if (settings.show_help) {
    print_help(os.con, io.page_lines);
    return 0;
  }

  listing_target target = listing_target_for(settings, os.files);
  scan_rules& rules = target.rules;
  if (settings.view_mode) io.screen_attr = probe_screen_attr(scr);
  if (settings.tree_mode) {
    std::optional<std::string> picked =
        run_tree_mode(tree_root(settings), settings.view_mode, os.files, io);
    if (!picked) return 0;
    clear_screen(scr, io.screen_attr);
    // The picked directory is listed whole.
    rules.search_dir = std::move(*picked);
    rules.search_specs.assign(1, "*");
    rules.exclude_patterns.clear();
  }

  const disk_figures disk =
      disk_figures_of(os.files.get_disk_free_space(target.drive, rules.search_dir));
  std::vector<file_entry> table = scan_entries(rules, os.files);
  if (table.empty()) {
    os.con.write("No files found.\n");
    return 0;
  }
  sort_entries(table, settings.sort);
  return list_entries(io, disk, std::move(table), settings.view_mode) ? 0 : 1;
}

}  // namespace vux
