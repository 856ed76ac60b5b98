/*
 * Checks the code page 437 table in two ways: chosen bytes against their expected pictures, and
 * all 256 bytes by decoding the UTF-8 to make sure each is exactly one character outside the
 * control ranges.
 */
#include "platform/terminal/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace vux {
namespace {

// The code point of one UTF-8 character, or -1 when `text` is not exactly one.
long single_code_point(std::string_view text) {
  if (text.empty()) return -1;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (text.size() != length) return -1;
  // Keeps the payload bits of the lead byte. For E2 96 88 the length is 3, the mask is 0x0F and
  // the point starts at 2; the loop then makes it 0x96 and 0x2588.
  long point = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return -1;
    point = (point << 6) | (next & 0x3F);
  }
  return point;
}

TEST(cp437, glyphs) {
  struct glyph_case {
    std::uint8_t byte;
    const char* glyph;
  };
  const glyph_case cases[] = {
      {0x00, " "}, {0x01, "☺"}, {0x07, "•"}, {0x09, "○"}, {0x0A, "◙"}, {0x0D, "♪"},
      {0x1B, "←"}, {0x1F, "▼"}, {'A', "A"},  {'~', "~"},  {0x7F, "⌂"}, {0x80, "Ç"},
      {0x9B, "¢"}, {0xB3, "│"}, {0xC4, "─"}, {0xDB, "█"}, {0xE1, "ß"}, {0xFE, "■"},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_glyph(c.byte), c.glyph) << int(c.byte);
}

TEST(cp437, every_byte_is_one_printable_character) {
  for (int byte = 0; byte < 256; ++byte) {
    const long point = single_code_point(cp437_glyph(static_cast<std::uint8_t>(byte)));
    // Also fails for the -1 of text that is not a single character.
    EXPECT_GE(point, 0x20) << byte;
    EXPECT_NE(point, 0x7F) << byte;
    EXPECT_FALSE(point >= 0x80 && point < 0xA0) << byte;  // the C1 controls
  }
}

}  // namespace
}  // namespace vux
