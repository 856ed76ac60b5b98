#pragma once

#include "platform/console.h"

namespace vux {

/// The width the prompt is written for where no terminal says otherwise.
inline constexpr int default_prompt_columns = 80;

/// Shows the "Press any key" line and waits for one key.
/// Returns true for Esc, leaving the prompt to be overwritten; any other key erases it. After
/// a resume on the screen the prompt is shown again on a clean line; a resize changes nothing.
bool pause_prompt(console& con);

/// The same on a screen of `columns` columns: on one narrower than the prompt, the prompt and
/// its erasure are cut to fit, so that neither wraps onto another row.
bool pause_prompt(console& con, int columns);

}  // namespace vux
