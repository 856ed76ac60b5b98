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

int cmp_position(const file_entry&, const file_entry&, bool) { return 0; }

int cmp_name(const file_entry& first, const file_entry& second, bool) {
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

// +1 for descending, -1 for ascending: the sign that the older or smaller of two entries gets.
int direction(bool descending) { return descending ? 1 : -1; }

int cmp_date(const file_entry& first, const file_entry& second, bool descending) {
  const int older_first = direction(descending);
  if (first.date < second.date) return older_first;
  if (first.date > second.date) return -older_first;
  if (first.time < second.time) return older_first;
  if (first.time > second.time) return -older_first;
  return cmp_name(first, second, descending);
}

int cmp_size(const file_entry& first, const file_entry& second, bool descending) {
  const int smaller_first = direction(descending);
  if (first.size > second.size) return -smaller_first;
  if (first.size < second.size) return smaller_first;
  return cmp_name(first, second, descending);
}

int cmp_ext(const file_entry& first, const file_entry& second, bool descending) {
  const std::string_view first_name = first.name_view();
  const std::string_view second_name = second.name_view();
  const std::size_t first_dot = first_name.find('.');
  const std::size_t second_dot = second_name.find('.');
  constexpr std::size_t none = std::string_view::npos;
  if (first_dot == none) {
    return second_dot != none ? -1 : cmp_name(first, second, descending);
  }
  if (second_dot == none) return 1;
  const int by_extension =
      compare_names(first_name.substr(first_dot + 1), second_name.substr(second_dot + 1));
  return by_extension != 0 ? by_extension : cmp_name(first, second, descending);
}

sort_comparator sort_compare_of(sort_key key) {
  switch (key) {
    case sort_key::name: return cmp_name;
    case sort_key::extension: return cmp_ext;
    case sort_key::size: return cmp_size;
    case sort_key::date: return cmp_date;
    case sort_key::position: return cmp_position;
  }
  return cmp_name;
}

}  // namespace vux
