#pragma once

#include <cstddef>
#include <string_view>

namespace vux {

/// One character of text taken from the host (a long name), as the screen shows it.
struct host_glyph {
  std::size_t bytes = 1;  // how many bytes of the text it takes
  int width = 1;          // the columns it takes: 1, or 2 for a wide character
  bool as_text = false;   // drawn as its own UTF-8 bytes; otherwise its one byte is drawn
                          // as its code page 437 glyph
};

/// The character at the start of `text`. A valid UTF-8 character that a terminal draws in one
/// or two columns is drawn as it is, with the combining marks that follow it; every other
/// byte (a control code, a byte that is no part of valid UTF-8, and characters that could
/// reorder or break the row) stands alone as its glyph. REQUIRES: `text` is not empty.
host_glyph next_host_glyph(std::string_view text);

/// The bytes of the longest start of `text` whose characters fit in `columns`; a character
/// is never split.
std::size_t host_text_fit(std::string_view text, int columns);

/// The bytes of the character at the start of `text`: those of a valid UTF-8 character, or
/// 1. REQUIRES: `text` is not empty.
std::size_t character_bytes(std::string_view text);

}  // namespace vux
