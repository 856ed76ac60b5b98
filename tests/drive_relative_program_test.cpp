// A drive letter without a backslash after it names that drive's current directory, with or
// without a pattern: "C:*.MD" in a project folder lists the project's files, as "*.MD" does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace vux {
namespace {

using testing::program_call;
using testing::program_result;

// The output up to the free space, which may change between two runs.
std::string without_free_space(const std::string& output) {
  return output.substr(0, output.rfind("Disk Usage"));
}

TEST(drive_relative, a_drive_alone_or_with_a_pattern_is_its_current_directory) {
  testing::temp_folder root;
  root.make_file("project/README.md", "readme");
  root.make_file("project/notes.md", "notes");
  root.make_file("project/src/main.c", "int main;");
  root.make_file("other/ROOT.TXT", "on D:");
  const auto run = [&](std::vector<std::string> args) {
    program_call call;
    call.args = std::move(args);
    call.args.push_back("-l1000000");
    call.working_dir = root / "project";
    // C: of its own, so that the 8.3 names of its path cannot change between two runs as
    // other folders come and go in /tmp.
    call.env["VUX_DRIVE_C"] = root.path();
    call.env["VUX_DRIVE_D"] = root / "other";
    call.unset_env = {"VUXVIEW"};
    return run_vux_program(call);
  };
  const struct {
    std::vector<std::string> drive_relative;
    std::vector<std::string> same_as;
  } cases[] = {
      {{"C:*.MD"}, {"*.MD"}},
      {{"C:README.MD"}, {"README.MD"}},
      {{"C:SRC"}, {"SRC"}},
      {{"C:"}, {}},
      {{"c:*.md", "-p"}, {"*.md", "-p"}},
      {{"-t", "C:"}, {"-t"}},
      // Every other drive stands at its root.
      {{"D:*.TXT"}, {"D:\\*.TXT"}},
      {{"D:"}, {"D:\\"}},
  };
  for (const auto& c : cases) {
    const std::string name = ::testing::PrintToString(c.drive_relative);
    const program_result relative = run(c.drive_relative);
    const program_result expected = run(c.same_as);
    EXPECT_EQ(relative.exit_code, 0) << name << relative.errors;
    EXPECT_EQ(relative.errors, "") << name;
    EXPECT_NE(relative.output.find(c.drive_relative[0] == "-t" ? "PROJECT" : "Bytes in"),
              std::string::npos)
        << name << relative.output;
    EXPECT_EQ(without_free_space(relative.output), without_free_space(expected.output)) << name;
  }
}

}  // namespace
}  // namespace vux
