// A folder that may be read but not searched: its names can be listed, their status cannot
// be read. Every entry is still listed, and the run says how many are short of their details
// and why, and ends with 2, rather than show sizes of 0 as if all were well.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "support/output_lines.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace vux {
namespace {

using testing::program_call;
using testing::program_result;

TEST(unread_status, entries_whose_status_cannot_be_read_are_listed_and_counted) {
  testing::temp_folder root;
  for (const char* name : {"shut/a.txt", "shut/b.txt", "shut/c.md", "shut/sub/x.c"}) {
    root.make_file(name, "some bytes");
  }
  ASSERT_EQ(chmod(root.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod((root / "shut").c_str(), 0644), 0);  // readable, not searchable
  // The build folder may be closed to the unprivileged user: run a copy from the open folder.
  const std::string binary = root / "vux";
  std::filesystem::copy_file(testing::vux_binary(), binary);
  const std::string reason = ": permission denied\n";
  const struct {
    std::vector<std::string> args;
    std::optional<std::size_t> rows;  // of entries, the blank line and the totals line left out;
                                      // nothing for a form whose rows are not counted here
    std::string errors;
  } cases[] = {
      // "." is read through the folder's own descriptor; "..", through the folder, is not.
      {{"shut/"}, 3, "vux: shut/: the details of 5 entries could not be read" + reason},
      {{"shut/*.txt"}, 1, "vux: shut/*.txt: the details of 2 entries could not be read" + reason},
      {{"shut/c.md"}, 1, "vux: shut/c.md: the details of 1 entry could not be read" + reason},
      {{"-aD", "SHUT\\"}, 2, "vux: SHUT: the details of 2 entries could not be read" + reason},
      {{"SHUT\\", "-x", "*.TXT"},
       2,
       "vux: SHUT: the details of 3 entries could not be read" + reason},
      // The forms across folders and the wide one count them too.
      {{"-r", "shut/"},
       std::nullopt,
       "vux: C:\\SHUT\\SUB: permission denied\n"
       "vux: shut/: the details of 5 entries could not be read" +
           reason},
      {{"-w", "shut/"},
       std::nullopt,
       "vux: shut/: the details of 5 entries could not be read" + reason},
      // Nothing listed, nothing short.
      {{"SHUT\\*.H"}, 0, ""},
  };
  const auto answer = testing::run_unprivileged([&] {
    setenv("VUX_BINARY", binary.c_str(), 1);
    bool all_right = true;
    for (const auto& c : cases) {
      program_call call;
      call.args = c.args;
      call.args.push_back("-l1000000");
      call.working_dir = root.path();
      call.env["VUX_DRIVE_C"] = root.path();
      call.unset_env = {"VUXVIEW"};
      const program_result result = run_vux_program(call);
      const std::vector<std::string> lines = testing::output_lines(result.output);
      const bool right = c.rows == 0 ? result.exit_code == 0 && result.errors.empty() &&
                                           result.output == "\nNo files found.\n"
                                     : result.exit_code == 2 && result.errors == c.errors &&
                                           (!c.rows || lines.size() == *c.rows + 2) &&
                                           lines.back().find(" Bytes in ") != std::string::npos;
      if (!right) {
        std::cerr << ::testing::PrintToString(c.args) << ": status " << result.exit_code
                  << ", errors " << result.errors << result.output << "\n";
      }
      all_right = all_right && right;
    }
    return all_right;
  });
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(*answer);
}

}  // namespace
}  // namespace vux
