#pragma once

#include <cstddef>

#include "screen/page_io.h"

namespace vux {

/// The lines of a listing that runs on across folders, counted into pages: after every full
/// page, `page_lines` - 1 lines, the "Press any key" pause (when the output pauses at all).
class paged_output {
 public:
  /// Pauses only on the screen when `pauses_redirected` is false.
  explicit paged_output(page_io& io, bool pauses_redirected = true);

  /// The lines still free on the page, at least 1; a page's first line takes the terminal's
  /// size as it is now.
  std::size_t lines_left();

  /// Counts a line written; a full page pauses. False once Esc at a pause has ended the
  /// listing, and from then on.
  bool end_line();

  bool stopped() const { return stopped_; }

 private:
  page_io& io_;
  bool on_screen_;
  bool pauses_;
  bool stopped_ = false;
  std::size_t lines_ = 0;  // on the page so far
};

}  // namespace vux
