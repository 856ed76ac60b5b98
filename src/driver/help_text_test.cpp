#include "driver/help_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/fake_platform.h"

namespace vux {
namespace {

TEST(help_text, layout) {
  int blanks = 0;
  for (std::size_t i = 0; i < help_lines.size(); ++i) {
    const std::string line = help_lines[i];
    const std::size_t number = i + 1;
    EXPECT_LE(line.size(), 79u) << "line " << number;
    EXPECT_FALSE(line.empty()) << "line " << number;
    if (line.find_first_not_of(' ') == std::string::npos) {
      EXPECT_EQ(line, " ") << "line " << number;
      ++blanks;
    }
  }
  EXPECT_EQ(blanks, 9);
  // Actions and their continuations start in column 27.
  for (const int number : {20, 22, 23, 25, 26, 28, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}) {
    const std::string line = help_lines[static_cast<std::size_t>(number - 1)];
    EXPECT_EQ(line.find_first_not_of(' '), 27u) << "line " << number;
  }
  for (const int number : {11, 12, 13, 14, 17, 18, 19, 21, 24, 27, 29}) {
    const std::string line = help_lines[static_cast<std::size_t>(number - 1)];
    EXPECT_EQ(line.substr(0, 3), "   ") << "line " << number;
    EXPECT_NE(line[3], ' ') << "line " << number;
    EXPECT_EQ(line.substr(9, 4), "vux ") << "line " << number;
    EXPECT_EQ(line[26], ' ') << "line " << number;
    EXPECT_NE(line[27], ' ') << "line " << number;
  }
  EXPECT_STREQ(help_lines[12],
               "   -d    vux a*.* - d      sort by date and time, oldest file first");
  EXPECT_STREQ(help_lines[15], "The following options are not case sensative");
  EXPECT_EQ(std::strncmp(help_lines[48], "    NOTE : ", 11), 0);
  EXPECT_EQ(std::strncmp(help_lines[56], "EXAMPLES : ", 11), 0);
  EXPECT_EQ(std::strncmp(help_lines[7], "           *????.*", 18), 0);
}

TEST(help_text, the_lines_on_linux_keep_the_columns) {
  for (std::size_t i = 0; i < linux_help_lines.size(); ++i) {
    const std::string line = linux_help_lines[i];
    EXPECT_LE(line.size(), 79u) << "line " << i;
    EXPECT_FALSE(line.empty()) << "line " << i;
    if (line.find_first_not_of(' ') == std::string::npos) {
      EXPECT_EQ(line, " ") << "line " << i;
    }
  }
  EXPECT_STREQ(linux_help_lines[6], help_lines[9]) << "the table's header";
  for (const std::size_t option_row : {7u, 8u, 9u}) {
    const std::string line = linux_help_lines[option_row];
    EXPECT_EQ(line.find_first_not_of(' '), 3u) << line;
    EXPECT_EQ(line[26], ' ') << line;
    EXPECT_NE(line[27], ' ') << line;
  }
  // The prose keeps the NOTE's column.
  for (const std::size_t prose : {2u, 3u, 4u, 5u, 12u, 13u, 14u}) {
    EXPECT_EQ(std::string(linux_help_lines[prose]).find_first_not_of(' '), 11u) << prose;
  }
}

// Help lines written before each pause, for a page length.
std::vector<int> pauses_for(int page_lines, const std::string& keys = "", bool on_linux = false) {
  testing::fake_platform fake;
  fake.con.keys = keys;
  std::vector<int> pauses;
  print_help(fake.con, page_lines, on_linux);
  // Each pause's prompt ends with a carriage return; count the help lines before it.
  int lines = 0;
  for (std::size_t at = 0; at < fake.con.output.size(); ++at) {
    const char c = fake.con.output[at];
    if (c == '\r') pauses.push_back(lines);
    if (c == '\n') ++lines;
  }
  // The erased prompt adds a line of its own each time.
  for (std::size_t i = 0; i < pauses.size(); ++i) pauses[i] -= static_cast<int>(i);
  return pauses;
}

TEST(help_text, pauses_after_every_page_counted_from_the_start) {
  EXPECT_EQ(pauses_for(25), (std::vector<int>{24, 48}));
  EXPECT_EQ(pauses_for(10), (std::vector<int>{9, 18, 27, 36, 45, 54, 63}));
  EXPECT_EQ(pauses_for(68), (std::vector<int>{67}));
  EXPECT_EQ(pauses_for(69), (std::vector<int>{}));
  EXPECT_EQ(pauses_for(100), (std::vector<int>{}));
  // The lines on Linux go on counting.
  const int all = help_line_count + linux_help_line_count;
  EXPECT_EQ(pauses_for(25, "", true), (std::vector<int>{24, 48, 72}));
  EXPECT_EQ(pauses_for(all + 1, "", true), (std::vector<int>{all}));
  EXPECT_EQ(pauses_for(all + 2, "", true), (std::vector<int>{}));
}

TEST(help_text, escape_at_a_pause_ends_the_help) {
  testing::fake_platform fake;
  fake.con.keys = "\x1b";
  print_help(fake.con, 25);
  const std::string& out = fake.con.output;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 24);
  const std::string prompt =
      "                   ......  Press any key to continue ......          \r";
  ASSERT_GE(out.size(), prompt.size());
  EXPECT_EQ(out.substr(out.size() - prompt.size()), prompt);
  EXPECT_EQ(fake.con.keys_read, 1);
}

}  // namespace
}  // namespace vux
