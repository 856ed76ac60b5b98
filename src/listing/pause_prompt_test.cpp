/*
 * Checks pause_prompt by its return value, by the number of keys it reads and by the exact text it
 * writes. Plain key and width cases run on a fake console fed with raw key bytes. The resume case
 * needs a modelled terminal with a cursor, so it uses screen_run.
 */
#include "listing/pause_prompt.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "support/screen_run.h"

namespace vux {
namespace {

const std::string prompt =
    "                   ......  Press any key to continue ......          \r";

TEST(pause_prompt, keys) {
  struct key_case {
    const char* name;
    std::string keys;
    bool escaped;
    int reads;
  };
  const key_case cases[] = {
      {"Esc", "\x1b", true, 1},
      {"Enter", "\r", false, 1},
      {"a letter", "x", false, 1},
      {"an arrow is one key", "\x1b[A", false, 1},
      {"end of input is Enter", "", false, 1},
  };
  for (const auto& c : cases) {
    testing::fake_console con;
    con.keys = c.keys;
    EXPECT_EQ(pause_prompt(con), c.escaped) << c.name;
    EXPECT_EQ(con.keys_read, c.reads) << c.name;
    // Esc writes nothing after the prompt; other keys add the 78 blanks and a line break.
    EXPECT_EQ(con.output, c.escaped ? prompt : prompt + std::string(78, ' ') + "\n") << c.name;
  }
  // The pieces add up to 70 characters: 69 that take a column, then the carriage return.
  EXPECT_EQ(prompt.size(), 19u + 6 + 2 + 25 + 1 + 6 + 10 + 1);
}

TEST(pause_prompt, on_a_narrow_terminal_neither_the_prompt_nor_its_erasure_wraps) {
  struct width_case {
    int columns;
    std::string shown;  // the prompt without its carriage return
  };
  // The text may take one column less than the screen has. At 70 the 69 characters just fit; at 60
  // the 40 characters of words leave 19 of 59 columns, so 9 blanks go before them; at 30 the words
  // themselves are cut to 29.
  const width_case cases[] = {
      {80, prompt.substr(0, prompt.size() - 1)},
      {70, prompt.substr(0, prompt.size() - 1)},
      {60, std::string(9, ' ') + "......  Press any key to continue ......"},
      {30, "......  Press any key to cont"},
  };
  for (const auto& c : cases) {
    testing::fake_console con;
    con.keys = "x";
    EXPECT_FALSE(pause_prompt(con, c.columns));
    const auto erased = static_cast<std::size_t>(std::min(78, c.columns - 1));
    EXPECT_EQ(con.output, c.shown + "\r" + std::string(erased, ' ') + "\n") << c.columns;
    EXPECT_LT(c.shown.size(), static_cast<std::size_t>(c.columns)) << c.columns;
  }
}

TEST(pause_prompt, an_extended_key_does_not_leak_into_the_next_pause) {
  testing::fake_console con;
  // Had Down left bytes unread, the second pause would take one of them as its key and return
  // false.
  con.keys = "\x1b[B\x1b";  // Down, then Esc
  EXPECT_FALSE(pause_prompt(con));
  EXPECT_TRUE(pause_prompt(con));
}

TEST(pause_prompt, a_resume_on_the_screen_shows_the_prompt_again_on_a_clean_line) {
  struct resume_case {
    const char* name;
    cursor_position after_fg;  // where the shell left the cursor
    int prompt_row;
  };
  const resume_case cases[] = {
      {"at the start of a row", {10, 0}, 10},
      {"after text", {10, 5}, 11},
  };
  for (const auto& c : cases) {
    testing::screen_run rig;
    rig.press({keys::resumed, keys::resized, keys::escape});
    rig.con.on_read_key = [&] {
      // Only the first read, the one that gives the resume, moves the cursor.
      if (rig.con.keys_read != 1) return;
      rig.terminal.resumed_since = true;
      rig.terminal.cursor_answer = c.after_fg;
    };
    EXPECT_TRUE(pause_prompt(rig.con)) << c.name;
    // The resume and the resize are each read and passed over, so Esc is the third key.
    EXPECT_EQ(rig.con.keys_read, 3) << c.name;
    EXPECT_EQ(rig.row_text(c.prompt_row), prompt.substr(0, prompt.find_last_not_of(" \r") + 1))
        << c.name;
    EXPECT_EQ(rig.video.read_cursor(), (cursor_position{c.prompt_row, 0})) << c.name;
  }

  // Output elsewhere never showed the prompt on the screen, and its text stays as it was.
  testing::screen_run redirected(25, 25, false);
  redirected.press({keys::resumed, keys::enter});
  EXPECT_FALSE(pause_prompt(redirected.con));
  // The prompt stands here once, because a resume writes it again only when output is the screen.
  EXPECT_EQ(redirected.con.redirected, "\n" + prompt + std::string(78, ' ') + "\n");
}

}  // namespace
}  // namespace vux
