#pragma once

#include <cstddef>
#include <string_view>

#include "listing/disk_figures.h"
#include "listing/viewer_cells.h"
#include "scan/entry_table.h"

namespace vux {

/// The viewer's cells of a walk across folders, one a row: each folder's header as a row of
/// its own, then its entries (with their long names when asked); at the end the two summary
/// cells of every entry added.
class walk_cells {
 public:
  walk_cells(const disk_figures& disk, bool long_names)
      : disk_(disk), long_names_(long_names), made_{view_cells(long_names, true), {}} {}

  /// Adds the block of the folder `dos_path`, `long_path` in its header when long names are
  /// shown. Throws std::bad_alloc when memory runs out.
  void add_folder(std::string_view dos_path, std::string_view long_path,
                  const entry_table& entries);

  /// The cells with the summary cells after them. Throws std::bad_alloc when memory runs out.
  listing_cells finish();

 private:
  disk_figures disk_;
  bool long_names_;
  listing_cells made_;
  std::size_t count_ = 0;
};

}  // namespace vux
