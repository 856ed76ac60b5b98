// What the screen sends, shown by a real terminal, is what the screen model holds.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/terminal/cp437.h"
#include "platform/terminal/terminal_video.h"
#include "screen/screen.h"
#include "support/fake_terminal.h"
#include "support/tmux_session.h"

namespace vux {
namespace {

std::string model_row(const screen_model& model, int row) {
  std::string text;
  for (int column = 0; column < 80; ++column) {
    text += cp437_glyph(model.cell(row, column).character);
  }
  return text.erase(text.find_last_not_of(' ') + 1);
}

// A cell of the pane as tmux reports it: its glyph and SGR colours.
struct shown_cell {
  std::string glyph;
  int foreground = 39;  // 39 and 49: the terminal's own
  int background = 49;
  bool reverse = false;
};

// Reads tmux's coloured capture into cells; the SGR state carries on from row to row.
std::vector<std::vector<shown_cell>> read_coloured_rows(const std::vector<std::string>& rows) {
  std::vector<std::vector<shown_cell>> cells;
  shown_cell state;
  for (const auto& row : rows) {
    auto& out = cells.emplace_back();
    for (std::size_t i = 0; i < row.size();) {
      if (row.compare(i, 2, "\x1b[") == 0) {
        const std::size_t end = row.find('m', i);
        std::string codes = row.substr(i + 2, end - i - 2);
        i = end + 1;
        for (std::size_t at = 0; at <= codes.size();) {
          std::size_t next = codes.find(';', at);
          if (next == std::string::npos) next = codes.size();
          const int code = std::atoi(codes.substr(at, next - at).c_str());
          if (code == 0) state = {};
          if (code == 7) state.reverse = true;
          if ((code >= 30 && code <= 39) || (code >= 90 && code <= 97)) state.foreground = code;
          if ((code >= 40 && code <= 49) || (code >= 100 && code <= 107)) state.background = code;
          at = next + 1;
        }
        continue;
      }
      std::size_t length = 1;
      while (i + length < row.size() &&
             (static_cast<unsigned char>(row[i + length]) & 0xC0) == 0x80) {
        ++length;
      }
      shown_cell cell = state;
      cell.glyph = row.substr(i, length);
      out.push_back(cell);
      i += length;
    }
  }
  return cells;
}

// How a cell in `attribute` must look: 07h and 70h in the terminal's own colours.
shown_cell expected_look(const screen_cell& cell) {
  static constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  shown_cell look;
  look.glyph = cp437_glyph(cell.character);
  if (cell.attribute == 0x70) look.reverse = true;
  if (cell.attribute == 0x07 || cell.attribute == 0x70) return look;
  const int foreground = cell.attribute & 0x0F;
  const int background = cell.attribute >> 4;
  look.foreground = (foreground & 8 ? 90 : 30) + ansi[foreground & 7];
  look.background = (background & 8 ? 100 : 40) + ansi[background & 7];
  return look;
}

TEST(screen_render, a_real_terminal_shows_what_the_model_holds) {
  SKIP_WITHOUT_TMUX();
  testing::fake_terminal terminal;
  terminal.cursor_answer.reset();  // the pane's cursor is not known: every draw places itself
  terminal_video video(terminal);
  testing::screen_console con(video);
  screen s{video, con};
  s.screen_rows = 25;

  clear_screen(s, 0x07);
  con.write("first line\nglyphs: \x01\x02\x09\x1b\x7f\x80\xb3\xc4\xdb\xfe\n");
  con.write(std::string(100, 'w') + "\n");  // wraps at the terminal's edge
  for (int row = 4; row < 22; ++row) {
    put_string_at(s, "row " + std::to_string(row) + " of the band", row, 20, 0x1F);
  }
  put_string_at(s, "reverse", 6, 2, 0x70);
  put_string_at(s, "corner", 24, 74, 0x4E);  // the bottom-right cell, with no scroll
  scroll_window(s, 3, 0, 10, 79, 0, 2, 0x07);
  scroll_window(s, 12, 0, 20, 79, 1, 1, 0x30);
  scroll_window(s, 0, 40, 5, 60, 0, 1, 0x07);  // part of the width: drawn cell by cell
  scroll_screen(s, 1, 1, 0x07);
  set_cursor(s, 24, 0);
  con.write("bottom\n");  // the whole screen scrolls up
  set_cursor(s, 22, 0);
  con.write(std::string(80, '='));
  con.write("\rX");  // a full row ended by a carriage return, not a wrap
  video.flush();

  testing::tmux_session session(25);
  {
    std::ofstream out(session.folder() + "/render", std::ios::binary);
    out << terminal.sent;
  }
  session.run("cat $T/render; sleep 60");
  const screen_model& model = *video.model();
  // Nothing else comes after what cat shows: wait for the model's rows and the cursor after
  // the last X, then look at each row and cell.
  session.wait_for_screen(
      [&](const std::vector<std::string>& rows) {
        if (rows.size() != 25) return false;
        for (int row = 0; row < 25; ++row) {
          if (rows[static_cast<std::size_t>(row)] != model_row(model, row)) return false;
        }
        return session.cursor() == testing::pane_cursor{22, 1};
      },
      "the model's rows and its cursor");
  const auto shown = session.screen();
  ASSERT_EQ(shown.size(), 25u) << session.dump();
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(shown[static_cast<std::size_t>(row)], model_row(model, row)) << "row " << row;
  }
  EXPECT_EQ(session.cursor(), (testing::pane_cursor{22, 1}));
  const auto coloured = read_coloured_rows(session.screen_with_colours());
  ASSERT_EQ(coloured.size(), 25u);
  for (int row = 0; row < 25; ++row) {
    const auto& cells = coloured[static_cast<std::size_t>(row)];
    for (std::size_t column = 0; column < cells.size() && column < 80; ++column) {
      const shown_cell want = expected_look(model.cell(row, static_cast<int>(column)));
      const shown_cell& got = cells[column];
      EXPECT_TRUE(got.glyph == want.glyph && got.foreground == want.foreground &&
                  got.background == want.background && got.reverse == want.reverse)
          << "row " << row << ", column " << column << ": shown " << got.glyph << " "
          << got.foreground << "/" << got.background << (got.reverse ? " reverse" : "")
          << ", wanted " << want.glyph << " " << want.foreground << "/" << want.background
          << (want.reverse ? " reverse" : "");
    }
  }
}

}  // namespace
}  // namespace vux
