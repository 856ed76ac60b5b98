#include "listing/pause_prompt.h"

#include <string>
#include <string_view>

namespace vux {
namespace {

constexpr std::string_view prompt =
    "                   ......  Press any key to continue ......          \r";

}  // namespace

bool pause_prompt(console& con) {
  con.write(prompt);
  for (;;) {
    const key pressed = con.read_key();
    if (pressed == keys::resumed && con.output_is_screen()) {
      // The shell has had the terminal: the prompt shows again, on a line of its own.
      con.start_clean_line();
      con.write(prompt);
    }
    if (terminal_event(pressed)) continue;
    if (pressed == keys::escape) return true;
    con.write(std::string(78, ' ') + "\n");
    return false;
  }
}

}  // namespace vux
