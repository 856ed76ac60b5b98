#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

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

/// What a run with its standard output apart from the terminal gave.
struct pty_pipe_result {
  std::string terminal;  // all the program wrote to the terminal: its standard error
  std::string output;    // standard output, a pipe
  int exit_code = -1;
};

/// What to type, given all the terminal has shown so far; empty types nothing.
using pty_typist = std::function<std::string(std::string_view shown)>;

/// Runs the built vux with a new pseudo-terminal as its controlling terminal, standard input
/// and standard error, and a pipe as its standard output, as in `vux | grep x`. Nobody answers
/// on the terminal; `type` is asked what to type whenever the terminal has shown more.
pty_pipe_result run_vux_with_output_piped(
    const program_call& call, int rows, int columns, const pty_typist& type,
    std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace vux::testing
