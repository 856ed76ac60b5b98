#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "listing/disk_figures.h"
#include "listing/paged_output.h"
#include "scan/entry_table.h"
#include "screen/page_io.h"

namespace vux {

/// How the entries of a listing are shown: two to a row (one on a terminal too narrow for
/// two); with `long_names` one to a row beside its long name; with `wide`, names only, across.
struct entry_form {
  bool long_names = false;
  bool wide = false;
};

/// The listing of a walk across folders, written as the walk reaches each folder: a block a
/// folder (a header line naming it, a blank line, its entries in the form asked for, its
/// totals line, a blank line), pages running on across the blocks with a pause after each,
/// and at the end one line of the totals of every block with the drive's free bytes.
class block_listing {
 public:
  block_listing(page_io& io, const disk_figures& disk, entry_form form);

  /// Writes the block of the folder `dos_path` ("C:\SRC"), with `long_path` after it in its
  /// header when the form shows long names. False once Esc at a pause has ended the listing.
  bool write_block(std::string_view dos_path, std::string_view long_path,
                   const entry_table& entries);

  /// The totals line of every entry written, with no line break after it.
  void finish();

  /// Entries written so far.
  std::size_t count() const { return count_; }

 private:
  bool write_line(std::string_view text);
  bool write_two_columns(const entry_table& entries, listing_totals& totals);
  bool write_one_column(const entry_table& entries, listing_totals& totals);

  page_io& io_;
  disk_figures disk_;
  entry_form form_;
  paged_output pages_;
  listing_totals totals_;
  std::size_t count_ = 0;
};

/// A listing of one folder in the wide form, paged as the two-column listing, then the totals
/// line with no line break after it. Returns the totals of the files shown.
listing_totals write_wide_listing(page_io& io, const disk_figures& disk, const entry_table& table,
                                  bool long_names);

/// "  <bytes> Bytes in <count> Files   <kb> K Disk Usage": the totals line of one folder of a
/// walk, without the free bytes.
std::string folder_totals_line(const listing_totals& totals, const disk_figures& disk,
                               std::size_t count);

/// The header line of a folder's block: " Directory of C:\SRC".
std::string folder_header(std::string_view dos_path);

}  // namespace vux
