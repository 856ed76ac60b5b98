/*
 * Fills in the settings for starting vux over a host folder, as a plain run or in a tmux pane, and
 * starts nothing itself.
 */
#include "support/drive_c.h"

namespace vux::testing {

program_call call_on_drive_c(const std::string& root, std::vector<std::string> args,
                             std::string keys) {
  program_call call;
  call.args = std::move(args);
  call.input = std::move(keys);
  call.env["VUX_DRIVE_C"] = root;
  call.working_dir = root;
  call.unset_env = {"VUXVIEW"};
  return call;
}

tmux_options pane_on_drive_c(const std::string& root, int rows) {
  tmux_options options;
  options.rows = rows;
  options.working_dir = root;
  options.env["VUX_DRIVE_C"] = root;
  return options;
}

}  // namespace vux::testing
