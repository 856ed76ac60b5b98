// The built program's listing course over real folders mapped as C:.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/drive_c.h"
#include "support/numbered_drive.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/tmux_session.h"

namespace vux {
namespace {

using testing::call_on_drive_c;
using testing::numbered_drive;
using testing::run_vux_program;
using testing::temp_folder;
using testing::tmux_session;

const std::string prompt =
    "                   ......  Press any key to continue ......          \r";

// The output as "a|b" for a row of two entries, "a" for a row of one, "P" for a pause and
// "T" for the totals line.
std::string shape_of(const std::string& output) {
  std::vector<std::string> parts;
  std::string text = output;
  // The totals line after Esc overwrites the prompt on its own line.
  for (char& c : text) c = c == '\r' ? '\n' : c;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line == std::string(78, ' ')) continue;
    if (line.find("Press any key") != std::string::npos) {
      parts.push_back("P");
      continue;
    }
    if (line.find("Bytes in") != std::string::npos) {
      parts.push_back("T");
      continue;
    }
    EXPECT_GE(numbered_drive::index_of(line), 0) << line;
    std::string row = std::to_string(numbered_drive::index_of(line));
    if (line.size() > 39) {
      EXPECT_EQ(line.size(), 79u) << line;
      EXPECT_EQ(line.substr(38, 3), " | ") << line;
      row += "|" + std::to_string(numbered_drive::index_of(line.substr(41)));
    }
    parts.push_back(row);
  }
  std::string shape;
  for (const auto& part : parts) shape += (shape.empty() ? "" : " ") + part;
  return shape;
}

// Rows first|first+offset ... of one page.
std::string page(int first, int rows, int offset, int count) {
  std::string text;
  for (int row = 0; row < rows; ++row) {
    const int left = first + row;
    text += (text.empty() ? "" : " ") + std::to_string(left);
    if (left + offset < count) text += "|" + std::to_string(left + offset);
  }
  return text;
}

TEST(listing_program, pages_of_two_columns) {
  struct paging_case {
    int count;
    std::string lines;
    std::string shape;
  };
  const paging_case cases[] = {
      {5, "-l25", page(0, 3, 3, 5) + " T"},
      {100, "-l25",
       page(0, 24, 24, 100) + " P " + page(48, 24, 24, 100) + " P " + page(96, 2, 2, 100) + " T"},
      {41, "-l10",
       page(0, 9, 9, 41) + " P " + page(18, 9, 9, 41) + " P " + page(36, 3, 3, 41) + " T"},
      {18, "-l10", page(0, 9, 9, 18) + " P T"},
      {19, "-l10", page(0, 9, 9, 19) + " P 18 T"},
      {1, "-l25", "0 T"},
  };
  for (const auto& c : cases) {
    const numbered_drive drive(c.count);
    const auto result = run_vux_program(drive.call({c.lines}));
    EXPECT_EQ(result.exit_code, 0) << c.count;
    EXPECT_EQ(result.output.substr(0, 1), "\n") << c.count;
    EXPECT_EQ(shape_of(result.output), c.shape) << "count " << c.count << " " << c.lines;
  }
}

TEST(listing_program, escape_at_a_pause_still_gives_the_totals) {
  const numbered_drive drive(100);
  const auto result = run_vux_program(drive.call({}, "\x1b"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(shape_of(result.output), page(0, 24, 24, 100) + " P T");
  // The prompt stays and the totals line overwrites it from its first column.
  const std::size_t totals = result.output.rfind(prompt);
  ASSERT_NE(totals, std::string::npos);
  const std::string line = result.output.substr(totals + prompt.size());
  // Entries 0 to 47 were shown: 1 + 2 + ... + 48 bytes.
  const std::string expected = "      1176 Bytes in 100 Files";
  EXPECT_EQ(line.substr(0, expected.size()), expected) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(listing_program, an_extended_key_at_a_pause_goes_on) {
  const numbered_drive drive(100);
  const auto result = run_vux_program(drive.call({}, "\x1b[B"));
  EXPECT_EQ(shape_of(result.output), page(0, 24, 24, 100) + " P " + page(48, 24, 24, 100) + " P " +
                                         page(96, 2, 2, 100) + " T");
}

TEST(listing_program, nothing_to_list) {
  temp_folder root;
  root.make_folder("EMPTY");
  root.make_file("ONLY.TXT");
  struct nothing_case {
    std::vector<std::string> args;
    std::string message;  // on standard error; none when the folder was read
  };
  const nothing_case cases[] = {
      {{"*.c"}, ""},
      {{"EMPTY\\*.C"}, ""},
      {{"-av"}, ""},
      {{"\\MISSING\\"}, "vux: \\MISSING: path not found\n"},
      {{"Q:"}, "vux: Q:\\: invalid drive\n"},
      {{"ONLY.TXT\\"}, "vux: ONLY.TXT: path not found\n"},
  };
  for (const auto& c : cases) {
    const auto result = run_vux_program(call_on_drive_c(root.path(), c.args));
    EXPECT_EQ(result.exit_code, c.message.empty() ? 0 : 2) << c.args[0];
    EXPECT_EQ(result.output, "\nNo files found.\n") << c.args[0];
    EXPECT_EQ(result.errors, c.message) << c.args[0];
  }
}

TEST(listing_program, a_folder_it_may_not_read) {
  temp_folder root;
  root.make_file("LOCKED/SECRET.TXT");
  ASSERT_EQ(chmod(root.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod((root / "LOCKED").c_str(), 0), 0);
  // The build folder may be closed to the unprivileged user: run a copy from the open folder.
  const std::string binary = root / "vux";
  std::filesystem::copy_file(testing::vux_binary(), binary);
  const auto answer = testing::run_unprivileged([&] {
    setenv("VUX_BINARY", binary.c_str(), 1);
    const auto result = run_vux_program(call_on_drive_c(root.path(), {"LOCKED\\"}));
    return result.exit_code == 2 && result.output == "\nNo files found.\n" &&
           result.errors == "vux: LOCKED: permission denied\n";
  });
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(*answer);
}

// A page longer than the folder writes every entry and reads no key: an Esc waits on standard
// input, and would stop the rows at a pause. 65546 is 10 in 16 bits.
TEST(listing_program, a_long_page_writes_every_entry_without_a_pause) {
  const numbered_drive drive(3000);
  for (const char* lines : {"-l1000000", "-l65546"}) {
    const auto result = run_vux_program(drive.call({lines}, "\x1b"));
    EXPECT_EQ(result.exit_code, 0) << lines;
    EXPECT_EQ(shape_of(result.output), page(0, 1500, 1500, 3000) + " T") << lines;
    // 1 + 2 + ... + 3000 bytes.
    EXPECT_NE(result.output.find("\n   4501500 Bytes in 3000 Files"), std::string::npos) << lines;
  }
}

TEST(listing_program, totals_past_32_bits_are_exact) {
  temp_folder root;
  constexpr off_t two_gib = off_t{1} << 31;
  for (const char* name : {"BIG1.DAT", "BIG2.DAT", "BIG3.DAT"}) {
    // Sparse: the sizes count, not the bytes written.
    ASSERT_EQ(truncate(root.make_file(name).c_str(), two_gib), 0) << name;
  }
  const auto result = run_vux_program(call_on_drive_c(root.path(), {}));
  EXPECT_EQ(result.exit_code, 0);
  const std::size_t totals = result.output.rfind('\n') + 1;
  // 6 GiB, past the 4 GiB that 32 bits hold; the disk usage is the same in clusters of any
  // power of two up to 2 GiB.
  const std::string expected = "  6442450944 Bytes in   3 Files   6291456.0 K Disk Usage   ";
  EXPECT_EQ(result.output.substr(totals, expected.size()), expected) << result.output;
  std::size_t shown = 0;
  for (std::size_t at = 0; (at = result.output.find("  2048M  ", at)) != std::string::npos; ++at) {
    ++shown;
  }
  EXPECT_EQ(shown, 3u) << result.output;
}

// A sparse file of 5 TiB: the viewer's usage figure takes a unit, and names it in its words
// rather than beside "Kb".
TEST(listing_program, a_sparse_files_total_in_the_viewer_keeps_one_unit) {
  temp_folder root;
  constexpr off_t five_tib = off_t{5} << 40;
  if (truncate(root.make_file("HUGE.DAT").c_str(), five_tib) != 0) {
    GTEST_SKIP() << "the file system holds no file of 5 TiB";
  }
  const auto result = run_vux_program(call_on_drive_c(root.path(), {"-v"}));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.output.find("5497558138880 Bytes in   1 Files using"), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("|    5120 Gb Disk Space :"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("G Kb"), std::string::npos) << result.output;
}

TEST(listing_program, a_page_on_a_real_terminal) {
  SKIP_WITHOUT_TMUX();
  const numbered_drive drive(60);
  tmux_session s(drive.options());
  s.run("vux");
  ASSERT_TRUE(s.wait_for("Press any key"));
  std::vector<std::string> rows = s.screen();
  ASSERT_EQ(rows.size(), 25u) << s.dump();
  EXPECT_EQ(rows[0].substr(0, 6), "E00000") << s.dump();
  EXPECT_EQ(rows[0].substr(41, 6), "E00024") << s.dump();
  EXPECT_EQ(rows[23].substr(0, 6), "E00023") << s.dump();
  EXPECT_EQ(rows[23].substr(41, 6), "E00047") << s.dump();
  s.send("Enter");
  ASSERT_TRUE(s.wait_for("Bytes in  60 Files"));
  ASSERT_TRUE(s.wait_for_prompt());
  rows = s.screen();
  const std::string shown = [&] {
    std::string all;
    for (const auto& row : rows) all += row + "\n";
    return all;
  }();
  EXPECT_NE(shown.find("E00048            49  "), std::string::npos) << s.dump();
  EXPECT_NE(shown.find("| E00059"), std::string::npos) << s.dump();
}

}  // namespace
}  // namespace vux
