#include "listing/pause_prompt.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace vux {
namespace {

constexpr std::string_view prompt =
    "                   ......  Press any key to continue ......          \r";
constexpr std::size_t erase_width = 78;
// Shown on standard error while the prompt goes into a file or a pipe.
constexpr std::string_view notice =
    "......  Press any key to continue ......  (-l1000000 lists without pauses)";

// The prompt as a terminal of `columns` shows it without wrapping: whole where it fits, else
// its words with as much of the blanks around them as there is room for.
std::string prompt_for(int columns) {
  const std::size_t room = static_cast<std::size_t>(std::max(columns - 1, 1));
  std::string_view text = prompt.substr(0, prompt.size() - 1);
  if (text.size() > room) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t words = text.find_last_not_of(' ') + 1 - first;
    const std::size_t lead = std::min(first, room > words ? (room - words) / 2 : 0);
    text = text.substr(first - lead, std::min(room, words + lead));
  }
  return std::string(text) + '\r';
}

}  // namespace

bool pause_prompt(console& con) { return pause_prompt(con, default_prompt_columns); }

bool pause_prompt(console& con, int columns) {
  const std::string shown = prompt_for(columns);
  con.write(shown);
  con.set_wait_notice(notice);
  for (;;) {
    const key pressed = con.read_key();
    if (pressed == keys::resumed && con.output_is_screen()) {
      // The shell has had the terminal: the prompt shows again, on a line of its own.
      con.start_clean_line();
      con.write(shown);
    }
    if (terminal_event(pressed)) continue;
    con.set_wait_notice({});
    if (pressed == keys::escape) return true;
    const auto width = std::min(erase_width, static_cast<std::size_t>(std::max(columns - 1, 1)));
    con.write(std::string(width, ' ') + "\n");
    return false;
  }
}

}  // namespace vux
