#pragma once

#include "platform/console.h"

namespace vux {

/// Shows the "Press any key" line and waits for one key.
/// Returns true for Esc, leaving the prompt to be overwritten; any other key erases it. After
/// a resume on the screen the prompt is shown again on a clean line; a resize changes nothing.
bool pause_prompt(console& con);

}  // namespace vux
