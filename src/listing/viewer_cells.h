#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "listing/disk_figures.h"
#include "platform/name_list.h"
#include "scan/entry_table.h"

namespace vux {

/// Width of every viewer cell's text: an entry text and one blank.
inline constexpr std::size_t view_cell_width = 39;

/// The widest a summary cell may be, so that it never widens the screen's columns.
inline constexpr std::size_t summary_cell_limit = 38;

/// The viewer's cells, each its text and, when the viewer shows the long names (-n), the long
/// name beside it. A cell holds its text in place and the long names lie in one buffer, so that
/// a cell costs no heap of its own.
class view_cells {
 public:
  view_cells() = default;
  /// Cells that go one to a row with their long names when `with_long_names`, else two to a
  /// row without.
  explicit view_cells(bool with_long_names, bool one_a_row = false)
      : with_long_names_(with_long_names), one_a_row_(one_a_row || with_long_names) {}

  /// Adds a cell of `text`, cut to view_cell_width characters, and beside it `long_name` (none
  /// when empty) when the cells show long names. Throws std::bad_alloc when memory runs out.
  void add(std::string_view text, std::string_view long_name = {});
  void reserve(std::size_t cells) { cells_.reserve(cells); }

  /// Adds a row of text of its own (a folder's header), not cut to a cell's width. Throws
  /// std::bad_alloc when memory runs out.
  void add_row(std::string_view text);

  bool with_long_names() const { return with_long_names_; }
  /// The cells go one to a row: with long names, or with rows of their own among them.
  bool one_a_row() const { return one_a_row_; }
  /// True for a row added by add_row: its text is long_name(i).
  bool is_row(std::size_t i) const { return cells_[i].size == row_mark; }
  std::size_t size() const { return cells_.size(); }
  std::string_view text(std::size_t i) const {
    return is_row(i) ? std::string_view() : std::string_view(cells_[i].text, cells_[i].size);
  }
  /// Empty where the cell has none, and for every cell without long names.
  std::string_view long_name(std::size_t i) const {
    const std::uint32_t name = cells_[i].long_name;
    return name == 0 ? std::string_view() : long_names_[name - 1];
  }

 private:
  static constexpr std::uint8_t row_mark = 0xFF;  // a cell's size when it is a row of text

  struct cell {
    char text[view_cell_width];
    std::uint8_t size;
    std::uint32_t long_name;  // 1 + its index among long_names_; 0 when none
  };

  std::vector<cell> cells_;
  name_list long_names_;
  bool with_long_names_ = false;
  bool one_a_row_ = false;
};

/// The viewer's cells of a listing and the totals of the files they show.
struct listing_cells {
  view_cells cells;
  listing_totals totals;
};

/// Each entry's text in a 38-column field and a blank, in table order, then the two summary
/// cells; with `long_names`, beside each entry's cell the long name its row shows. Formats
/// every entry once. Throws std::bad_alloc when memory runs out.
listing_cells make_view_cells(const entry_table& table, const disk_figures& disk,
                              bool long_names = false);

/// "%8ld Bytes in %3d Files using", a figure too wide for the cell shown with a unit.
std::string bytes_summary_cell(std::uint64_t total_bytes, std::uint64_t count);

/// "%7s Kb Disk Space :%9ld Free", a figure too wide for the cell shown with a unit.
std::string space_summary_cell(const listing_totals& totals, std::uint64_t cluster_bytes,
                               std::uint64_t free);

}  // namespace vux
