#pragma once

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/tmux_session.h"

namespace vux::testing {

/// A run of vux with the host folder `root` as drive C: and as the current directory, `keys`
/// as its standard input, and no VUXVIEW.
program_call call_on_drive_c(const std::string& root, std::vector<std::string> args,
                             std::string keys = {});

/// A pane of `rows` rows in the host folder `root`, which is drive C:.
tmux_options pane_on_drive_c(const std::string& root, int rows = 25);

}  // namespace vux::testing
