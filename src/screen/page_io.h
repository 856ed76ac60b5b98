#pragma once

#include <cstdint>

#include "platform/console.h"
#include "screen/screen.h"

namespace vux {

/// What the paged listing, the viewer and the tree browser work with: standard output and
/// the keys, the text screen, the page length, and the colours in use on the screen.
struct page_io {
  console& con;
  screen& scr;
  int page_lines = 25;
  std::uint8_t screen_attr = 0;      // probed when view mode starts
  bool page_follows_screen = false;  // page_lines is the screen's height, and follows it
};

}  // namespace vux
