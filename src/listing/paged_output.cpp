/*
 * Counts written lines into pages and pauses at each full one; it relies on end_line being called
 * once after every line, since lines_left measures from that same count.
 */
#include "listing/paged_output.h"

#include <algorithm>

#include "listing/pause_prompt.h"
#include "screen/page_screen.h"

namespace vux {
namespace {

std::size_t page_rows(const page_io& io) {
  return static_cast<std::size_t>(std::max<long long>(io.page_lines - 1LL, 1));
}

}  // namespace

paged_output::paged_output(page_io& io, bool pauses_redirected)
    : io_(io), on_screen_(io.con.output_is_screen()), pauses_(pauses_redirected || on_screen_) {}

std::size_t paged_output::lines_left() {
  if (lines_ == 0 && on_screen_) take_page_size(io_);
  const std::size_t rows = page_rows(io_);
  return rows > lines_ ? rows - lines_ : 1;
}

bool paged_output::end_line() {
  if (stopped_) return false;
  if (++lines_ < page_rows(io_) || !pauses_) {
    // Without pauses the count still starts again at a full page; otherwise lines_left would stay
    // at 1 from then on.
    if (!pauses_ && lines_ >= page_rows(io_)) lines_ = 0;
    return true;
  }
  lines_ = 0;
  const int columns = on_screen_ ? io_.scr.screen_columns : default_prompt_columns;
  stopped_ = pause_prompt(io_.con, columns);
  return !stopped_;
}

}  // namespace vux
