/*
 * Checks how host text is cut into screen characters, and how many bytes of it fit a given number
 * of columns.
 */
#include "platform/host_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vux {
namespace {

TEST(host_text, characters_as_the_screen_draws_them) {
  struct glyph_case {
    const char* name;
    std::string text;
    std::size_t bytes;
    int width;
    bool as_text;
  };
  // A trailing "x" shows that a character ends where it should. The direction override and the
  // joiner are valid UTF-8 but could disturb the row, so only their first byte is taken, as with
  // malformed input.
  const glyph_case cases[] = {
      {"ascii", "ab", 1, 1, false},
      {"a control code", "\x01x", 1, 1, false},
      {"a line feed", "\nx", 1, 1, false},
      {"two-byte UTF-8", "\xc3\xa9x", 2, 1, true},
      {"a letter and its combining mark", "e\xcc\x81x", 3, 1, true},
      {"a wide character", "\xe4\xb8\xad", 3, 2, true},
      {"a cut-off sequence", "\xc3", 1, 1, false},
      {"an overlong form", "\xc0\xaf", 1, 1, false},
      {"a surrogate", "\xed\xa0\x80", 1, 1, false},
      {"a byte above 127 alone", "\xff", 1, 1, false},
      {"a C1 control", "\xc2\x85", 1, 1, false},
      {"a direction override", "\xe2\x80\xae", 1, 1, false},
      {"a zero-width joiner", "\xe2\x80\x8d", 1, 1, false},
      {"a mark with nothing before it", "\xcc\x81", 1, 1, false},
  };
  for (const auto& c : cases) {
    const host_glyph glyph = next_host_glyph(c.text);
    EXPECT_EQ(glyph.bytes, c.bytes) << c.name;
    EXPECT_EQ(glyph.width, c.width) << c.name;
    EXPECT_EQ(glyph.as_text, c.as_text) << c.name;
  }
}

TEST(host_text, fits_whole_characters_into_the_columns) {
  // The last "c" is a literal of its own because a hex escape takes every hex digit after it:
  // "\xadc" would be one escape.
  const std::string text =
      "ab\xe4\xb8\xad"
      "c";  // a, b, a wide character, c
  EXPECT_EQ(host_text_fit(text, 0), 0u);
  EXPECT_EQ(host_text_fit(text, 3), 2u);  // the wide character does not fit one column
  // The columns add up to 1 + 1 + 2 = 4, the bytes to 1 + 1 + 3 = 5.
  EXPECT_EQ(host_text_fit(text, 4), 5u);
  EXPECT_EQ(host_text_fit(text, 80), text.size());
  EXPECT_EQ(host_text_fit("e\xcc\x81z", 1), 3u);  // the mark stays with its letter
}

}  // namespace
}  // namespace vux
