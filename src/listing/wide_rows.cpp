/*
 * Lays names out across rows of 16-column cells, for the screen or for redirected output.
 * write_wide_rows gathers names until the next one would overflow the row, then write_row pads and
 * writes them and the pager counts the line. Widths are screen columns on the screen and bytes
 * when redirected, and both functions must measure alike for the cells to line up.
 */
#include "listing/wide_rows.h"

#include <algorithm>

#include "listing/entry_format.h"
#include "platform/host_text.h"
#include "screen/column_row.h"

namespace vux {
namespace {

constexpr std::size_t page_cells = 5;

// The columns a name takes on the screen.
std::size_t shown_width(std::string_view name) {
  std::size_t width = 0;
  while (!name.empty()) {
    const host_glyph glyph = next_host_glyph(name);
    width += static_cast<std::size_t>(glyph.width);
    // The min keeps the step inside the name even if a glyph claims more bytes than are left.
    name.remove_prefix(std::min(glyph.bytes, name.size()));
  }
  return width;
}

// Writes one row of cells, cut at `columns` on the screen.
void write_row(console& con, const std::vector<std::string>& names, std::size_t columns) {
  const bool on_screen = con.output_is_screen();
  std::string row;
  std::size_t used = 0;  // columns of the screen taken
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (!on_screen) {
      row += name;
    } else {
      if (used >= columns) break;
      const std::size_t fit = host_text_fit(name, static_cast<int>(columns - used));
      // Blanks gathered so far go out before the name, which takes a separate call, so the two
      // stay in order.
      con.write(row);
      row.clear();
      con.write_host_text(std::string_view(name).substr(0, fit));
      used += shown_width(std::string_view(name).substr(0, fit));
      if (fit < name.size()) break;
    }
    if (i + 1 == names.size()) break;
    const std::size_t width = on_screen ? shown_width(name) : name.size();
    // The + 1 leaves at least one blank after a name: 15 columns end at 16, but 16 columns end at
    // 32.
    const std::size_t cell_end = (width / wide_cell_width + 1) * wide_cell_width;
    const std::size_t blanks = cell_end - width;
    if (on_screen) {
      const std::size_t room = columns > used ? columns - used : 0;
      row.append(std::min(blanks, room), ' ');
      // Counts the blanks in full even when fewer were written, so a row already at its edge stops
      // at the next name.
      used += blanks;
    } else {
      row.append(blanks, ' ');
    }
  }
  if (!on_screen) {
    // Runs before the row's own line feed is added, so only those inside names are replaced.
    std::replace(row.begin(), row.end(), '\n', '?');
    std::replace(row.begin(), row.end(), '\r', '?');
  }
  row += '\n';
  con.write(row);
}

}  // namespace

std::string wide_cell_name(const entry_table& table, const listed_entry& listed, bool long_names) {
  std::string_view name = listed.entry.name_view();
  if (long_names) {
    const std::string_view long_name = table.long_name(listed);
    if (!long_name.empty()) name = long_name;
  }
  if ((listed.entry.attribute & attr_directory) == 0) return std::string(name);
  std::string bracketed = "[";
  bracketed.append(name).append("]");
  return bracketed;
}

std::size_t wide_cells_per_row(page_io& io) {
  if (!io.con.output_is_screen()) return page_cells;
  const int columns = row_columns(io.scr);
  // 100 columns hold 6 cells; 10 columns would give 0, and the max makes that 1.
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::max(columns, 0)) / wide_cell_width);
}

bool write_wide_rows(page_io& io, paged_output& pages, const disk_figures& disk,
                     const entry_table& table, bool long_names, listing_totals& totals) {
  const bool on_screen = io.con.output_is_screen();
  std::vector<std::string> row;
  std::size_t cells_used = 0;
  std::size_t per_row = 0;
  const auto end_row = [&] {
    write_row(io.con, row, static_cast<std::size_t>(std::max(row_columns(io.scr), 1)));
    row.clear();
    cells_used = 0;
    return pages.end_line();
  };
  for (const listed_entry& listed : table) {
    if (row.empty()) {
      pages.lines_left();  // a new page takes the terminal's size
      per_row = wide_cells_per_row(io);
    }
    std::string name = wide_cell_name(table, listed, long_names);
    const std::size_t width = on_screen ? shown_width(name) : name.size();
    const std::size_t cells = width / wide_cell_width + 1;
    // With 4 of 5 cells used, a 20-column name needs 2 and starts a new row. A name wider than a
    // whole row is still accepted when the row is empty, so no blank row is written before it.
    if (!row.empty() && cells_used + cells > per_row) {
      if (!end_row()) return false;
      pages.lines_left();
      per_row = wide_cells_per_row(io);
    }
    format_entry(listed.entry, totals, disk.cluster_bytes);  // for its size and clusters
    row.push_back(std::move(name));
    cells_used += cells;
  }
  if (!row.empty()) return end_row();
  // Reached only with an empty table, where no row was ended to report a stop.
  return !pages.stopped();
}

}  // namespace vux
