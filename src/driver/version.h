#pragma once

#include <string>

namespace vux {

/// What --version prints: "vux" and the version ("vux 1.0.0") on the first line, then the
/// disk images this build reads, and those it was built without.
std::string version_text();

}  // namespace vux
