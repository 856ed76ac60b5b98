// The viewer and the tree browser of the built program over a FAT image mapped as A:, on a
// real terminal: a tmux pane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fat_images.h"
#include "support/tmux_session.h"

namespace vux {
namespace {

using testing::scratch_folder;
using testing::tmux_options;
using testing::tmux_session;

using names = std::vector<std::string>;

// The name cells of a listing in the viewer, top to bottom, the left column first; the
// right column's summary cells are left out.
names viewer_names(const std::vector<std::string>& rows) {
  // The checks work on fixed columns of a row: a left cell fills columns 0 to 37, the divider
  // stands at 39, and the right cell starts at 41. They count bytes, so a row with multi-byte
  // glyphs would shift them.
  names left, right;
  const auto name_of = [](std::string cell) {
    // For a blank cell find_last_not_of gives npos, and npos + 1 wraps to 0, so the cell becomes
    // an empty name.
    cell.erase(cell.find_last_not_of(' ') + 1);
    return cell;
  };
  for (const auto& row : rows) {
    if (row.size() < 38 || row[0] == ' ' || row[0] == '$') continue;
    left.push_back(name_of(row.substr(0, 12)));
    // The size test comes first, since row[39] and substr(41) need a row that long.
    if (row.size() > 41 && row[39] == '|' && row.substr(41).find("Bytes in") == std::string::npos &&
        row.substr(41).find("Disk Space") == std::string::npos) {
      right.push_back(name_of(row.substr(41, 12)));
    }
  }
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

tmux_options options_for(const std::string& image) {
  tmux_options o;
  o.rows = 25;
  o.env["VUX_DRIVE_A"] = image;
  o.env["VUXVIEW"] = "0";
  return o;
}

class image_on_screen : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::make_fat_image(image_, 1440);
    testing::fill_sample_volume(folder_, image_);
  }

  tmux_options options() const { return options_for(image_); }

  // Must stay declared before image_, whose initializer asks it for a path.
  scratch_folder folder_;
  std::string image_ = folder_.file("floppy.img");
};

TEST_F(image_on_screen, the_viewer_shows_the_root_and_the_free_space_of_the_fat) {
  SKIP_WITHOUT_TMUX();
  tmux_session s(options());
  s.run("vux -v A:");
  ASSERT_TRUE(s.wait_for("Disk Space"));
  ASSERT_TRUE(s.wait_for_prompt());
  const auto rows = s.screen();
  // Hidden and system files are expected among the others, and the long name under its ~1 alias.
  EXPECT_EQ(viewer_names(rows),
            (names{"BIG      BIN", "EMPTY", "HELLO    TXT", "HIDDEN   DAT", "LONGFI~1 TXT", "NOEXT",
                   "PLAIN    DAT", "READONLY DAT", "SUB", "SYSTEM   DAT"}))
      << s.dump();
  // The free space comes from mdir, not from VUX. The leading blank keeps a number from matching
  // the tail of a longer one, as 512 would in 1512.
  const std::string free = " " + std::to_string(testing::mdir_free_bytes(image_)) + " Free";
  bool shown = false;
  for (const auto& row : rows) shown = shown || row.find(free) != std::string::npos;
  EXPECT_TRUE(shown) << free << "\n" << s.dump();
}

TEST_F(image_on_screen, the_browser_walks_the_image_and_lists_the_folder_picked) {
  SKIP_WITHOUT_TMUX();
  tmux_session s(options());
  s.run("vux -t -v 'A:\\'");
  // Keys go out only once the whole tree stands on the screen. The size test guards the four
  // indexed rows.
  ASSERT_TRUE(s.wait_for_screen(
      [](const auto& rows) {
        return rows.size() > 3 && rows[0] == " A:" && rows[1] == "   A:\\SUB" &&
               rows[2] == "      A:\\SUB\\DEEP" && rows[3] == "   A:\\EMPTY";
      },
      "the tree of the image"));
  // The bar starts on the root row, so two steps down reach A:\SUB\DEEP, the folder that holds
  // INNER.C.
  s.send("Down");
  s.send("Down");
  s.send("Enter");
  ASSERT_TRUE(s.wait_for_prompt());
  EXPECT_EQ(viewer_names(s.screen()), (names{".", "..", "INNER    C"})) << s.dump();
}

TEST(image_names_on_screen, control_bytes_show_as_their_glyphs) {
  SKIP_WITHOUT_TMUX();
  scratch_folder folder;
  const std::string image = folder.file("odd.img");
  testing::make_fat_image(image, 1440);
  // The files get plain names first, as the odd ones are written straight into the image
  // afterwards.
  testing::make_host_file(folder.file("ODD.TXT"), 3, "2020-01-01 00:00:00");
  testing::make_host_file(folder.file("BREAK.TXT"), 3, "2020-01-01 00:00:00");
  testing::run_tool("mcopy -m -i " + testing::shell_quote(image) + " " +
                    testing::shell_quote(folder.file("ODD.TXT")) + " " +
                    testing::shell_quote(folder.file("BREAK.TXT")) + " ::");
  const auto rename = [&image](const std::string& stored, const std::string& to) {
    // A directory slot holds 8 + 3 name bytes without a dot, so a longer name would overwrite the
    // fields behind it. The assertion leaves only this lambda, not the test.
    ASSERT_EQ(to.size(), 11u) << "a stored name";
    testing::write_bytes(image, testing::slot_offset(image, stored),
                         std::vector<std::uint8_t>(to.begin(), to.end()));
  };
  // Five bytes and three blanks fill the 8-byte name, then comes the extension: 11 in all.
  rename("ODD     TXT", "C\x01\x1b\x07\b   TXT");
  rename("BREAK   TXT", "A\nB\rC   TXT");
  tmux_session s(options_for(image));
  s.run("vux -p A:");
  ASSERT_TRUE(s.wait_for("Bytes in   2 Files"));
  ASSERT_TRUE(s.wait_for_prompt());
  bool shown = false;
  // Whole rows are compared rather than viewer_names, because each glyph takes three bytes in
  // UTF-8. Line feed and carriage return are expected as underscores, which keeps the row in one
  // piece.
  for (const auto& row : s.screen()) {
    shown = shown || row.starts_with(
                         "C\u263a\u2190\u2022\u25d8    TXT       3  01/01/20  "
                         "12:00a | A_B_C    TXT       3  01/01/20  12:00a");
  }
  EXPECT_TRUE(shown) << s.dump();
}

}  // namespace
}  // namespace vux
