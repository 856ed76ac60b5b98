// The built program given the command lines a Linux user types: host paths, shell-expanded
// lists, patterns that meet long names, -n, and failures that say so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "driver/help_text.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/tmux_session.h"

namespace vux {
namespace {

using testing::program_call;
using testing::program_result;
using testing::run_vux_program;
using testing::temp_folder;
using names = std::vector<std::string>;

// The 8.3 name an entry text shows: the name field, its extension after a dot.
std::string name_of(const std::string& text) {
  const auto trimmed = [](std::string part) { return part.erase(part.find_last_not_of(' ') + 1); };
  if (text.substr(15, 5) == "<DIR>") return trimmed(text.substr(0, 13));
  const std::string base = trimmed(text.substr(0, 8));
  const std::string extension = trimmed(text.substr(9, 3));
  return extension.empty() ? trimmed(text.substr(0, 13)) : base + "." + extension;
}

// The names of a two-column listing written without a pause, in name order.
names listed_names(const std::string& output) {
  names found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 38 || line.find("Bytes in") != std::string::npos) continue;
    found.push_back(name_of(line));
    if (line.size() >= 79 && line.substr(38, 3) == " | ") found.push_back(name_of(line.substr(41)));
  }
  std::sort(found.begin(), found.end());
  return found;
}

// A folder of names a Linux user has, the drives left as they are: C: is the host's root.
class linux_folder : public ::testing::Test {
 protected:
  linux_folder() {
    for (const char* name : {"a.conf", "b.conf", "CMakeLists.txt", "my file.txt", "README",
                             "Notes.txt", "notes.txt", "sub/x.c", "sub/y.c", "other/z.c"}) {
      root.make_file(name);
    }
    root.make_file("new\nline", "x");
  }

  program_result run(std::vector<std::string> args, const std::string& cwd = "",
                     std::map<std::string, std::string> env = {}) const {
    program_call call;
    call.args = std::move(args);
    call.args.push_back("-l1000000");
    call.working_dir = root / cwd;
    call.unset_env = {"VUXVIEW"};
    if (env.count("VUX_DRIVE_C") == 0) call.unset_env.push_back("VUX_DRIVE_C");
    call.env = std::move(env);
    return run_vux_program(call);
  }

  names listed(std::vector<std::string> args, const std::string& cwd = "") const {
    const program_result result = run(std::move(args), cwd);
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    return listed_names(result.output);
  }

  temp_folder root;
};

const names conf{"A~1.CON", "B~1.CON"};

TEST_F(linux_folder, host_paths_name_folders_and_patterns) {
  const std::string dir = root.path();
  const names everything{
      ".",        "..",        "A~1.CON",     "B~1.CON", "CMAKEL~1.TXT", "MYFILE~1.TXT",
      "NEW_LI~1", "NOTES.TXT", "NOTES~1.TXT", "OTHER",   "README",       "SUB"};
  EXPECT_EQ(listed({dir}), everything);
  EXPECT_EQ(listed({dir + "/"}), everything);
  EXPECT_EQ(listed({dir + "/*.conf"}), conf);
  EXPECT_EQ(listed({dir + "/CMakeLists.txt"}), names{"CMAKEL~1.TXT"});
  EXPECT_EQ(listed({"sub/"}), (names{".", "..", "X.C", "Y.C"}));
  EXPECT_EQ(listed({"../other"}, "sub"), (names{".", "..", "Z.C"}));
  EXPECT_EQ(listed({"../a.conf"}, "sub"), names{"A~1.CON"});
  // A list the shell expanded from one folder.
  EXPECT_EQ(listed({dir + "/a.conf", dir + "/b.conf", dir + "/sub"}),
            (names{"A~1.CON", "B~1.CON", "SUB"}));
  EXPECT_EQ(listed({"sub/x.c", "sub/y.c"}), (names{"X.C", "Y.C"}));
}

TEST_F(linux_folder, patterns_meet_the_long_names) {
  EXPECT_EQ(listed({"*.conf"}), conf);
  EXPECT_EQ(listed({"-x", "*.conf", "-aa"}), (names{"CMAKEL~1.TXT", "MYFILE~1.TXT", "NEW_LI~1",
                                                    "NOTES.TXT", "NOTES~1.TXT", "README"}));
  EXPECT_EQ(listed({"notes.txt"}), (names{"NOTES.TXT", "NOTES~1.TXT"})) << "both case twins";
  EXPECT_EQ(listed({"my file.txt"}), names{"MYFILE~1.TXT"});
  EXPECT_EQ(listed({"README*"}), names{"README"});
  // The 8.3 names still match as they did.
  EXPECT_EQ(listed({"*.CON"}), conf);
  EXPECT_EQ(listed({"CMAKEL~1.TXT"}), names{"CMAKEL~1.TXT"});
}

TEST_F(linux_folder, dos_options_and_paths_are_as_they_were) {
  const std::string dir = root.path();
  for (const auto& [dos, dash] : {std::pair<const char*, const char*>{"/s", "-s"},
                                  {"/S", "-S"},
                                  {"/l50", "-l50"},
                                  {"/aH", "-aH"}}) {
    program_call call;
    call.working_dir = dir;
    call.unset_env = {"VUXVIEW", "VUX_DRIVE_C"};
    call.args = {dos};
    const program_result with_slash = run_vux_program(call);
    call.args = {dash};
    const program_result with_dash = run_vux_program(call);
    // The free space may change between the two runs.
    const auto without_free_space = [](const std::string& output) {
      return output.substr(0, output.rfind("Disk Usage"));
    };
    EXPECT_EQ(without_free_space(with_slash.output), without_free_space(with_dash.output)) << dos;
    EXPECT_EQ(with_slash.exit_code, 0) << dos;
  }
  EXPECT_EQ(listed({"SUB\\*.C"}), (names{"X.C", "Y.C"}));
  EXPECT_EQ(listed({"..\\OTHER\\"}, "sub"), (names{".", "..", "Z.C"}));
}

TEST_F(linux_folder, failures_say_so_and_end_with_2) {
  const std::string dir = root.path();
  struct failure_case {
    std::vector<std::string> args;
    std::string output;   // after the row count's newline
    std::string message;  // on standard error
  };
  const failure_case cases[] = {
      {{"sub/x.c", "other/z.c"}, "", "vux: other/z.c: not in the folder listed\n"},
      {{dir + "/nope/"}, "No files found.\n", "vux: " + dir + "/nope/: path not found\n"},
      {{dir + "/nope/*.c"}, "No files found.\n", "vux: " + dir + "/nope/*.c: path not found\n"},
      {{dir + "/README/"}, "No files found.\n", "vux: " + dir + "/README/: path not found\n"},
      {{"C:\\NOPE\\"}, "No files found.\n", "vux: C:\\NOPE: path not found\n"},
      {{"Q:"}, "No files found.\n", "vux: Q:\\: invalid drive\n"},
      {{"-t", dir + "/nope"},
       "No such directory found.\n",
       "vux: " + dir + "/nope: path not found\n"},
      {{"-t", "C:\\NOPE"}, "No such directory found.\n", "vux: C:\\NOPE: path not found\n"},
      {{"-t", dir + "/README"},
       "No such directory found.\n",
       "vux: " + dir + "/README: path not found\n"},
  };
  for (const auto& c : cases) {
    const program_result result = run(c.args);
    const std::string name = ::testing::PrintToString(c.args);
    EXPECT_EQ(result.exit_code, 2) << name;
    EXPECT_EQ(result.output, "\n" + c.output) << name;
    EXPECT_EQ(result.errors, c.message) << name;
  }
  // A folder on no drive: C: is remapped to another folder.
  const program_result off_drives = run({dir + "/other"}, "", {{"VUX_DRIVE_C", dir + "/sub"}});
  EXPECT_EQ(off_drives.exit_code, 2);
  EXPECT_EQ(off_drives.errors, "vux: " + dir + "/other: not on any drive\n");
  // An existing folder where nothing matches is no failure.
  const program_result nothing = run({"sub/*.h"});
  EXPECT_EQ(nothing.exit_code, 0);
  EXPECT_EQ(nothing.output, "\nNo files found.\n");
  EXPECT_EQ(nothing.errors, "");
}

TEST_F(linux_folder, typos_fail_and_dos_options_stay) {
  // A "/" argument that no option reads as it stands, and that names nothing, is a host path
  // that is not there: no listing of the current folder, no tree, no other sort.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"/opt2"},
                                               {"/foo"},
                                               {"/tmp2"},
                                               {"/src"},
                                               {"-t", "/tmp2"},
                                               {"*.c", "/e2"},
                                               {"-x", "/foo"}}) {
    const std::string& typo = args.back();
    if (std::filesystem::exists(typo)) continue;  // not a typo on this host
    const program_result result = run(args);
    const std::string name = ::testing::PrintToString(args);
    EXPECT_EQ(result.exit_code, 2) << name;
    EXPECT_EQ(result.output, "\n") << name;
    EXPECT_EQ(result.errors, "vux: " + typo + ": no such file or folder\n") << name;
  }
  const program_result unknown = run({"--all", "-t"});
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_EQ(unknown.output, "");
  EXPECT_EQ(unknown.errors, "vux: unknown option --all (vux --help lists the options)\n");
  // The options DOS users type still work.
  if (!std::filesystem::exists("/t")) {
    // On a drive of its own, so that the 8.3 name of this folder among the other tests'
    // folders in /tmp cannot change between the two runs.
    const std::map<std::string, std::string> own_drive{{"VUX_DRIVE_C", root.path()}};
    EXPECT_EQ(run({"/t"}, "", own_drive).output, run({"-t"}, "", own_drive).output);
  }
  EXPECT_EQ(run({"/?"}).output, run({"-h"}).output);
  // After "--" every argument is a file argument, one that begins with "-" too.
  root.make_file("-dash.txt");
  EXPECT_EQ(listed({"--", "-dash.txt"}), names{"-DASH.TXT"});
  EXPECT_EQ(listed({"-s", "--", "-*"}), names{"-DASH.TXT"});
}

TEST_F(linux_folder, dos_paths_name_folders_by_the_long_names_the_user_sees) {
  root.make_file("My Documents/notes.txt");
  root.make_file("My Documents/plan.doc");
  const names both{".", "..", "NOTES.TXT", "PLAN.DOC"};
  EXPECT_EQ(listed({"My Documents\\"}), both);
  EXPECT_EQ(listed({"my documents\\*.txt"}), names{"NOTES.TXT"});
  EXPECT_EQ(listed({"MYDOCU~1\\"}), both) << "the 8.3 name as ever";
  EXPECT_EQ(listed({"..\\My Documents\\"}, "sub"), both);
}

TEST_F(linux_folder, a_folder_an_ordinary_user_may_not_read) {
  root.make_file("locked/secret.txt");
  ASSERT_EQ(chmod((root / "locked").c_str(), 0700), 0);
  // The build folder may be closed to the unprivileged user: run a copy from the open folder.
  const std::string binary = root / "vux";
  std::filesystem::copy_file(testing::vux_binary(), binary);
  const std::string dir = root.path();
  const auto answer = testing::run_unprivileged([&] {
    setenv("VUX_BINARY", binary.c_str(), 1);
    const program_result listing = run({dir + "/locked"});
    const program_result below = run({dir + "/locked/inner/"});
    const program_result tree = run({"-t", "locked"});
    return listing.exit_code == 2 && listing.output == "\nNo files found.\n" &&
           listing.errors == "vux: " + dir + "/locked: permission denied\n" &&
           below.exit_code == 2 &&
           below.errors == "vux: " + dir + "/locked/inner/: permission denied\n" &&
           tree.exit_code == 2 && tree.errors == "vux: LOCKED: permission denied\n";
  });
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(*answer);
}

TEST_F(linux_folder, n_shows_each_long_name_after_its_entry) {
  const program_result result = run({"-n", "-p"});
  EXPECT_EQ(result.exit_code, 0);
  std::vector<std::string> rows;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() >= 38 && line.find("Bytes in") == std::string::npos) rows.push_back(line);
  }
  std::sort(rows.begin(), rows.end());
  ASSERT_EQ(rows.size(), 12u);
  const auto row_of = [&rows](const std::string& short_name) {
    for (const std::string& row : rows) {
      if (name_of(row) == short_name) return row;
    }
    return std::string();
  };
  EXPECT_EQ(row_of("A~1.CON").substr(38), "  a.conf");
  EXPECT_EQ(row_of("MYFILE~1.TXT").substr(38), "  my file.txt");
  EXPECT_EQ(row_of("NEW_LI~1").substr(38), "  new?line") << "the row stays one row";
  EXPECT_EQ(row_of("NOTES.TXT").substr(38), "  Notes.txt");
  EXPECT_EQ(row_of("README").size(), 38u) << "its own 8.3 name: nothing after the entry";
  EXPECT_EQ(row_of(".").size(), 38u);
  EXPECT_NE(result.output.find("Bytes in  12 Files"), std::string::npos);
}

TEST_F(linux_folder, help_on_linux_and_the_version) {
  program_call call;
  call.args = {"--help", "-l200"};
  const program_result help = run_vux_program(call);
  std::string expected = "\n";
  for (const char* line : help_lines) expected += std::string(line) + "\n";
  for (const char* line : linux_help_lines) expected += std::string(line) + "\n";
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.output, expected);
  call.args = {"-h", "-l200"};
  std::string seed_help = "\n";
  for (const char* line : help_lines) seed_help += std::string(line) + "\n";
  EXPECT_EQ(run_vux_program(call).output, seed_help) << "-h stays as it was";
  call.args = {"--version"};
  const program_result version = run_vux_program(call);
  EXPECT_EQ(version.exit_code, 0);
  // The version, then the disk images this build reads (here with every library).
  EXPECT_EQ(version.output, std::string("vux ") + VUX_VERSION +
                                "\ndisk images: FAT12, FAT16, FAT32, MBR and GPT partitions, VDI, "
                                "VHD, VHDX, QCOW2, VMDK, gzip, xz, bzip2, zstd, ZIP, 7z, ISO 9660, "
                                "El Torito, BIN/CUE, cdrdao TOC, CloneCD, Nero NRG\n");
}

TEST_F(linux_folder, long_names_on_a_terminal) {
  SKIP_WITHOUT_TMUX();
  root.make_file("caf\xc3\xa9.txt");     // valid UTF-8
  root.make_file("caf\xe9-latin1.txt");  // not UTF-8: drawn as its code page 437 glyph
  testing::tmux_options options;
  options.working_dir = root.path();
  testing::tmux_session s(options);
  s.run("vux -n -p");
  ASSERT_TRUE(s.wait_for("Bytes in  14 Files")) << s.dump();
  EXPECT_TRUE(s.wait_for("  caf\xc3\xa9.txt")) << s.dump();
  EXPECT_TRUE(s.wait_for("  caf\xce\x98-latin1.txt")) << s.dump();  // E9h is a theta
  EXPECT_TRUE(s.wait_for("  new\xe2\x97\x99line")) << s.dump();     // the line feed's glyph
}

// `count` files whose long names tell their place in name order.
struct long_named_folder {
  explicit long_named_folder(int files) : count(files) {
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "long name %02d.txt", i);
      folder.make_file(name);
    }
  }
  temp_folder folder;
  int count;
};

// The cell a row of the one-column viewer shows: an entry by its long name, then the two
// summary cells; -1 for none.
int cell_of(const std::string& row, int count) {
  const std::size_t at = row.find("long name ");
  if (at != std::string::npos) return std::stoi(row.substr(at + 10, 2));
  if (row.find("Bytes in") != std::string::npos) return count;
  if (row.find("Disk Space") != std::string::npos) return count + 1;
  return -1;
}

bool shows_from(const std::vector<std::string>& screen, int top, int count) {
  if (screen.size() < 25) return false;
  for (int r = 0; r < 25; ++r) {
    if (cell_of(screen[static_cast<std::size_t>(r)], count) != top + r) return false;
  }
  return true;
}

TEST(linux_program, the_one_column_viewer_on_a_terminal) {
  SKIP_WITHOUT_TMUX();
  const long_named_folder folder(60);  // 62 cells: the top runs from 0 to 37
  testing::tmux_options options;
  options.working_dir = folder.folder.path();
  options.env["VUX_DRIVE_C"] = folder.folder.path();
  testing::tmux_session s(options);
  s.run("vux -n -v");
  const auto wait_for_top = [&](int top) {
    return s.wait_for_screen([&](const auto& screen) { return shows_from(screen, top, 60); },
                             "the page from cell " + std::to_string(top));
  };
  ASSERT_TRUE(wait_for_top(0));
  s.send("Down");
  EXPECT_TRUE(wait_for_top(1));
  s.send("PageDown");
  EXPECT_TRUE(wait_for_top(26));
  s.send("End");
  EXPECT_TRUE(wait_for_top(37));
  s.send("Up");
  EXPECT_TRUE(wait_for_top(36));
  s.send("Escape");
  EXPECT_TRUE(s.wait_for_prompt());
}

}  // namespace
}  // namespace vux
