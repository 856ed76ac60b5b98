#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace vux::testing {

/// Where the child of in_a_terminal() has its standard input and output.
enum class child_streams {
  on_terminal,   // both on the new terminal
  output_piped,  // input on the terminal, output into the report pipe
  redirected,    // input from a pipe that stays empty, output into the report pipe
};

/// Runs `child` in a process whose controlling terminal is a new pseudo-terminal of 30 rows
/// and 90 columns, with its standard streams as `streams` says, and plays the terminal with
/// `terminal` (given the master side). Returns what the child wrote to the report descriptor
/// it is given.
std::string in_a_terminal(child_streams streams, const std::function<void(int report)>& child,
                          const std::function<void(int master)>& terminal);

/// Reads what `fd` has within `wait`, or until `enough` bytes came.
std::string read_for(int fd, std::chrono::milliseconds wait, std::size_t enough = SIZE_MAX);

/// Writes `text` to `fd`.
void say(int fd, const std::string& text);

}  // namespace vux::testing
