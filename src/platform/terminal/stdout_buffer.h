#pragma once

#include <string>

namespace vux {

/// Standard output that no screen draws (a file, a pipe, a terminal that takes no
/// sequences): held back, and written to descriptor 1 in large pieces.
class stdout_buffer {
 public:
  stdout_buffer();

  /// What is held back, for the writer to append to.
  std::string& held() { return held_; }

  /// True when enough is held to be written now.
  bool full() const { return held_.size() >= limit; }

  /// Writes what is held, unless a write has failed before.
  void flush();

  /// True once a write failed for another reason than a closed reader, which ends the run
  /// through SIGPIPE instead.
  bool failed() const { return failed_; }

 private:
  static constexpr std::size_t limit = 64 * 1024;

  std::string held_;
  bool failed_ = false;
};

}  // namespace vux
