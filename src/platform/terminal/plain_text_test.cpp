/*
 * Checks both functions with tables: bytes against the text they append, with and without UTF-8,
 * and locale settings against the yes or no expected.
 */
#include "platform/terminal/plain_text.h"

#include <gtest/gtest.h>

namespace vux {
namespace {

TEST(plain_terminal_text, no_byte_but_line_breaks_leaves_printable_ascii) {
  struct text_case {
    const char* name;
    std::string text;
    bool utf8;
    std::string shown;
  };
  // The escape row splits its literal before the c, since a hex escape takes each hex digit that
  // follows and \x1bc would be read as one number.
  const text_case cases[] = {
      {"plain text and line breaks", "A b~\r\n", true, "A b~\r\n"},
      {"an escape sequence",
       "\x1b[2J\x1b"
       "c",
       true, "\u2190[2J\u2190c"},
      {"bell, backspace, tab, DEL", "\a\b\t\x7f", true, "\u2022\u25d8\u25cb\u2302"},
      {"bytes above 127", "\x80\x9b\xff", true, "\u00c7\u00a2\u00a0"},
      {"without UTF-8", "\x1b[2J\x7f\x9b\xe9.", false, "?[2J???."},
  };
  for (const auto& c : cases) {
    // Starting from text already there shows that the function appends and does not overwrite.
    std::string out = "kept:";
    append_plain_terminal_text(out, c.text, c.utf8);
    EXPECT_EQ(out, "kept:" + c.shown) << c.name;
  }
}

TEST(plain_terminal_text, the_locale_tells_utf8) {
  struct locale_case {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    bool utf8;
  };
  const locale_case cases[] = {
      {"", "", "C.UTF-8", true},       {"", "", "en_GB.utf8", true}, {"", "de_DE.UTF-8", "C", true},
      {"C", "", "en_US.UTF-8", false}, {"", "", "", false},          {"", "", "POSIX", false},
      {"", "", "ja_JP.eucJP", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(locale_is_utf8(c.lc_all, c.lc_ctype, c.lang), c.utf8)
        << c.lc_all << "/" << c.lc_ctype << "/" << c.lang;
  }
}

}  // namespace
}  // namespace vux
