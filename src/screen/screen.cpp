#include "screen/screen.h"

namespace vux {

int count_screen_rows(screen& s) {
  s.con.write("\n");
  s.screen_rows = s.con.output_is_screen() ? 25 : 1;
  return s.screen_rows;
}

}  // namespace vux
