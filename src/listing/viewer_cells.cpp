#include "listing/viewer_cells.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>

#include "listing/entry_format.h"
#include "screen/column_row.h"

namespace vux {
namespace {

enum class rounding { down, up };

// A figure of a summary cell: its exact text and, for when that makes the cell too wide, its
// value to be shown with a unit in `width` columns.
struct figure {
  std::string exact;
  std::uint64_t value = 0;
  std::size_t width = 0;
  rounding round = rounding::up;
};

std::string right_aligned(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string decimal(std::uint64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value));
  return text;
}

// `value` in the first 1024-based unit whose count fits `width` - 1 digits, and the unit's
// letter. Exabytes hold any 64-bit value in two digits.
std::string with_unit(std::uint64_t value, std::size_t width, rounding round) {
  const std::size_t digits = width > 1 ? width - 1 : 1;
  std::uint64_t largest = 1;
  for (std::size_t i = 0; i < digits && largest <= UINT64_MAX / 10; ++i) largest *= 10;
  largest -= 1;
  std::uint64_t unit = 1;
  for (const char letter : {'K', 'M', 'G', 'T', 'P', 'E'}) {
    unit *= 1024;
    std::uint64_t units = value / unit;
    if (round == rounding::up && value % unit != 0) ++units;
    if (units <= largest || letter == 'E') {
      return right_aligned(decimal(units), digits) + letter;
    }
  }
  return {};  // not reached: the loop ends at E
}

// The texts of a cell's figures, and which of them show a unit.
template <std::size_t n>
struct fitted_figures {
  std::array<std::string, n> shown;
  std::array<bool, n> with_units{};
};

// Each figure in its field, exact; while the cell would pass the limit, the figure that
// overflows its field most is shown with a unit instead. With every figure in its field the
// cells fit, so this always ends within the limit.
template <std::size_t n>
fitted_figures<n> fit_figures(const std::array<figure, n>& figures, std::size_t fixed_width) {
  fitted_figures<n> fitted;
  std::array<std::string, n>& shown = fitted.shown;
  std::array<bool, n>& with_units = fitted.with_units;
  for (std::size_t i = 0; i < n; ++i) shown[i] = right_aligned(figures[i].exact, figures[i].width);
  for (;;) {
    std::size_t width = fixed_width;
    for (const std::string& text : shown) width += text.size();
    if (width <= summary_cell_limit) return fitted;
    std::size_t widest = n;
    std::size_t widest_overflow = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t overflow = shown[i].size() - figures[i].width;
      if (!with_units[i] && overflow > widest_overflow) {
        widest = i;
        widest_overflow = overflow;
      }
    }
    if (widest == n) return fitted;
    with_units[widest] = true;
    shown[widest] = with_unit(figures[widest].value, figures[widest].width, figures[widest].round);
  }
}

// The cell: each figure followed by its words.
std::string summary_cell(const std::array<std::string, 2>& shown,
                         const std::array<std::string_view, 2>& words) {
  std::string cell;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    cell += shown[i];
    cell += words[i];
  }
  return cell;
}

}  // namespace

std::string bytes_summary_cell(std::uint64_t total_bytes, std::uint64_t count) {
  constexpr std::array<std::string_view, 2> words = {" Bytes in ", " Files using"};
  const std::array<figure, 2> figures = {{{decimal(total_bytes), total_bytes, 8, rounding::up},
                                          {decimal(count), count, 3, rounding::up}}};
  return summary_cell(fit_figures(figures, words[0].size() + words[1].size()).shown, words);
}

std::string space_summary_cell(const listing_totals& totals, std::uint64_t cluster_bytes,
                               std::uint64_t free) {
  constexpr std::string_view kilobytes = " Kb Disk Space :";
  const std::array<figure, 2> figures = {
      {{format_kb(totals, cluster_bytes), totals.total_clusters * cluster_bytes, 7, rounding::up},
       {decimal(free), free, 9, rounding::down}}};
  fitted_figures<2> fitted = fit_figures(figures, kilobytes.size() + 5);
  // The usage names its unit in the words, so that a figure in gigabytes never reads as
  // kilobytes: "   4578 Gb Disk Space".
  std::string usage_words(kilobytes);
  std::string& usage = fitted.shown[0];
  if (fitted.with_units[0]) {
    usage_words[1] = usage.back();
    usage.pop_back();
    usage.insert(0, 1, ' ');
  }
  return summary_cell(fitted.shown, {usage_words, " Free"});
}

void view_cells::add(std::string_view text, std::string_view long_name) {
  cell made{};
  made.size = static_cast<std::uint8_t>(std::min(text.size(), view_cell_width));
  std::memcpy(made.text, text.data(), made.size);
  if (with_long_names_ && !long_name.empty()) {
    if (!long_names_.add(long_name)) throw std::bad_alloc();
    made.long_name = static_cast<std::uint32_t>(long_names_.size());
  }
  cells_.push_back(made);
}

void view_cells::add_row(std::string_view text) {
  cell made{};
  made.size = row_mark;
  if (!long_names_.add(text)) throw std::bad_alloc();
  made.long_name = static_cast<std::uint32_t>(long_names_.size());
  cells_.push_back(made);
}

listing_cells make_view_cells(const entry_table& table, const disk_figures& disk, bool long_names) {
  listing_cells made{view_cells(long_names), {}};
  view_cells& cells = made.cells;
  cells.reserve(table.size() + 2);
  for (const listed_entry& listed : table) {
    const entry_text text = format_entry(listed.entry, made.totals, disk.cluster_bytes);
    char cell[view_cell_width];
    std::memcpy(cell, text.text, entry_text_width);
    cell[entry_text_width] = ' ';
    cells.add({cell, view_cell_width}, shown_long_name(listed.entry, table.long_name(listed)));
  }
  cells.add(bytes_summary_cell(made.totals.total_bytes, table.size()));
  cells.add(space_summary_cell(made.totals, disk.cluster_bytes, free_bytes(disk)));
  return made;
}

}  // namespace vux
