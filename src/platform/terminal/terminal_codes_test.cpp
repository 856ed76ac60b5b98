/*
 * Compares the generated sequences byte for byte and runs the report search over complete, partial
 * and misleading input. The tables hold one case per rule, and each failure names its case.
 */
#include "platform/terminal/terminal_codes.h"

#include <gtest/gtest.h>

namespace vux {
namespace {

TEST(terminal_codes, colours) {
  struct colour_case {
    std::uint8_t attribute;
    const char* code;
  };
  const colour_case cases[] = {
      {0x07, "\x1b[0m"},         // the terminal's own colours
      {0x70, "\x1b[0;7m"},       // its reverse
      {0x1F, "\x1b[0;97;44m"},   // bright white on blue
      {0x4E, "\x1b[0;93;41m"},   // yellow on red
      {0x30, "\x1b[0;30;46m"},   // black on cyan
      {0x06, "\x1b[0;33;40m"},   // brown
      {0x08, "\x1b[0;90;40m"},   // dark grey
      {0x9F, "\x1b[0;97;104m"},  // the top bit brightens the background
      {0x00, "\x1b[0;30;40m"},
  };
  // The cast makes a failure print the attribute as a number, not as a character.
  for (const auto& c : cases) EXPECT_EQ(colour_code(c.attribute), c.code) << int(c.attribute);
}

TEST(terminal_codes, cursor_move) {
  EXPECT_EQ(cursor_move_code(0, 0), "\x1b[1;1H");
  EXPECT_EQ(cursor_move_code(24, 79), "\x1b[25;80H");
}

TEST(terminal_codes, cursor_reports) {
  struct report_case {
    const char* name;
    std::string_view bytes;
    bool found;
    cursor_position position;
    std::size_t start;
    std::size_t length;
  };
  // Start and length count bytes: in the second case two letters and the three bytes of ESC [ A
  // come first, so the report starts at 5. In the row 0 case the rejected report takes bytes 0 to
  // 5 and the search still finds the next one at 6.
  const report_case cases[] = {
      {"alone", "\x1b[25;1R", true, {24, 0}, 0, 7},
      {"after typed keys", "ab\x1b[A\x1b[3;17Rc", true, {2, 16}, 5, 7},
      {"not complete", "\x1b[25;1", false, {}, 0, 0},
      {"a key with a modifier", "\x1b[1;5A", false, {}, 0, 0},
      {"no column", "\x1b[5R", false, {}, 0, 0},
      {"row 0 is no report", "\x1b[0;1R\x1b[2;2R", true, {1, 1}, 6, 6},
      {"absurd number", "\x1b[99999999999;1R", false, {}, 0, 0},
      {"empty", "", false, {}, 0, 0},
  };
  for (const auto& c : cases) {
    const auto report = find_cursor_report(c.bytes);
    ASSERT_EQ(report.has_value(), c.found) << c.name;
    // A case that rightly finds nothing ends here, since there is no report to look into.
    if (!report) continue;
    EXPECT_EQ(report->position, c.position) << c.name;
    EXPECT_EQ(report->start, c.start) << c.name;
    EXPECT_EQ(report->length, c.length) << c.name;
  }
}

}  // namespace
}  // namespace vux
