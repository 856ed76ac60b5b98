// The built program's listings across folders (-r, -b, -w) over real host folders mapped as C:.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/drive_c.h"
#include "support/fat_images.h"
#include "support/output_lines.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/tmux_session.h"

namespace vux {
namespace {

using testing::call_on_drive_c;
using testing::output_lines;
using testing::program_result;
using testing::run_vux_program;
using testing::temp_folder;
using testing::tmux_session;

using strings = std::vector<std::string>;
using string_set = std::set<std::string>;

// Sets the modification time of `path` to `seconds` after 2000-01-01.
void date_folder(const std::string& path, long seconds) {
  const timeval times[2] = {{946684800 + seconds, 0}, {946684800 + seconds, 0}};
  ASSERT_EQ(utimes(path.c_str(), times), 0) << path;
}

// A tree of folders and files, a hidden folder, a link to a folder and a link that loops.
class walk_tree : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.make_file("src/main.c", "int main;\n");
    root_.make_file("src/lib/a.c", "a");
    root_.make_file("src/lib/deep/b.txt", "bb");
    root_.make_file("src/lib/deep/c.c", "ccc");
    root_.make_file(".hid/in/h.c", "hhhh");
    root_.make_file("docs/readme.txt", "readme");
    root_.make_folder("loop");
    ASSERT_EQ(symlink("../src", (root_ / "docs/srclink").c_str()), 0);
    ASSERT_EQ(symlink("..", (root_ / "loop/up").c_str()), 0);
    // By date: src the oldest, then docs, then loop.
    date_folder(root_ / "src", 10);
    date_folder(root_ / "docs", 20);
    date_folder(root_ / "loop", 30);
  }

  program_result run(strings args, std::string keys = {}) const {
    return run_vux_program(call_on_drive_c(root_.path(), std::move(args), std::move(keys)));
  }

  temp_folder root_;
};

// The headers of a listing across folders, in order.
strings headers_of(const std::string& output) {
  strings headers;
  for (const std::string& line : output_lines(output)) {
    if (line.rfind(" Directory of ", 0) == 0) headers.push_back(line.substr(14));
  }
  return headers;
}

// The names of the entries a two-column listing shows, left column then right, row by row.
strings names_of(const std::string& output) {
  strings names;
  for (const std::string& line : output_lines(output)) {
    if (line.size() < 38 || line.find("Bytes in") != std::string::npos) continue;
    if (line.rfind(" Directory of ", 0) == 0) continue;
    const auto name = [](const std::string& cell) {
      std::string text = cell.substr(0, 13);
      // An extension stands in columns 9-11.
      if (text.size() > 9 && text[8] == ' ' && text[9] != ' ') text[8] = '.';
      text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
      return text;
    };
    names.push_back(name(line));
    if (line.size() > 41 && line.substr(38, 3) == " | ") names.push_back(name(line.substr(41)));
  }
  return names;
}

TEST_F(walk_tree, every_folder_below_a_block_in_walk_order) {
  const program_result result = run({"-r", "-l1000"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.errors, "");
  // Hidden folders, links and a link that loops are listed but not entered.
  EXPECT_EQ(headers_of(result.output), (strings{"C:\\", "C:\\DOCS", "C:\\LOOP", "C:\\SRC",
                                                "C:\\SRC\\LIB", "C:\\SRC\\LIB\\DEEP"}));
  const strings names = names_of(result.output);
  for (const char* listed : {"HID~1", "SRCLINK", "UP"}) {
    EXPECT_EQ(std::count(names.begin(), names.end(), listed), 1) << listed;
  }
  // A block: its header, a blank line, its rows, its totals and a blank line.
  const strings lines = output_lines(result.output);
  const auto deep = std::find(lines.begin(), lines.end(), " Directory of C:\\SRC\\LIB\\DEEP");
  ASSERT_NE(deep, lines.end());
  ASSERT_GE(lines.end() - deep, 6);
  EXPECT_EQ(deep[1], "");
  EXPECT_EQ(deep[2].substr(0, 13), ".            ");
  EXPECT_EQ(deep[2].substr(41, 13), "B        TXT ");
  EXPECT_EQ(deep[3].substr(41, 13), "C        C   ");
  EXPECT_EQ(deep[4], "         5 Bytes in   4 Files        8.0 K Disk Usage");
  EXPECT_EQ(deep[5], "");
  // The grand total last, without a line break: every file's bytes, every entry.
  EXPECT_NE(result.output.find("\n        22 Bytes in  23 Files "), std::string::npos);
  EXPECT_EQ(result.output.back(), 'e') << "... Bytes Free";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), ""), 1 + 2 * 6);
}

TEST_F(walk_tree, hidden_folders_are_entered_when_a_selects_them) {
  EXPECT_EQ(headers_of(run({"-r", "-aHD", "-l1000"}).output),
            (strings{"C:\\", "C:\\DOCS", "C:\\HID~1", "C:\\HID~1\\IN", "C:\\LOOP", "C:\\SRC",
                     "C:\\SRC\\LIB", "C:\\SRC\\LIB\\DEEP"}));
  // N selects every entry, links too, which are still not entered.
  const strings every = headers_of(run({"-r", "-aN", "-l1000"}).output);
  EXPECT_EQ(every.size(), 8u);
  EXPECT_EQ(every[3], "C:\\HID~1\\IN");
  // A selection of folders alone lists only folders, and the walk goes into all of them.
  EXPECT_EQ(headers_of(run({"-r", "-aA", "-l1000"}).output),
            (strings{"C:\\DOCS", "C:\\SRC", "C:\\SRC\\LIB", "C:\\SRC\\LIB\\DEEP"}));
}

TEST_F(walk_tree, patterns_and_exclusions_select_in_every_folder) {
  struct pattern_case {
    strings args;
    strings headers;
    strings names;
  };
  const pattern_case cases[] = {
      {{"*.c"}, {"C:\\SRC", "C:\\SRC\\LIB", "C:\\SRC\\LIB\\DEEP"}, {"MAIN.C", "A.C", "C.C"}},
      {{"*.c", "-x", "a*"}, {"C:\\SRC", "C:\\SRC\\LIB\\DEEP"}, {"MAIN.C", "C.C"}},
      // A host name matches as it does in one folder.
      {{"readme.*", "b.txt"}, {"C:\\DOCS", "C:\\SRC\\LIB\\DEEP"}, {"README.TXT", "B.TXT"}},
      {{"SRC\\*.c"}, {"C:\\SRC", "C:\\SRC\\LIB", "C:\\SRC\\LIB\\DEEP"}, {"MAIN.C", "A.C", "C.C"}},
  };
  for (const pattern_case& c : cases) {
    SCOPED_TRACE(c.args.front());
    strings args = c.args;
    args.push_back("-r");
    const program_result result = run(args);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(headers_of(result.output), c.headers);
    EXPECT_EQ(names_of(result.output), c.names);
  }
  const program_result none = run({"-r", "*.zip"});
  EXPECT_EQ(none.exit_code, 0);
  EXPECT_EQ(none.output, "\nNo files found.\n");
}

TEST_F(walk_tree, each_sort_orders_the_entries_and_the_folders_alike) {
  struct sort_case {
    const char* option;
    strings top;  // the folders below the root, in the order they are walked
  };
  const sort_case cases[] = {
      {"-d", {"C:\\SRC", "C:\\DOCS", "C:\\LOOP"}}, {"-D", {"C:\\LOOP", "C:\\DOCS", "C:\\SRC"}},
      {"-s", {"C:\\DOCS", "C:\\LOOP", "C:\\SRC"}}, {"-S", {"C:\\DOCS", "C:\\LOOP", "C:\\SRC"}},
      {"-e", {"C:\\DOCS", "C:\\LOOP", "C:\\SRC"}},
  };
  for (const sort_case& c : cases) {
    SCOPED_TRACE(c.option);
    const program_result result = run({"-r", c.option, "-l1000"});
    strings top;
    for (const std::string& header : headers_of(result.output)) {
      if (std::count(header.begin(), header.end(), '\\') == 1 && header != "C:\\") {
        top.push_back(header);
      }
    }
    EXPECT_EQ(top, c.top);
  }
  // Directory order: the folders as the host gives them, the same set.
  const strings by_place = headers_of(run({"-r", "-p", "-l1000"}).output);
  EXPECT_EQ(string_set(by_place.begin(), by_place.end()),
            (string_set{"C:\\", "C:\\DOCS", "C:\\LOOP", "C:\\SRC", "C:\\SRC\\LIB",
                        "C:\\SRC\\LIB\\DEEP"}));
  EXPECT_EQ(by_place.front(), "C:\\");
}

TEST_F(walk_tree, pages_run_across_the_blocks_and_esc_ends_the_walk) {
  const std::string prompt = "......  Press any key to continue ......";
  // Ten lines a page: a pause after every nine lines, whatever the blocks.
  const program_result paged = run({"-r", "-l10"});
  const strings lines = output_lines(paged.output);
  std::size_t since = 0;
  int pauses = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].find(prompt) != std::string::npos) {
      EXPECT_EQ(i - since, 10u) << i;
      since = i;
      ++pauses;
    }
  }
  EXPECT_EQ(pauses, 4);
  // Esc at the first pause: nothing more of the walk, the totals of what was listed.
  const program_result stopped = run({"-r", "-l10"}, "\x1b");
  EXPECT_EQ(stopped.exit_code, 0);
  const std::size_t pause = stopped.output.find(prompt);
  ASSERT_NE(pause, std::string::npos);
  const std::string after = stopped.output.substr(stopped.output.find('\r', pause) + 1);
  EXPECT_EQ(after.find('\n'), std::string::npos) << after;
  EXPECT_EQ(after.rfind("         0 Bytes in   8 Files ", 0), 0u) << after;
  EXPECT_EQ(headers_of(stopped.output), (strings{"C:\\", "C:\\DOCS"}));
}

TEST_F(walk_tree, an_unreadable_folder_is_told_and_the_walk_goes_on) {
  root_.make_file("secret/hidden.txt");
  ASSERT_EQ(chmod(root_.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod((root_ / "secret").c_str(), 0), 0);
  // The build folder may be closed to the unprivileged user: run a copy from the open folder.
  const std::string binary = root_ / "vux";
  std::filesystem::copy_file(testing::vux_binary(), binary);
  const auto answer = testing::run_unprivileged([&] {
    setenv("VUX_BINARY", binary.c_str(), 1);
    const program_result result = run({"-r", "-l1000"});
    const program_result bare = run({"-r", "-b", "*.c"});
    return result.exit_code == 2 && result.errors == "vux: C:\\SECRET: permission denied\n" &&
           headers_of(result.output).back() == "C:\\SRC\\LIB\\DEEP" &&
           result.output.find("Bytes Free") != std::string::npos && bare.exit_code == 2 &&
           bare.errors == result.errors && output_lines(bare.output).size() == 3;
  });
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(*answer);
}

TEST_F(walk_tree, bare_paths_are_those_find_gives) {
  // find's own walk: links not followed, the hidden folder listed but not entered.
  std::string found = testing::run_tool("cd " + root_.path() +
                                        " && find . -mindepth 1 -path ./.hid/in -prune "
                                        "-o -path './.hid/*' -prune -o -print");
  string_set expected;
  for (std::string line : output_lines(found)) {
    if (line.empty()) continue;
    expected.insert(line.substr(2));
  }
  const program_result bare = run({"-r", "-b", "-n"});
  EXPECT_EQ(bare.exit_code, 0);
  strings paths = output_lines(bare.output);
  EXPECT_EQ(string_set(paths.begin(), paths.end()), expected);
  EXPECT_EQ(paths.size(), expected.size()) << "each path once";
  // 8.3 names from the drive's root without -n, in walk order.
  const program_result dos = run({"-r", "-b", "*.c"});
  EXPECT_EQ(dos.output, "C:\\SRC\\MAIN.C\nC:\\SRC\\LIB\\A.C\nC:\\SRC\\LIB\\DEEP\\C.C\n");
  // Host paths as the command line put them.
  EXPECT_EQ(run({"-r", "-b", "-n", "src/*.c"}).output,
            "src/main.c\nsrc/lib/a.c\nsrc/lib/deep/c.c\n");
  EXPECT_EQ(run({"-r", "-b", "-n", root_ / "src/lib/*.c"}).output,
            root_ / "src/lib/a.c\n" + root_ / "src/lib/deep/c.c\n");
  EXPECT_EQ(run({"-b", "-n", "docs/"}).output, "docs/readme.txt\ndocs/srclink\n");
  EXPECT_EQ(run({"-b", "-n", "DOCS\\*", "-x", "*.txt"}).output, "docs/srclink\n");
  EXPECT_EQ(run({"-b", "-n", "C:\\DOCS\\*", "-x", "*.txt"}).output, root_ / "docs/srclink\n");
}

TEST_F(walk_tree, bare_output_is_paths_alone) {
  for (int i = 0; i < 30; ++i) root_.make_file("many/f" + std::to_string(i) + ".dat");
  // No row count, no pause when redirected, nothing for nothing found.
  const program_result many = run({"-b", "-l10", "many\\"});
  EXPECT_EQ(many.exit_code, 0);
  EXPECT_EQ(output_lines(many.output).size(), 30u);
  EXPECT_EQ(many.output.rfind("C:\\MANY\\F0.DAT\n", 0), 0u) << many.output;
  EXPECT_EQ(many.output.find("Press"), std::string::npos);
  const program_result none = run({"-b", "-r", "*.zip"});
  EXPECT_EQ(none.exit_code, 0);
  EXPECT_EQ(none.output, "");
  // The viewer and the wide form give way to bare paths.
  testing::program_call viewed = call_on_drive_c(root_.path(), {"-b", "-w", "docs\\"});
  viewed.env["VUXVIEW"] = "1";
  viewed.unset_env.clear();
  EXPECT_EQ(run_vux_program(viewed).output, "C:\\DOCS\\README.TXT\nC:\\DOCS\\SRCLINK\n");
  // A folder that is not there: the message alone.
  const program_result missing = run({"-b", "nope\\"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.output, "");
  EXPECT_EQ(missing.errors, "vux: NOPE: path not found\n");
  const program_result no_host_folder = run({"-b", "-r", root_ / "nope/"});
  EXPECT_EQ(no_host_folder.exit_code, 2);
  EXPECT_EQ(no_host_folder.output, "");
  EXPECT_EQ(no_host_folder.errors, "vux: " + root_ / "nope/: path not found\n");
}

TEST(wide_program, names_go_across_five_to_a_row) {
  temp_folder root;
  for (const char* name : {"a.txt", "bb.c", "ccc", "d.dat", "e.e", "f", "g.h"}) {
    root.make_file(name, "12");
  }
  root.make_folder("sub.dir");
  const program_result result = run_vux_program(call_on_drive_c(root.path(), {"-w", "-x", "e.e"}));
  EXPECT_EQ(result.exit_code, 0);
  const strings lines = output_lines(result.output);
  ASSERT_EQ(lines.size(), 4u) << result.output;
  EXPECT_EQ(lines[1], "A.TXT           BB.C            CCC             D.DAT           F");
  EXPECT_EQ(lines[2], "G.H             [SUB.DIR]");
  EXPECT_EQ(lines[3].rfind("        12 Bytes in   7 Files ", 0), 0u) << lines[3];
  EXPECT_NE(lines[3].find(" Bytes Free"), std::string::npos);
  // With -r each block in the wide form.
  root.make_file("sub.dir/inner.txt");
  const program_result walked =
      run_vux_program(call_on_drive_c(root.path(), {"-w", "-r", "-l1000", "*.dir", "inner.*"}));
  EXPECT_EQ(output_lines(walked.output),
            (strings{"", " Directory of C:\\", "", "[SUB.DIR]",
                     "         0 Bytes in   1 Files        0.0 K Disk Usage", "",
                     " Directory of C:\\SUB.DIR", "", "INNER.TXT",
                     "         0 Bytes in   1 Files        0.0 K Disk Usage", "",
                     output_lines(walked.output).back()}));
}

// The long name beside each entry, and the folder's host path beside its header.
TEST_F(walk_tree, long_names_in_every_block) {
  const program_result result = run({"-r", "-n", "-l1000", "*.c"});
  const strings lines = output_lines(result.output);
  EXPECT_NE(std::find(lines.begin(), lines.end(), " Directory of C:\\SRC\\LIB  src/lib"),
            lines.end());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.rfind("MAIN     C  ", 0) == 0 && l.ends_with("  main.c");
                          }),
            1);
  // The folder named from the current one is ".".
  const strings all = output_lines(run({"-r", "-n", "-l1000"}).output);
  EXPECT_NE(std::find(all.begin(), all.end(), " Directory of C:\\  ."), all.end());
}

// The viewer over a walk: a header on a row of its own before each folder's entries, and the
// summary cells of all of them.
TEST_F(walk_tree, the_viewer_shows_every_block_in_one_list) {
  SKIP_WITHOUT_TMUX();
  for (int i = 0; i < 40; ++i) root_.make_file("src/lib/deep/n" + std::to_string(i) + ".txt");
  tmux_session s(testing::pane_on_drive_c(root_.path(), 25));
  s.run("vux -r -v");
  ASSERT_TRUE(s.wait_for(" Directory of C:\\DOCS"));
  ASSERT_TRUE(s.wait_for_raw_mode());
  std::vector<std::string> screen = s.screen();
  EXPECT_NE(std::find(screen.begin(), screen.end(), " Directory of C:\\"), screen.end())
      << s.dump();
  s.send("End");
  ASSERT_TRUE(s.wait_for("Bytes in  63 Files using")) << s.dump();
  EXPECT_NE(s.dump().find("Kb Disk Space :"), std::string::npos);
  // The last folder's header, a page above its last entries.
  s.send("PgUp");
  EXPECT_TRUE(s.wait_for(" Directory of C:\\SRC\\LIB\\DEEP"));
  s.send("Escape");
  ASSERT_TRUE(s.wait_for_prompt());
}

}  // namespace
}  // namespace vux
