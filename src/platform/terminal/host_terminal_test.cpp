#include "platform/terminal/host_terminal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/terminal/terminal_codes.h"
#include "support/terminal_child.h"

namespace vux {
namespace {

using namespace std::chrono_literals;
using testing::child_streams;
using testing::in_a_terminal;
using testing::read_for;
using testing::say;

// An answer ends the wait at once, so a terminal that answers may be given long enough for
// any slow start.
constexpr std::chrono::milliseconds patient = 10s;

// In the child: a keyboard and its terminal, opened, for `use` to report on.
std::function<void(int)> with_terminal(
    const std::function<std::string(host_keyboard&, host_terminal&, std::string opened)>& use,
    std::chrono::milliseconds cursor_report_wait = patient) {
  return [use, cursor_report_wait](int report) {
    host_keyboard keyboard;
    host_terminal terminal(keyboard, cursor_report_wait);
    const auto size = terminal.open();
    const std::string opened =
        size ? std::to_string(size->rows) + "x" + std::to_string(size->columns) : "none";
    say(report, use(keyboard, terminal, opened));
  };
}

std::string where(const std::optional<cursor_position>& at) {
  return at ? " at " + std::to_string(at->row) + "," + std::to_string(at->column)
            : std::string(" unanswered");
}

TEST(host_terminal, asks_the_terminal_and_hands_typed_keys_to_the_keyboard) {
  std::string asked;
  const std::string reported = in_a_terminal(
      child_streams::on_terminal,
      with_terminal([](host_keyboard& keyboard, host_terminal& terminal, std::string opened) {
        std::string text = opened + where(terminal.ask_cursor()) + " keys";
        for (int i = 0; i < 2; ++i) text += " " + std::to_string(keyboard.read_key().code);
        return text;
      }),
      [&](int master) {
        asked = read_for(master, patient, cursor_report_request.size());
        say(master, "a\x1b[5;7Rb");
      });
  EXPECT_EQ(asked, cursor_report_request);
  EXPECT_EQ(reported, "30x90 at 4,6 keys 97 98");
}

TEST(host_terminal, a_terminal_that_does_not_answer_is_given_up_on_and_its_late_answer_dropped) {
  constexpr std::chrono::milliseconds wait = 250ms;
  // The child tells the terminal when it has given up, and only then does the terminal answer:
  // however slowly either side starts, the answer comes late.
  const std::string given_up = "given up";
  std::string asked;
  const std::string reported = in_a_terminal(
      child_streams::on_terminal,
      with_terminal(
          [&](host_keyboard& keyboard, host_terminal& terminal, std::string opened) {
            const auto started = std::chrono::steady_clock::now();
            std::string text = opened + where(terminal.ask_cursor());
            // Given up well within a second; the slow terminal below shows the wait is kept.
            if (std::chrono::steady_clock::now() - started > 1s) text += " after too long a wait";
            terminal.send(given_up);
            return text + " key " + std::to_string(keyboard.read_key().code);
          },
          wait),
      [&](int master) {
        asked = read_for(master, patient, cursor_report_request.size() + given_up.size());
        say(master, "\x1b[5;7Rz");
      });
  EXPECT_EQ(asked, std::string(cursor_report_request) + given_up);
  EXPECT_EQ(reported, "30x90 unanswered key 122");
}

TEST(host_terminal, a_slow_terminal_is_waited_for_as_long_as_the_wait_given) {
  // The terminal answers only after twice the default wait, which the wait given outlasts.
  const std::string reported =
      in_a_terminal(child_streams::on_terminal,
                    with_terminal([](host_keyboard&, host_terminal& terminal, std::string opened) {
                      return opened + where(terminal.ask_cursor());
                    }),
                    [](int master) {
                      read_for(master, patient, cursor_report_request.size());
                      std::this_thread::sleep_for(2 * host_terminal::default_cursor_report_wait);
                      say(master, "\x1b[5;7R");
                    });
  EXPECT_EQ(reported, "30x90 at 4,6");
}

TEST(host_terminal, with_standard_output_redirected_the_screen_is_the_controlling_terminal) {
  std::string asked;
  const std::string reported =
      in_a_terminal(child_streams::redirected,
                    with_terminal([](host_keyboard&, host_terminal& terminal, std::string opened) {
                      return opened + where(terminal.ask_cursor());
                    }),
                    [&](int master) {
                      asked = read_for(master, patient, cursor_report_request.size());
                      say(master, "\x1b[2;3R");
                    });
  EXPECT_EQ(asked, cursor_report_request);
  EXPECT_EQ(reported, "30x90 at 1,2");
}

}  // namespace
}  // namespace vux
