#pragma once

#include <span>
#include <string>

#include "platform/image_format.h"

namespace vux {

/// What --version prints: "vux" and the version ("vux 1.0.0") on the first line, then the
/// disk images this build reads: those that need no library, then those of `optional_formats`
/// built in and installed; then those it was built without, and those whose library is not
/// installed, each with its library.
std::string version_text(std::span<const image_format> optional_formats);

}  // namespace vux
