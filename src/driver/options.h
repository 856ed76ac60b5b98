#pragma once

#include <string>
#include <vector>

#include "driver/run_settings.h"

namespace vux {

/// Reads the command line into `settings`, left to right. `args[0]` is the program and is
/// skipped. An argument that begins with "/" is an option unless `is_host_path` (when given)
/// takes it for a host path; one that holds a "/" further on always is a host path. "--"
/// ends the options: every later argument is a file argument. A long option other than
/// --help and --version is kept in `unknown_option` for the driver to report; nothing else is
/// reported, and what cannot be used is ignored.
void parse_options(run_settings& settings, const std::vector<std::string>& args,
                   const host_path_test& is_host_path = {});

/// Decodes the letters of an -a option; `arg` is the whole argument, prefix and letter
/// included.
void parse_attr_letters(attr_selection& attrs, const std::string& arg);

}  // namespace vux
