/*
 * Checks runs from the command line to the console text: page length, defaults, view mode, help,
 * version and an unknown option. Settings alone are checked through settings_of, with a map as the
 * environment. Whole runs go through driven, whose constructor carries run_vux to its end over a
 * fake platform, so a test only reads the exit code, the console's text and the count of file
 * calls afterwards. No fake is shared between tests.
 */
#include "driver/run_driver.h"

#include <gtest/gtest.h>

#include "driver/version.h"
#include "support/fake_platform.h"

namespace vux {
namespace {

// Puts a program name in front, because args[0] is never read as an option: {"-v"} becomes {"vux",
// "-v"}.
std::vector<std::string> command_line(std::vector<std::string> args) {
  args.insert(args.begin(), "vux");
  return args;
}

run_settings settings_of(std::vector<std::string> args,
                         const std::map<std::string, std::string>& env = {}) {
  // No host path test is passed, so an argument that begins with "/" is not a host path in these
  // settings.
  return settings_from(command_line(std::move(args)),
                       [&env](const char* name) -> std::optional<std::string> {
                         const auto found = env.find(name);
                         if (found == env.end()) return std::nullopt;
                         return found->second;
                       });
}

struct driven {
  testing::fake_platform fake;
  int exit_code = -1;

  explicit driven(std::vector<std::string> args, bool screen = false) {
    // Must come before run_vux, since the whole run happens in this constructor.
    fake.con.screen = screen;
    exit_code = run_vux(fake.services, command_line(std::move(args)));
  }
};

TEST(run_driver, page_lines_are_the_terminals_rows_or_25_when_redirected) {
  struct page_case {
    std::vector<std::string> args;
    int rows;
    bool on_screen;
    int page_lines;
  };
  // The floor of 10 shows in 5 rows giving 10. The -l number wins over both the screen and the 25
  // of redirected output, so 12 stays 12 with 43, 5 or 1 rows.
  const page_case cases[] = {
      {{}, 20, true, 20},      {{}, 43, true, 43},       {{}, 5, true, 10},
      {{}, 1, false, 25},      {{"-l12"}, 43, true, 12}, {{"-l12"}, 1, false, 12},
      {{"-l12"}, 5, true, 12},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(page_lines_for(settings_of(c.args), c.rows, c.on_screen), c.page_lines)
        << c.args.size() << " args, " << c.rows << " rows" << (c.on_screen ? " on screen" : "");
  }
  // Redirected output counts one row, with its one newline.
  driven redirected({});
  EXPECT_EQ(redirected.fake.con.output.substr(0, 1), "\n");
}

TEST(run_driver, defaults) {
  driven d({});
  EXPECT_EQ(d.exit_code, 0);
  const run_settings settings = settings_of({});
  EXPECT_EQ(settings.sort, (sort_rule{sort_key::name, false}));
  // The same empty list of specifications reads as "*" for a listing and as an empty string for a
  // tree.
  EXPECT_EQ(first_file_spec(settings), "*");
  EXPECT_EQ(tree_root(settings), "");
  EXPECT_FALSE(settings.page_lines);
  EXPECT_FALSE(settings.view_mode);
}

TEST(run_driver, vuxview_sets_the_view_mode_that_v_inverts) {
  struct view_case {
    const char* value;  // null: unset
    std::vector<std::string> args;
    bool view;
  };
  // A nonzero number turns the mode on, and text without a number counts as 0. 65536 would read as
  // 0 if it were cut to 16 bits. With -v the result flips: "1" gives false and "0" gives true.
  const view_case cases[] = {
      {nullptr, {}, false}, {"1", {}, true},    {"1", {"-v"}, false}, {"0", {}, false},
      {"word", {}, false},  {" \t7", {}, true}, {"-1", {}, true},     {"65536", {}, true},
      {"0", {"-v"}, true},  {"", {}, false},
  };
  for (const auto& c : cases) {
    std::map<std::string, std::string> env{{"vuxview", "1"}};  // the name is exact
    if (c.value) env["VUXVIEW"] = c.value;
    EXPECT_EQ(settings_of(c.args, env).view_mode, c.view) << (c.value ? c.value : "(unset)");
  }
  // The driver reads it from the console's environment.
  testing::fake_platform fake;
  fake.con.env["VUXVIEW"] = "1";
  run_vux(fake.services, command_line({}));
  EXPECT_EQ(fake.con.output, "\n+No files found.\n");
}

TEST(run_driver, view_mode_probes_the_screen_before_the_listing) {
  // The "+" is the one difference between the two outputs, and it comes before the message.
  EXPECT_EQ(driven({"-v"}).fake.con.output, "\n+No files found.\n");
  EXPECT_EQ(driven({}).fake.con.output, "\nNo files found.\n");
}

TEST(run_driver, help_reads_no_directory_and_pages_by_l) {
  // Help wins over both the tree of -t and the file argument x, hence no file calls.
  driven d({"-h", "-l5", "x", "-t"});
  EXPECT_EQ(d.exit_code, 0);
  EXPECT_EQ(d.fake.files.calls, 0);
  const std::string& out = d.fake.con.output;
  // 9 help lines, then the prompt, seven times over.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\r'), 7);
  const std::size_t first_prompt = out.find('\r');
  EXPECT_EQ(std::count(out.begin(), out.begin() + static_cast<long>(first_prompt), '\n'),
            1 + 9);  // the row count's newline, then nine lines
}

TEST(run_driver, version_reads_nothing_and_writes_the_version_text) {
  driven d({"-h", "--version", "x", "-t"});
  EXPECT_EQ(d.exit_code, 0);
  // The run's text can equal this only while the fake offers no optional formats, since each
  // format adds to the text.
  const std::string version = version_text({});
  EXPECT_TRUE(version.starts_with(std::string("vux ") + VUX_VERSION +
                                  "\ndisk images: FAT12, FAT16, FAT32, "))
      << version;
  EXPECT_EQ(d.fake.con.output, version) << "no row count, no help";
  EXPECT_EQ(d.fake.files.calls, 0);
}

TEST(run_driver, an_unknown_long_option_ends_the_run_before_anything_else) {
  // The unknown option wins even over the --help that stands before it.
  driven d({"--help", "--all", "-t"});
  EXPECT_EQ(d.exit_code, 2);
  EXPECT_EQ(d.fake.con.errors, "vux: unknown option --all (vux --help lists the options)\n");
  EXPECT_EQ(d.fake.con.output, "") << "no row count, no help";
  EXPECT_EQ(d.fake.files.calls, 0);
}

}  // namespace
}  // namespace vux
