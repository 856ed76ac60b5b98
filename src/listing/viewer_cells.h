#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "listing/disk_figures.h"
#include "platform/file_entry.h"

namespace vux {

/// Width of every viewer cell's text: an entry text and one blank.
inline constexpr std::size_t view_cell_width = 39;

/// The widest a summary cell may be, so that it never widens the screen's columns.
inline constexpr std::size_t summary_cell_limit = 38;

/// The viewer's cells, the long names beside them (with -n: one per cell, empty where none;
/// otherwise none at all), and the totals of the files they show.
struct view_cells {
  std::vector<std::string> cells;
  std::vector<std::string> long_names;
  listing_totals totals;
};

/// Each entry's text in a 38-column field and a blank, in table order, then the two summary
/// cells; with `long_names` (one per entry) the long name each row shows. Formats every entry
/// once. Throws std::bad_alloc when memory runs out.
view_cells make_view_cells(const std::vector<file_entry>& table, const disk_figures& disk,
                           const std::vector<std::string>* long_names = nullptr);

/// "%8ld Bytes in %3d Files using", a figure too wide for the cell shown with a unit.
std::string bytes_summary_cell(std::uint64_t total_bytes, std::uint64_t count);

/// "%7s Kb Disk Space :%9ld Free", a figure too wide for the cell shown with a unit.
std::string space_summary_cell(const listing_totals& totals, std::uint64_t cluster_bytes,
                               std::uint64_t free);

}  // namespace vux
