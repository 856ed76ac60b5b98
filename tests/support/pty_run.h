#pragma once

#include <chrono>

#include "support/run_program.h"

namespace vux::testing {

struct pty_result {
  std::string output;  // all the program wrote to the terminal
  int exit_code = -1;  // -1 when ended by a signal, or killed after the time-out
  long peak_kilobytes = 0;
  std::chrono::milliseconds elapsed{0};
};

/// Runs the built vux with a new pseudo-terminal of `rows` x `columns` as its controlling
/// terminal and its standard input and output, with standard error on /dev/null, or on the
/// terminal too with `errors_on_terminal`. Nobody answers on the terminal; `call.input` is
/// typed once the program runs. A run that takes longer than `timeout` is killed.
pty_result run_vux_in_pty(const program_call& call, int rows, int columns,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10),
                          bool errors_on_terminal = false);

}  // namespace vux::testing
