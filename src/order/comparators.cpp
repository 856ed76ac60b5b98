/*
 * Holds the general name comparison and the table from sort key to comparison rule.
 */
#include "order/comparators.h"

#include <algorithm>

namespace vux {

int compare_names(std::string_view first, std::string_view second) {
  // Given both ends, mismatch stops at the shorter name's end, so neither is read past.
  const auto [a, b] = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
  // A name that ends first is smaller: its terminator is 0.
  const int first_byte = a == first.end() ? 0 : static_cast<unsigned char>(*a);
  const int second_byte = b == second.end() ? 0 : static_cast<unsigned char>(*b);
  if (first_byte < second_byte) return -1;
  return first_byte > second_byte ? 1 : 0;
}

sort_comparator sort_compare_of(sort_key key) {
  switch (key) {
    case sort_key::name: return cmp_name;
    case sort_key::extension: return cmp_ext;
    case sort_key::size: return cmp_size;
    case sort_key::date: return cmp_date;
    case sort_key::position: return cmp_position;
  }
  // A value outside the enumerators falls back to name order, so the result is never null.
  return cmp_name;
}

}  // namespace vux
