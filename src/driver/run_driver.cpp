#include "driver/run_driver.h"

#include <algorithm>

#include "driver/decimal_number.h"
#include "driver/help_text.h"
#include "driver/options.h"
#include "listing/list_entries.h"
#include "listing/view_screen.h"
#include "order/comparators.h"
#include "order/sort_entries.h"
#include "scan/scan_entries.h"
#include "scan/search_dir.h"
#include "tree/tree_builder.h"

namespace vux {
namespace {

constexpr int min_screen_lines = 25;

void set_defaults(run& r) {
  run_settings& settings = r.settings;
  settings.sort_compare = cmp_name;
  settings.search_specs.assign(1, "*");
  settings.tree_root.clear();
  settings.spec_count = 0;
  settings.page_lines = std::max(count_screen_rows(r.scr), min_screen_lines);
  if (const auto view = r.os.con.get_env("VUXVIEW")) {
    settings.view_mode = read_decimal(*view) != 0;
  }
}

void query_free_space(run& r, int drive) {
  if (const auto space = r.os.files.get_disk_free_space(drive, r.settings.search_dir)) {
    r.disk.space = *space;
  }
  r.disk.cluster_bytes = r.disk.space.sectors_per_cluster * r.disk.space.bytes_per_sector;
}

}  // namespace

int run_vux(run& r, const std::vector<std::string>& args) {
  set_defaults(r);
  parse_options(r.settings, args);
  if (r.settings.show_help) {
    print_help(r);
    return 0;
  }
  int drive = 0;
  resolve_search_dir(r.settings, r.os.files, drive);
  if (r.settings.spec_count == 0) r.settings.spec_count = 1;
  if (r.settings.view_mode) probe_screen_attr(r);
  if (r.settings.tree_mode) {
    if (!run_tree_mode(r)) return 0;
    clear_screen(r.scr, r.screen_attr);
    // The picked directory is listed whole.
    r.settings.search_specs.assign(1, "*");
    r.settings.spec_count = 1;
    r.settings.exclude_patterns.clear();
    r.settings.exclude_count = 0;
  }

  query_free_space(r, drive);
  std::vector<file_entry> table = scan_entries(r.settings, r.os.files);
  if (table.empty()) {
    r.os.con.write("No files found.\n");
    return 0;
  }
  sort_entries(table, r.settings.sort_compare, r.settings.sort_direction);
  return list_entries(r, std::move(table));
}

}  // namespace vux
