#pragma once

#include "platform/console.h"
#include "platform/video_bios.h"

namespace vux {

/// The text screen of one run: the video BIOS, the console its row count writes through,
/// and the counted rows.
struct screen {
  video_bios& video;
  console& con;
  int screen_rows = 0;  // 0 until counted
};

/// Counts the screen's rows by writing newlines to standard output; 1 when standard output
/// does not reach the screen. Sets `screen_rows`.
int count_screen_rows(screen& s);

}  // namespace vux
