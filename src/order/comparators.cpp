#include "order/comparators.h"

#include <cstring>

namespace vux {

int compare_names(const char* first, const char* second) {
  const auto* a = reinterpret_cast<const unsigned char*>(first);
  const auto* b = reinterpret_cast<const unsigned char*>(second);
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  if (*a < *b) return -1;
  return *a > *b ? 1 : 0;
}

int cmp_position(const file_entry&, const file_entry&, int) { return 0; }

int cmp_name(const file_entry& first, const file_entry& second, int) {
  return compare_names(first.name, second.name);
}

int cmp_date(const file_entry& first, const file_entry& second, int sort_direction) {
  if (first.date < second.date) return sort_direction;
  if (first.date > second.date) return -sort_direction;
  if (first.time < second.time) return sort_direction;
  if (first.time > second.time) return -sort_direction;
  return compare_names(first.name, second.name);
}

int cmp_size(const file_entry& first, const file_entry& second, int sort_direction) {
  if (first.size > second.size) return -sort_direction;
  if (first.size < second.size) return sort_direction;
  return compare_names(first.name, second.name);
}

int cmp_ext(const file_entry& first, const file_entry& second, int) {
  const char* first_dot = std::strchr(first.name, '.');
  const char* second_dot = std::strchr(second.name, '.');
  if (first_dot == nullptr) {
    return second_dot != nullptr ? -1 : compare_names(first.name, second.name);
  }
  if (second_dot == nullptr) return 1;
  const int by_extension = compare_names(first_dot + 1, second_dot + 1);
  return by_extension != 0 ? by_extension : compare_names(first.name, second.name);
}

}  // namespace vux
