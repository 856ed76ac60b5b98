#pragma once

#include <cstdint>
#include <string_view>

namespace vux {

/// The UTF-8 text of the code page 437 glyph of `byte`. Printable ASCII stands for itself;
/// every other byte, the control codes included, is a picture, so no byte can act as a
/// terminal control.
std::string_view cp437_glyph(std::uint8_t byte);

}  // namespace vux
