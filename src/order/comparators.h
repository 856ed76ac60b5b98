#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/file_entry.h"

namespace vux {

/// What a listing is sorted by: the name, the extension, the size, the date and time, or
/// nothing (the directory's own order).
enum class sort_key { name, extension, size, date, position };

/// A sort order: the key, and for the size and the date, whether the largest or newest come
/// first. The other keys always sort ascending.
struct sort_rule {
  sort_key key = sort_key::name;
  bool descending = false;
  friend bool operator==(const sort_rule&, const sort_rule&) = default;
};

/// A comparison rule: greater than 0 when `first` belongs after `second`. Only the size and
/// date rules read `descending`.
using sort_comparator = int (*)(const file_entry& first, const file_entry& second, bool descending);

/// Names byte by byte as unsigned values: -1, 0 or +1; a prefix is the smaller.
int compare_names(std::string_view first, std::string_view second);

/// The comparison rule of `key`.
sort_comparator sort_compare_of(sort_key key);

// The five rules are defined here, so that the sort can have them inlined: comparing is most
// of what a sort does.

inline int cmp_position(const file_entry&, const file_entry&, bool) { return 0; }

inline int cmp_name(const file_entry& first, const file_entry& second, bool) {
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

inline int cmp_date(const file_entry& first, const file_entry& second, bool descending) {
  const int older_first = descending ? 1 : -1;  // the sign the older of two entries gets
  if (first.date < second.date) return older_first;
  if (first.date > second.date) return -older_first;
  if (first.time < second.time) return older_first;
  if (first.time > second.time) return -older_first;
  return cmp_name(first, second, descending);
}

inline int cmp_size(const file_entry& first, const file_entry& second, bool descending) {
  const int smaller_first = descending ? 1 : -1;  // the sign the smaller of two entries gets
  if (first.size > second.size) return -smaller_first;
  if (first.size < second.size) return smaller_first;
  return cmp_name(first, second, descending);
}

inline int cmp_ext(const file_entry& first, const file_entry& second, bool descending) {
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

}  // namespace vux
