#include "driver/run_driver.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace vux {
namespace {

struct driven {
  testing::fake_platform fake;
  run r{fake.services};
  int exit_code = -1;

  explicit driven(std::vector<std::string> args, bool screen = false) {
    fake.con.screen = screen;
    args.insert(args.begin(), "vux");
    exit_code = run_vux(r, args);
  }
};

TEST(run_driver, page_lines_start_from_the_screen_with_a_floor_of_25) {
  driven redirected({});
  EXPECT_EQ(redirected.r.settings.page_lines, 25);
  EXPECT_EQ(redirected.r.scr.screen_rows, 1);
  EXPECT_EQ(redirected.fake.con.output.substr(0, 1), "\n");
  EXPECT_EQ(driven({"-l12"}).r.settings.page_lines, 12);
}

TEST(run_driver, defaults) {
  driven d({});
  EXPECT_EQ(d.exit_code, 0);
  EXPECT_EQ(d.r.settings.sort_compare, cmp_name);
  EXPECT_EQ(d.r.settings.search_specs.at(0), "*");
  EXPECT_EQ(d.r.settings.spec_count, 1);
  EXPECT_FALSE(d.r.settings.view_mode);
}

TEST(run_driver, vuxview_sets_the_view_mode_that_v_inverts) {
  struct view_case {
    const char* value;  // null: unset
    std::vector<std::string> args;
    bool view;
  };
  const view_case cases[] = {
      {nullptr, {}, false}, {"1", {}, true},    {"1", {"-v"}, false}, {"0", {}, false},
      {"word", {}, false},  {" \t7", {}, true}, {"-1", {}, true},     {"65536", {}, true},
      {"0", {"-v"}, true},  {"", {}, false},
  };
  for (const auto& c : cases) {
    testing::fake_platform fake;
    if (c.value) fake.con.env["VUXVIEW"] = c.value;
    fake.con.env["vuxview"] = "1";  // the name is exact
    run r(fake.services);
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "vux");
    run_vux(r, args);
    EXPECT_EQ(r.settings.view_mode, c.view) << (c.value ? c.value : "(unset)");
  }
}

TEST(run_driver, view_mode_probes_the_screen_before_the_listing) {
  EXPECT_EQ(driven({"-v"}).fake.con.output, "\n+No files found.\n");
  EXPECT_EQ(driven({}).fake.con.output, "\nNo files found.\n");
}

TEST(run_driver, help_reads_no_directory_and_pages_by_l) {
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

}  // namespace
}  // namespace vux
