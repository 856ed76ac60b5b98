#pragma once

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

int cmp_position(const file_entry& first, const file_entry& second, bool descending);
int cmp_name(const file_entry& first, const file_entry& second, bool descending);
int cmp_date(const file_entry& first, const file_entry& second, bool descending);
int cmp_size(const file_entry& first, const file_entry& second, bool descending);
int cmp_ext(const file_entry& first, const file_entry& second, bool descending);

/// The comparison rule of `key`.
sort_comparator sort_compare_of(sort_key key);

}  // namespace vux
