#include "driver/help_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_platform.h"

namespace vux {
namespace {

// The first line that begins with `text`; help_lines.size() when none does.
std::size_t line_beginning(std::string_view text) {
  const auto found = std::find_if(help_lines.begin(), help_lines.end(), [text](const char* line) {
    return std::string_view(line).starts_with(text);
  });
  return static_cast<std::size_t>(found - help_lines.begin());
}

// The help's layout as a rule: its 67 lines, none over 79 characters, a blank line one space;
// the filespec prose, then the option table, then the note and the examples. In the table each
// option's row puts the option in column 3, its example in column 9 and its action in column
// 27, and the action's further lines start in column 27 too; the sort options come first, then
// a blank and the line that says the others are not case sensitive.
TEST(help_text, layout) {
  EXPECT_EQ(help_lines.size(), 67u) << "the -h part keeps its length";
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

  const std::size_t header = line_beginning(" OPTION  EXAMPLE           ACTION");
  ASSERT_LT(header, help_lines.size());
  EXPECT_LT(line_beginning("           *????.*"), header) << "the filespec prose comes first";
  const std::string case_note = "The following options are not case sensative";
  std::vector<std::string> options;  // in the table's order; "|" where the case note stands
  std::size_t at = header + 1;
  for (; at < help_lines.size(); ++at) {
    const std::string line = help_lines[at];
    const std::size_t number = at + 1;
    if (line.starts_with("   -")) {
      options.push_back(line.substr(3, line.find(' ', 3) - 3));
      EXPECT_EQ(line.substr(9, 4), "vux ") << "line " << number;
      EXPECT_EQ(line[26], ' ') << "line " << number;
      EXPECT_NE(line[27], ' ') << "line " << number;
    } else if (line.find_first_not_of(' ') == 27) {
      EXPECT_FALSE(options.empty()) << "line " << number << ": an action with no option";
    } else if (line == " " && at + 1 < help_lines.size() && help_lines[at + 1] == case_note) {
      options.push_back("|");
      ++at;
    } else {
      break;
    }
  }
  EXPECT_EQ(options, (std::vector<std::string>{"-s", "-S", "-d", "-D", "|", "-E", "-P", "-Ln", "-X",
                                               "-A", "-V", "-T"}));
  ASSERT_LT(at, help_lines.size());
  EXPECT_STREQ(help_lines[at], " ") << "a blank line ends the table";
  EXPECT_STREQ(help_lines[line_beginning("   -d ")],
               "   -d    vux a*.* - d      sort by date and time, oldest file first");
  const std::size_t note = line_beginning("    NOTE : ");
  const std::size_t examples = line_beginning("EXAMPLES : ");
  EXPECT_GT(note, at) << "the note follows the table";
  EXPECT_GT(examples, note) << "the examples follow the note";
  EXPECT_LT(examples, help_lines.size());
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
