#pragma once

#include <string>
#include <vector>

#include "driver/run.h"

namespace vux {

/// One whole run of VUX over `r`'s platform: defaults, environment, options, then the help,
/// the tree or the listing. `args[0]` is the program. Returns the exit code.
int run_vux(run& r, const std::vector<std::string>& args);

}  // namespace vux
