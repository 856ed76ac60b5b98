/*
 * Splits captured output into lines, keeping empty ones: "a\n\nb" gives "a", "" and "b", while
 * "a\n" gives just "a".
 */
#include "support/output_lines.h"

namespace vux::testing {

std::vector<std::string> output_lines(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < output.size()) {
    const std::size_t end = output.find('\n', at);
    // Without a further line feed the count is huge, and substr() cuts it to what is left.
    lines.push_back(output.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

}  // namespace vux::testing
