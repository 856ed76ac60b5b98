#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vux::testing {

struct program_result {
  std::string output;  // standard output, unless program_call::take_output took it
  std::string errors;  // standard error
  int exit_code = -1;  // -1 when ended by a signal
  int signal = 0;
  long peak_kilobytes = 0;  // the program's peak resident memory
};

struct program_call {
  std::vector<std::string> args;           // without the program itself
  std::string input;                       // standard input; closed after it
  std::map<std::string, std::string> env;  // set over the test's own environment
  std::vector<std::string> unset_env;
  std::string working_dir;  // empty: the test's own; may be deeper than a path can name
  // When set, takes standard output piece by piece as it comes, in place of
  // program_result::output.
  std::function<void(std::string_view)> take_output;
};

/// Runs the built vux with pipes for its standard input, output and error, no terminal.
program_result run_vux_program(const program_call& call);
program_result run_vux_program(std::vector<std::string> args, std::string input = {});

/// A run of vux with `mapped` (a folder or an image) as drive `letter`, no VUXVIEW, and the
/// time zone `zone` where one is given.
program_result run_vux_on_drive(char letter, const std::string& mapped,
                                std::vector<std::string> args, const std::string& zone = {});

/// Path of the built vux.
std::string vux_binary();

}  // namespace vux::testing
