// The bash completion in a real interactive bash: readline cuts the word at ':' and hands over
// the text after an open quote, and the replies must land on the command line as typed.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"
#include "support/tmux_session.h"

namespace vux {
namespace {

using testing::temp_folder;
using testing::tmux_options;
using testing::tmux_session;

const std::string completion_file = std::string(VUX_SOURCE_DIR) + "/dist/vux.bash-completion";

TEST(completion_program, bash_completes_options_drives_and_quoted_paths) {
  SKIP_WITHOUT_TMUX();
  temp_folder drive;
  drive.make_folder("DOS");
  drive.make_folder("my dir");
  tmux_options options;
  options.env = {{"VUX_DRIVE_A", drive.path()}};
  tmux_session s(options);
  // What is typed waits in the terminal until bash reads it.
  s.run("exec bash --norc --noprofile");
  s.run("source '" + completion_file + "'");

  // Types `typed`, presses Tab `tabs` times and waits for `shown`.
  const auto complete = [&](const std::string& typed, int tabs, const std::string& shown) {
    s.type(typed);
    for (int i = 0; i < tabs; ++i) s.send("Tab");
    EXPECT_TRUE(s.wait_for(shown)) << typed;
  };
  complete("vux -a", 2, "-aA  -aD  -aH  -aN  -aR  -aS  -aV");
  s.send("C-u");
  // The drive, then a folder on it, escaped where nothing quotes them.
  complete("vux A:", 1, "$ vux A:\\\\");
  complete("D", 1, "$ vux A:\\\\DOS\\\\");
  s.send("C-u");
  // Inside quotes a backslash stays as it is.
  complete("vux 'A:\\my", 1, "$ vux 'A:\\my dir\\");
}

}  // namespace
}  // namespace vux
