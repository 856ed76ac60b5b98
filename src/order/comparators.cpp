#include "order/comparators.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vux {

int compare_names(std::string_view first, std::string_view second) {
  const auto [a, b] = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
  // A name that ends first is smaller: its terminator is 0.
  const int first_byte = a == first.end() ? 0 : static_cast<unsigned char>(*a);
  const int second_byte = b == second.end() ? 0 : static_cast<unsigned char>(*b);
  if (first_byte < second_byte) return -1;
  return first_byte > second_byte ? 1 : 0;
}

int cmp_position(const file_entry&, const file_entry&, int) { return 0; }

int cmp_name(const file_entry& first, const file_entry& second, int) {
  // The hot path of the default sort. Names are zero to the end of their field, so the
  // whole fields compare as the names do: bytes 0-7, then 5-12, each read as one big-endian
  // number (the three bytes the two reads share are equal by the time the second is made).
  static_assert(sizeof first.name == 13);
  for (const std::size_t from : {std::size_t{0}, std::size_t{5}}) {
    std::uint64_t a, b;
    std::memcpy(&a, first.name + from, 8);
    std::memcpy(&b, second.name + from, 8);
    a = __builtin_bswap64(a);
    b = __builtin_bswap64(b);
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

int cmp_date(const file_entry& first, const file_entry& second, int sort_direction) {
  if (first.date < second.date) return sort_direction;
  if (first.date > second.date) return -sort_direction;
  if (first.time < second.time) return sort_direction;
  if (first.time > second.time) return -sort_direction;
  return cmp_name(first, second, sort_direction);
}

int cmp_size(const file_entry& first, const file_entry& second, int sort_direction) {
  if (first.size > second.size) return -sort_direction;
  if (first.size < second.size) return sort_direction;
  return cmp_name(first, second, sort_direction);
}

int cmp_ext(const file_entry& first, const file_entry& second, int sort_direction) {
  const std::string_view first_name = first.name_view();
  const std::string_view second_name = second.name_view();
  const std::size_t first_dot = first_name.find('.');
  const std::size_t second_dot = second_name.find('.');
  constexpr std::size_t none = std::string_view::npos;
  if (first_dot == none) {
    return second_dot != none ? -1 : cmp_name(first, second, sort_direction);
  }
  if (second_dot == none) return 1;
  const int by_extension =
      compare_names(first_name.substr(first_dot + 1), second_name.substr(second_dot + 1));
  return by_extension != 0 ? by_extension : cmp_name(first, second, sort_direction);
}

}  // namespace vux
