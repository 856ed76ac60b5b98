#pragma once

#include <cstddef>
#include <string_view>

namespace vux {

// DOS key codes: an extended key is 0 followed by its PC scan code.
inline constexpr int key_enter = 13;
inline constexpr int key_escape = 27;
inline constexpr int scan_home = 71;
inline constexpr int scan_up = 72;
inline constexpr int scan_page_up = 73;
inline constexpr int scan_left = 75;
inline constexpr int scan_right = 77;
inline constexpr int scan_end = 79;
inline constexpr int scan_down = 80;
inline constexpr int scan_page_down = 81;
inline constexpr int scan_insert = 82;
inline constexpr int scan_delete = 83;

struct decoded_key {
  enum class outcome {
    key,        // `code` (and `scan` when code is 0) from the first `consumed` bytes
    need_more,  // the bytes may start a longer sequence: wait for more or for the time-out
    nothing,    // drop the first `consumed` bytes (a sequence no DOS key stands for)
  };
  outcome result = outcome::need_more;
  int code = 0;
  int scan = 0;
  std::size_t consumed = 0;
};

/// Turns the first key of the terminal bytes `pending` into a DOS key. `waited_out` says that
/// no more bytes came within the wait (or input ended), so an incomplete sequence is taken as
/// it stands: a lone ESC is Esc.
decoded_key decode_key(std::string_view pending, bool waited_out);

}  // namespace vux
