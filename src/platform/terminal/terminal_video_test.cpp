/*
 * Drives terminal_video over a fake terminal and checks both sides of it: the model's cells and
 * cursor, and the bytes that reach the terminal. The fake's size and cursor answer are set before
 * the first call that uses the screen, because the terminal is opened and asked only then. Output
 * is buffered, so tests flush before they compare what was sent. Some compare exact bytes; others
 * drop the escape sequences first.
 */
#include "platform/terminal/terminal_video.h"

#include <gtest/gtest.h>

#include "platform/terminal/cp437.h"
#include "support/fake_terminal.h"

namespace vux {
namespace {

// `sent` without its escape sequences.
std::string without_sequences(std::string_view sent) {
  std::string text;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (sent[i] != '\x1b') {
      text += sent[i];
      continue;
    }
    if (i + 1 < sent.size() && sent[i + 1] == '[') {
      // Skips the `[` first, since at 5Bh it would itself pass for a final byte. The scan then
      // stops on the final byte and the loop's own step passes it: in ESC [ 0 m y it stops at `m`,
      // and `y` is kept.
      i += 2;
      while (i < sent.size() && !(sent[i] >= 0x40 && sent[i] <= 0x7E)) ++i;
    } else {
      ++i;  // a two-byte sequence
    }
  }
  return text;
}

TEST(terminal_video, without_a_terminal_the_model_alone_answers) {
  testing::fake_terminal terminal;
  // With no size the fake stands for a run without a terminal. Opening is still tried, but the
  // count of 1 below shows that later calls don't try again.
  terminal.size.reset();
  terminal_video video(terminal);
  EXPECT_EQ(video.read_cursor(), (cursor_position{24, 0}));
  video.write_text("ab\n");
  video.write_char_attr('x', 0x1F);
  EXPECT_EQ(video.read_char_attr(), (screen_cell{'x', 0x1F}));
  video.finish();
  EXPECT_EQ(terminal.opened, 1);
  EXPECT_EQ(terminal.cursor_questions, 0);
  EXPECT_EQ(terminal.sent, "");
}

TEST(terminal_video, an_unused_screen_opens_nothing_and_sends_nothing) {
  testing::fake_terminal terminal;
  {
    // The inner block ends the object's life before the checks, so they cover its destructor too.
    terminal_video video(terminal);
    video.flush();
    video.finish();
  }
  EXPECT_EQ(terminal.opened, 0);
  EXPECT_EQ(terminal.sent, "");
}

TEST(terminal_video, asks_where_the_cursor_is_once_and_only_when_it_must) {
  testing::fake_terminal terminal;
  terminal.cursor_answer = cursor_position{7, 3};
  terminal_video video(terminal);
  EXPECT_EQ(video.read_cursor(), (cursor_position{7, 3}));
  video.write_text("x");
  EXPECT_EQ(video.read_cursor(), (cursor_position{7, 4}));
  EXPECT_EQ(terminal.cursor_questions, 1);

  testing::fake_terminal placed;
  terminal_video placed_first(placed);
  // A position set by the program settles where the cursor is, so nothing has to be asked.
  placed_first.set_cursor(2, 2);
  placed_first.write_char_attr('y', 0x07);
  EXPECT_EQ(placed_first.read_cursor(), (cursor_position{2, 2}));
  EXPECT_EQ(placed.cursor_questions, 0);
}

TEST(terminal_video, after_a_resume_the_cursor_and_colours_are_found_out_again) {
  testing::fake_terminal terminal;
  terminal.cursor_answer = cursor_position{3, 0};
  terminal_video video(terminal);
  video.write_char_attr('x', 0x1F);
  video.flush();
  terminal.resumed_since = true;  // the shell had the terminal meanwhile
  terminal.cursor_answer = cursor_position{9, 4};
  terminal.sent.clear();
  EXPECT_EQ(video.read_cursor(), (cursor_position{9, 4}));
  video.write_text("y");
  video.flush();
  EXPECT_EQ(terminal.cursor_questions, 2);
  // The colour is sent again because what the terminal last used is no longer known; no move is
  // sent, since the answer has just told where the cursor is.
  EXPECT_EQ(terminal.sent, "\x1b[0my");
}

TEST(terminal_video, a_resize_or_a_resume_leaves_a_blank_model_of_the_size_now) {
  struct change_case {
    const char* name;
    bool resize;
    screen_size after;
  };
  const change_case cases[] = {
      {"a resize", true, {40, 100}},
      {"a resume", false, {25, 80}},
  };
  for (const auto& c : cases) {
    testing::fake_terminal terminal;
    terminal_video video(terminal);
    video.write_text("earlier text");
    EXPECT_EQ(video.read_screen_size(), (screen_size{25, 80})) << c.name;
    if (c.resize) {
      terminal.resize(c.after.rows, c.after.columns);
    } else {
      terminal.resumed_since = true;
    }
    terminal.cursor_answer = cursor_position{5, 0};
    EXPECT_EQ(video.read_screen_size(), c.after) << c.name;
    EXPECT_EQ(video.read_cursor(), (cursor_position{5, 0})) << c.name;
    EXPECT_EQ(terminal.cursor_questions, 2) << c.name;
    EXPECT_EQ(video.model()->rows(), c.after.rows) << c.name;
    EXPECT_TRUE(video.model()->row_is_blank(24)) << c.name;
  }
}

TEST(terminal_video, a_huge_window_is_drawn_as_1000_by_1000) {
  testing::fake_terminal terminal;
  terminal.size = terminal_size{65535, 65535};
  terminal.cursor_answer = cursor_position{65534, 0};
  terminal_video video(terminal);
  EXPECT_EQ(video.read_screen_size(), (screen_size{1000, 1000}));
  // The answered row 65534 is held to the last row drawn, 999. Each dimension is limited by
  // itself: 1 by 70000 below becomes 1 by 1000.
  EXPECT_EQ(video.read_cursor(), (cursor_position{999, 0}));
  EXPECT_EQ(video.model()->columns(), 1000);
  terminal.resize(1, 70000);
  EXPECT_EQ(video.read_screen_size(), (screen_size{1, 1000}));
}

// What a signal would write after the terminal is put back, while a key is awaited.
TEST(terminal_video, a_signal_at_a_key_wait_leaves_the_cursor_below_what_is_drawn) {
  struct leave_case {
    const char* name;
    std::string text;                        // written from the top-left cell
    std::optional<cursor_position> exit_at;  // the exit cursor
    std::string leave;
  };
  // Sequences count rows and columns from 1, the model from 0: after `totals` the cursor is at row
  // 0, column 6, hence 1;7. The pause prompt ends with a carriage return, so its cursor is at the
  // start of a row that isn't blank and the line break is needed.
  const leave_case cases[] = {
      {"at a pause prompt", "rows\nPress any key\r", std::nullopt, "\x1b[2;1H\r\n"},
      {"at the start of a blank row", "rows\n", std::nullopt, "\x1b[2;1H"},
      {"after text", "totals", std::nullopt, "\x1b[1;7H\r\n"},
      {"at an exit cursor on a drawn row", "a\nb\nc", cursor_position{1, 0}, "\x1b[2;1H\r\n"},
      {"at an exit cursor on a blank row", "a\n", cursor_position{3, 0}, "\x1b[4;1H"},
  };
  for (const auto& c : cases) {
    testing::fake_terminal terminal;
    terminal_video video(terminal);
    video.set_cursor(0, 0);
    video.write_text(c.text);
    video.set_exit_cursor(c.exit_at);
    video.key_wait(true);
    EXPECT_EQ(terminal.leave_text, c.leave) << c.name;
    video.key_wait(false);
    EXPECT_EQ(terminal.leave_text, "") << c.name;
  }

  // After a resize nothing tells where the terminal's cursor went: a line break from there.
  testing::fake_terminal resized;
  terminal_video video_resized(resized);
  video_resized.write_text("Press any key\r");
  resized.resize(30, 80);
  video_resized.flush();
  video_resized.key_wait(true);
  EXPECT_EQ(resized.leave_text, "\r\n");

  testing::fake_terminal unused;
  terminal_video video(unused);
  video.key_wait(true);
  EXPECT_EQ(video.leave_text(), "");
  EXPECT_EQ(unused.opened, 0);
}

TEST(terminal_video, without_an_answer_the_cursor_is_at_the_start_of_the_bottom_row) {
  testing::fake_terminal terminal;
  terminal.size = terminal_size{43, 80};
  terminal.cursor_answer.reset();
  terminal_video video(terminal);
  EXPECT_EQ(video.read_cursor(), (cursor_position{42, 0}));
  video.write_text("z");
  video.flush();
  // The terminal's own cursor is unknown, so the text is placed there first.
  EXPECT_EQ(terminal.sent.find("\x1b[43;1H"), 0u);
}

TEST(terminal_video, no_byte_of_text_reaches_the_terminal_as_a_control) {
  testing::fake_terminal terminal;
  terminal_video video(terminal);
  std::string all_bytes;
  std::string glyphs;
  for (int byte = 0; byte < 256; ++byte) {
    // These two move the cursor instead of showing a glyph. The other 254 bytes fill more than
    // three rows of 80, so the wraps send line breaks of their own, which are erased below.
    if (byte == '\n' || byte == '\r') continue;
    all_bytes += static_cast<char>(byte);
    glyphs += cp437_glyph(static_cast<std::uint8_t>(byte));
  }
  video.write_text(all_bytes);
  video.flush();
  // Between the sequences the terminal gets the glyphs and the newlines of the wraps only.
  std::string shown = without_sequences(terminal.sent);
  std::erase(shown, '\r');
  std::erase(shown, '\n');
  EXPECT_EQ(shown, glyphs);
}

TEST(terminal_video, colours_follow_the_cells) {
  testing::fake_terminal terminal;
  terminal_video video(terminal);
  video.set_cursor(0, 0);
  video.write_char_attr(' ', 0x1F);
  video.write_text("A\n");
  video.flush();
  // Drawing the blank moved the terminal's cursor to column 1 while the model's stayed at 0, hence
  // the second 1;1H. The A takes the cell's colours, already in force and not sent again; they are
  // reset before the line break.
  EXPECT_EQ(terminal.sent, "\x1b[1;1H\x1b[0;97;44m \x1b[1;1HA\x1b[0m\r\n");
}

TEST(terminal_video, scrolls_a_band_of_rows_with_a_region_and_draws_the_new_row) {
  testing::fake_terminal terminal;
  terminal_video video(terminal);
  video.set_cursor(10, 4);
  video.scroll_window(2, 0, 8, 79, false, 1, 0x07);
  video.flush();
  // Rows 2 to 8 are 3 to 9 for the terminal. ESC D on the region's bottom row scrolls it up by
  // one. Resetting the region moves the cursor home, so the new row needs its position again; last
  // comes the model's cursor, row 10, column 4.
  EXPECT_EQ(terminal.sent,
            "\x1b[0m\x1b[3;9r\x1b[9;1H\033D\x1b[r\x1b[9;1H" + std::string(80, ' ') + "\x1b[11;5H");
}

TEST(terminal_video, host_text_shows_utf8_as_it_is_and_other_bytes_as_glyphs) {
  testing::fake_terminal terminal;
  terminal.cursor_answer = cursor_position{0, 0};
  terminal_video video(terminal);
  const std::string wide = "\xe4\xb8\xad";
  // In host text a newline takes a cell and shows as a glyph, and FFh can't be part of UTF-8. The
  // cells are 0, 1, 2, then 3 and 4 for the wide character and 5 for the mark, which leaves the
  // cursor at column 6.
  video.write_host_text("\xc3\xa9\n\xff" + wide + "!");
  video.flush();
  const std::string shown =
      "\xc3\xa9" + std::string(cp437_glyph('\n')) + std::string(cp437_glyph(0xFF)) + wide + "!";
  EXPECT_EQ(without_sequences(terminal.sent), shown);
  const screen_model& model = *video.model();
  EXPECT_EQ(model.host_text(model.cell(0, 0)), "\xc3\xa9");
  EXPECT_EQ(model.cell(0, 1).character, '\n');
  EXPECT_EQ(model.host_text(model.cell(0, 3)), wide);
  EXPECT_EQ(model.cell(0, 4).host, host_cell_tail);
  EXPECT_EQ(model.cell(0, 5).character, '!');
  EXPECT_EQ(video.read_cursor(), (cursor_position{0, 6}));

  // Redrawn from the model, the wide character goes once.
  terminal.sent.clear();
  video.scroll_window(0, 0, 1, 40, true, 1, 0x07);
  video.flush();
  EXPECT_NE(without_sequences(terminal.sent).find(shown), std::string::npos);

  // One too wide for the row's last column starts the next row.
  video.set_cursor(5, 0);
  // Leaves one free cell, column 79, where a character two columns wide can't go.
  video.write_text(std::string(79, 'x'));
  video.flush();
  terminal.sent.clear();
  video.write_host_text(wide);
  video.flush();
  EXPECT_EQ(without_sequences(terminal.sent), "\r\n" + wide);
  EXPECT_EQ(model.cell(5, 79).character, ' ');
  EXPECT_EQ(model.host_text(model.cell(6, 0)), wide);
  EXPECT_EQ(video.read_cursor(), (cursor_position{6, 2}));

  // Written over, either half takes the other with it.
  video.set_cursor(6, 1);
  video.write_char_attr('y', 0x07);
  EXPECT_EQ(model.cell(6, 0), (screen_cell{' ', 0x07}));
}

TEST(terminal_video, finish_gives_the_shell_a_clean_line) {
  struct finish_case {
    const char* name;
    std::string text;
    bool newline;
  };
  const finish_case cases[] = {
      {"after a line", "line\n", false},
      {"after text without a newline", "totals", true},
      {"after a carriage return over text", "prompt\r", true},
      {"after a full row", std::string(80, 'x'), true},
  };
  for (const auto& c : cases) {
    testing::fake_terminal terminal;
    terminal_video video(terminal);
    video.write_text(c.text);
    video.flush();
    // Flushing first and measuring here keeps the text's own line breaks out of the check, which
    // is about what finish adds.
    const std::size_t before = terminal.sent.size();
    video.finish();
    EXPECT_EQ(terminal.sent.substr(before).find("\r\n") != std::string::npos, c.newline) << c.name;
  }
}

}  // namespace
}  // namespace vux
