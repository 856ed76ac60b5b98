#pragma once

#include <cstddef>
#include <string_view>

#include "platform/key.h"

namespace vux {

struct decoded_key {
  enum class outcome {
    key,        // `pressed`, from the first `consumed` bytes
    need_more,  // the bytes may start a longer sequence: wait for more or for the time-out
    nothing,    // drop the first `consumed` bytes (a sequence no DOS key stands for)
  };
  outcome result = outcome::need_more;
  key pressed;
  std::size_t consumed = 0;
};

/// Turns the first key of the terminal bytes `pending` into a key. `waited_out` says that
/// no more bytes came within the wait (or input ended), so an incomplete sequence is taken as
/// it stands: a lone ESC is Esc.
decoded_key decode_key(std::string_view pending, bool waited_out);

}  // namespace vux
