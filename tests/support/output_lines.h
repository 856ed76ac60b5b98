#pragma once

#include <string>
#include <vector>

namespace vux::testing {

/// The lines of `output`, split at line feeds; a last line without one counts too.
std::vector<std::string> output_lines(const std::string& output);

}  // namespace vux::testing
