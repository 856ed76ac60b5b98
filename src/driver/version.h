#pragma once

#include <string>

namespace vux {

/// What --version prints: "vux" and the version, as "vux 1.0.0".
std::string version_text();

}  // namespace vux
