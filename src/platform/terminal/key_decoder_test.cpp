/*
 * Checks decode_key on fixed byte strings, so no terminal or clock is needed: the time-out is only
 * the `waited_out` argument. A table covers key sequences, lone and cut-off escapes, unknown
 * sequences and single bytes, and a loop decodes each row by itself. The number of bytes consumed
 * is pinned along with the key, since the next key starts right after them. A second test covers a
 * sequence that never ends.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace vux {
namespace {

using outcome = decoded_key::outcome;

// One call and its expected result; `pressed` has a meaning only when `result` is key, so the
// other rows leave it as {}.
struct key_case {
  const char* name;
  // A std::string rather than a pointer, because the NUL row needs a length of 1: taken as a C
  // string, it would end at once and decode as empty input.
  std::string bytes;
  bool waited_out;
  outcome result;
  key pressed;
  std::size_t consumed;
};

TEST(key_decoder, turns_terminal_bytes_into_dos_keys) {
  // The final letter alone names an arrow, so the 1;5 of "\x1b[1;5A" adds to the 6 bytes consumed
  // without changing the key. In "\x1b[99~x" the number 99 has no key, so 5 bytes are dropped and
  // the x is left.
  const key_case cases[] = {
      {"up, CSI", "\x1b[A", false, outcome::key, keys::up, 3},
      {"down, CSI", "\x1b[B", false, outcome::key, keys::down, 3},
      {"right, CSI", "\x1b[C", false, outcome::key, keys::right, 3},
      {"left, CSI", "\x1b[D", false, outcome::key, keys::left, 3},
      {"up, SS3", "\x1bOA", false, outcome::key, keys::up, 3},
      {"down, SS3", "\x1bOB", false, outcome::key, keys::down, 3},
      {"home, CSI H", "\x1b[H", false, outcome::key, keys::home, 3},
      {"end, CSI F", "\x1b[F", false, outcome::key, keys::end, 3},
      {"home, SS3 H", "\x1bOH", false, outcome::key, keys::home, 3},
      {"end, SS3 F", "\x1bOF", false, outcome::key, keys::end, 3},
      {"home, 1~", "\x1b[1~", false, outcome::key, keys::home, 4},
      {"home, 7~", "\x1b[7~", false, outcome::key, keys::home, 4},
      {"end, 4~", "\x1b[4~", false, outcome::key, keys::end, 4},
      {"end, 8~", "\x1b[8~", false, outcome::key, keys::end, 4},
      {"page up", "\x1b[5~", false, outcome::key, keys::page_up, 4},
      {"page down", "\x1b[6~", false, outcome::key, keys::page_down, 4},
      {"insert", "\x1b[2~", false, outcome::key, keys::insert, 4},
      {"delete", "\x1b[3~", false, outcome::key, keys::delete_key, 4},
      {"F1, SS3", "\x1bOP", false, outcome::key, keys::f1, 3},
      {"F5", "\x1b[15~", false, outcome::key, keys::f5, 5},
      {"F12", "\x1b[24~", false, outcome::key, keys::f12, 5},
      {"F2, Linux console", "\x1b[[B", false, outcome::key, keys::f2, 4},
      {"ctrl-up keeps the key", "\x1b[1;5A", false, outcome::key, keys::up, 6},
      {"only the first key is taken", "\x1b[A\x1b[B", false, outcome::key, keys::up, 3},
      {"lone ESC waits", "\x1b", false, outcome::need_more, {}, 0},
      {"lone ESC after the wait", "\x1b", true, outcome::key, keys::escape, 1},
      {"ESC ESC is Esc then more", "\x1b\x1b", false, outcome::key, keys::escape, 1},
      {"ESC then a letter", "\x1bx", false, outcome::key, keys::escape, 1},
      {"half a sequence waits", "\x1b[", false, outcome::need_more, {}, 0},
      {"half a number waits", "\x1b[5", false, outcome::need_more, {}, 0},
      {"half a sequence after the wait is Esc", "\x1b[", true, outcome::key, keys::escape, 1},
      {"unknown sequence is dropped whole", "\x1b[99~x", false, outcome::nothing, {}, 5},
      {"unknown final is dropped", "\x1b[1;2y", false, outcome::nothing, {}, 6},
      {"keypad Enter", "\x1bOM", false, outcome::key, keys::enter, 3},
      {"Enter as CR", "\r", false, outcome::key, keys::enter, 1},
      {"Enter as LF", "\n", false, outcome::key, keys::enter, 1},
      {"a letter", "q", false, outcome::key, character_key('q'), 1},
      {"a byte above 127", "\xe9", false, outcome::key, character_key(0xe9), 1},
      {"NUL is Ctrl-@", std::string(1, '\0'), false, outcome::key, keys::ctrl_at, 1},
      {"nothing yet", "", false, outcome::need_more, {}, 0},
      {"end of input", "", true, outcome::nothing, {}, 0},
  };
  for (const auto& c : cases) {
    const decoded_key key = decode_key(c.bytes, c.waited_out);
    EXPECT_EQ(key.result, c.result) << c.name;
    EXPECT_EQ(key.consumed, c.consumed) << c.name;
    if (c.result == outcome::key) {
      EXPECT_EQ(key.pressed, c.pressed) << c.name;
    }
  }
}

TEST(key_decoder, an_endless_sequence_is_given_up) {
  // 42 bytes with no final byte, past the decoder's limit of 32, so they are dropped although
  // `waited_out` is false. Forty digits would also overflow an int if the decoder did not stop
  // adding once its number reaches 1000: here it stays at 1111.
  const std::string endless = "\x1b[" + std::string(40, '1');
  const decoded_key key = decode_key(endless, false);
  EXPECT_EQ(key.result, outcome::nothing);
  EXPECT_EQ(key.consumed, endless.size());
}

}  // namespace
}  // namespace vux
