// The built program's printed tree over real folders mapped as drives.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/drive_c.h"
#include "support/output_lines.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace vux {
namespace {

using testing::call_on_drive_c;
using testing::output_lines;
using testing::program_call;
using testing::program_result;
using testing::run_vux_program;
using testing::temp_folder;
namespace fs = std::filesystem;

using lines = std::vector<std::string>;

// The sub-folders of `folder` in the host's own directory order, dot-names and links left out.
std::vector<std::string> folders_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name[0] == '.' || entry.is_symlink() || !entry.is_directory()) continue;
    names.push_back(name);
  }
  return names;
}

// The tree lines a walk of `folder`, shown as `path`, gives. Host names here are 8.3 names.
void expected_tree(const fs::path& folder, const std::string& path, int depth, lines& out) {
  out.push_back(std::string(static_cast<std::size_t>(std::max(1, 3 * depth)), ' ') + path);
  for (const auto& name : folders_in(folder)) {
    expected_tree(folder / name, path + "\\" + name, depth + 1, out);
  }
}

class tree_fixture : public ::testing::Test {
 protected:
  tree_fixture() {
    for (const char* folder : {"DOS", "UTIL/BIN", "UTIL/LIB/X", "SUB/ONE", "SUB/TWO", "SUB/.GIT",
                               ".HIDDEN/INSIDE", "EMPTY"}) {
      c_root.make_folder(folder);
    }
    c_root.make_file("UTIL/FILE.TXT");
    // Links are not walked: one to the drive's root, one to a parent, one dangling.
    EXPECT_EQ(symlink(c_root.path().c_str(), (c_root / "SUB/ROOT").c_str()), 0);
    EXPECT_EQ(symlink("..", (c_root / "UTIL/LIB/UP").c_str()), 0);
    EXPECT_EQ(symlink("nowhere", (c_root / "UTIL/GONE").c_str()), 0);
    d_root.make_folder("ALPHA/BETA");
  }

  // The printed tree of a command line, run in `cwd` below C:.
  lines tree_of(std::vector<std::string> args, const std::string& cwd = "") {
    program_call call = call_on_drive_c(c_root.path(), std::move(args));
    call.env["VUX_DRIVE_D"] = d_root.path();
    call.working_dir = c_root / cwd;
    const auto result = run_vux_program(call);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output.substr(0, 1), "\n");  // the row count's newline
    lines out = output_lines(result.output.substr(1));
    if (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }

  lines expected(const std::string& folder, const std::string& shown_as) {
    lines out;
    expected_tree(fs::path(c_root.path()) / folder, shown_as, 0, out);
    return out;
  }

  temp_folder c_root;
  temp_folder d_root;
};

TEST_F(tree_fixture, start_directories) {
  EXPECT_EQ(tree_of({"-t", "\\"}), expected("", ""));
  EXPECT_EQ(tree_of({"-t"}), expected("", "C:"));
  EXPECT_EQ(tree_of({"-t"}, "UTIL"), expected("UTIL", "C:\\UTIL"));
  EXPECT_EQ(tree_of({"-t", "sub"}), expected("SUB", "SUB"));
  EXPECT_EQ(tree_of({"sub", "-t"}), expected("SUB", "SUB"));
  EXPECT_EQ(tree_of({"-t", "c:\\util\\"}), expected("UTIL", "C:\\UTIL"));
  EXPECT_EQ(tree_of({"-t", "..\\util"}, "SUB"), expected("UTIL", "..\\UTIL"));
  EXPECT_EQ(tree_of({"-t", "D:"}), (lines{" D:", "   D:\\ALPHA", "      D:\\ALPHA\\BETA"}));
  EXPECT_EQ(tree_of({"-t", "d:\\"}), (lines{" D:", "   D:\\ALPHA", "      D:\\ALPHA\\BETA"}));
  EXPECT_EQ(tree_of({"-t", "EMPTY"}), (lines{" EMPTY"}));
}

TEST_F(tree_fixture, the_walk_passes_over_hidden_folders_and_links) {
  const lines tree = tree_of({"-t", "\\"});
  for (const auto& line : tree) {
    EXPECT_EQ(line.find("HIDDEN"), std::string::npos) << line;
    EXPECT_EQ(line.find(".GIT"), std::string::npos) << line;
    EXPECT_EQ(line.find("ROOT"), std::string::npos) << line;
    EXPECT_EQ(line.find("UP"), std::string::npos) << line;
  }
  EXPECT_EQ(tree.size(), 10u);  // the root and nine folders
}

TEST_F(tree_fixture, no_such_directory) {
  const struct {
    const char* start;
    const char* message;
  } cases[] = {
      {"\\missing", "vux: \\MISSING: path not found\n"},
      {"sub\\\\", "vux: SUB\\: path not found\n"},
      {"util\\file.txt", "vux: UTIL\\FILE.TXT: path not found\n"},
      {"q:", "vux: Q:\\: invalid drive\n"},
  };
  for (const auto& c : cases) {
    program_call call;
    call.args = {"-t", c.start};
    call.env["VUX_DRIVE_C"] = c_root.path();
    call.working_dir = c_root.path();
    const auto result = run_vux_program(call);
    EXPECT_EQ(result.exit_code, 2) << c.start;
    EXPECT_EQ(result.output, "\nNo such directory found.\n") << c.start;
    EXPECT_EQ(result.errors, c.message) << c.start;
  }
}

// -t -n: each folder's long name after its 8.3 path, the bytes of a UTF-8 name as they are.
TEST(tree_program, n_shows_each_folders_long_name) {
  temp_folder root;
  for (const char* folder : {"Caf\u00e9/\u65e5\u672c\u8a9e", "My Documents", "DOS", "lower"}) {
    root.make_folder(folder);
  }
  const auto run = [&root](std::vector<std::string> args) {
    const program_result result = run_vux_program(call_on_drive_c(root.path(), std::move(args)));
    EXPECT_EQ(result.exit_code, 0);
    return output_lines(result.output);
  };
  const lines plain = run({"-t"});
  const lines named = run({"-t", "-n"});
  ASSERT_EQ(named.size(), plain.size());
  // Each line as without -n, then its long name where that is not its 8.3 name.
  const std::map<std::string, std::string> long_names{
      {"C:\\CAF__~1", "Caf\u00e9"},
      {"C:\\CAF__~1\\______~1", "\u65e5\u672c\u8a9e"},
      {"C:\\MYDOCU~1", "My Documents"},
      {"C:\\LOWER", "lower"}};
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const std::string path = plain[i].substr(
        plain[i].find_first_not_of(' ') == std::string::npos ? 0 : plain[i].find_first_not_of(' '));
    const auto name = long_names.find(path);
    EXPECT_EQ(named[i], name == long_names.end() ? plain[i] : plain[i] + "  " + name->second)
        << plain[i];
  }
  EXPECT_EQ(plain.size(), 7u) << "the row count's line, the root and five folders";
}

// A folder that cannot be read is said on standard error, and the run ends with 2, after the
// whole tree.
TEST(tree_program, a_folder_the_walk_may_not_read_is_said_after_the_tree) {
  temp_folder root;
  root.make_folder("open/inner");
  root.make_folder("secret/hidden");
  ASSERT_EQ(chmod((root / "secret").c_str(), 0300), 0);  // may be entered, not read
  // The build folder may be closed to the unprivileged user: run a copy from the open folder.
  const std::string binary = root / "vux";
  fs::copy_file(testing::vux_binary(), binary);
  const auto answer = testing::run_unprivileged([&] {
    setenv("VUX_BINARY", binary.c_str(), 1);
    const program_result tree = run_vux_program(call_on_drive_c(root.path(), {"-t"}));
    const lines shown = output_lines(tree.output);
    return tree.exit_code == 2 && tree.errors == "vux: C:\\SECRET: permission denied\n" &&
           std::count(shown.begin(), shown.end(), "   C:\\OPEN") == 1 &&
           std::count(shown.begin(), shown.end(), "      C:\\OPEN\\INNER") == 1 &&
           std::find(shown.begin(), shown.end(), "   C:\\SECRET") == shown.end();
  });
  ASSERT_EQ(chmod((root / "secret").c_str(), 0700), 0);
  ASSERT_TRUE(answer.has_value()) << "could not run as an ordinary user";
  EXPECT_TRUE(*answer);
}

TEST(tree_program, every_folder_of_a_large_tree_gets_its_line) {
  temp_folder root;
  for (int a = 0; a < 20; ++a) {
    for (int b = 0; b < 10; ++b) {
      for (int c = 0; c < 10; ++c) {
        root.make_folder("A" + std::to_string(a) + "/B" + std::to_string(b) + "/C" +
                         std::to_string(c));
      }
    }
  }
  const int folders = 20 + 20 * 10 + 20 * 10 * 10;
  const auto result = run_vux_program(call_on_drive_c(root.path(), {"-t", "\\"}));
  EXPECT_EQ(result.exit_code, 0);
  const lines out = output_lines(result.output);
  // The row count's blank line, the root and every folder.
  ASSERT_EQ(out.size(), static_cast<std::size_t>(folders + 2));
  EXPECT_EQ(out[1], " ");
  lines expected;
  expected_tree(root.path(), "", 0, expected);
  EXPECT_EQ(lines(out.begin() + 1, out.end()), expected);
}

// Lowers the process's limit of open files for the test's length; children inherit it.
class open_file_limit {
 public:
  explicit open_file_limit(rlim_t most) {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = std::min(most, saved_.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~open_file_limit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

TEST(tree_program, a_tree_deeper_than_the_open_file_limit_is_walked_whole) {
  temp_folder root;
  std::string chain;
  for (int depth = 0; depth < 60; ++depth)
    chain += (depth > 0 ? "/D" : "D") + std::to_string(depth);
  root.make_folder(chain);
  root.make_folder("D0/SIDE");
  program_result result;
  {
    const open_file_limit limit(24);
    result = run_vux_program(call_on_drive_c(root.path(), {"-t", "\\"}));
  }
  EXPECT_EQ(result.exit_code, 0);
  lines expected;
  expected_tree(root.path(), "", 0, expected);
  ASSERT_EQ(expected.size(), 62u);
  const lines out = output_lines(result.output);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(lines(out.begin() + 1, out.end()), expected);
}

// Folders read ahead stay open until the walk takes them: however many a folder holds, they
// take no more of a low limit of open files than the walk leaves itself, listed or not.
TEST(tree_program, many_folders_under_a_low_open_file_limit_are_walked_whole) {
  temp_folder root;
  for (int i = 0; i < 300; ++i) root.make_file("F" + std::to_string(i) + "/file.txt", "x");
  struct walk {
    std::vector<std::string> args;
    std::string line_of_a_folder;
    std::size_t folders;
  };
  for (const walk& w :
       {walk{{"-t", "\\"}, "\\F", 300}, walk{{"-r", "-l1000000", "\\"}, "Directory of", 301}}) {
    SCOPED_TRACE(w.args[0]);
    program_result result;
    {
      const open_file_limit limit(128);
      result = run_vux_program(call_on_drive_c(root.path(), w.args));
    }
    EXPECT_EQ(result.exit_code, 0);
    const lines out = output_lines(result.output);
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(out.begin(), out.end(),
                                                     [&w](const std::string& line) {
                                                       return line.find(w.line_of_a_folder) !=
                                                              std::string::npos;
                                                     })),
              w.folders);
  }
}

}  // namespace
}  // namespace vux
