#pragma once

#include <string>
#include <vector>

#include "driver/run_settings.h"

namespace vux {

/// Reads the command line into `settings`, left to right. `args[0]` is the program and is
/// skipped. Nothing is reported: what cannot be used is ignored.
void parse_options(run_settings& settings, const std::vector<std::string>& args);

/// Decodes the letters of an -a option; `arg` is the whole argument, prefix and letter
/// included.
void parse_attr_letters(attr_selection& attrs, const std::string& arg);

}  // namespace vux
