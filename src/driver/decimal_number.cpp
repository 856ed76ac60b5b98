/*
 * Parses an int in one pass over the text, gathering digits in 64 bits so that a number too large
 * is noticed before it is narrowed.
 */
#include "driver/decimal_number.h"

#include <cstdint>
#include <limits>

namespace vux {

int read_decimal(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  constexpr std::int64_t limit = std::numeric_limits<int>::max();
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > limit) value = limit + 1;  // stays put; enough to tell "too large"
  }
  // For "-2147483648" value is limit + 1, so the held end is also the exact answer.
  if (negative) return value > limit ? std::numeric_limits<int>::min() : static_cast<int>(-value);
  return value > limit ? std::numeric_limits<int>::max() : static_cast<int>(value);
}

}  // namespace vux
