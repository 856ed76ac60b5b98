#pragma once

#include <string_view>

#include "platform/file_entry.h"

namespace vux {

/// A sort rule: greater than 0 when `first` belongs after `second`. `sort_direction` is -1
/// for ascending, +1 for descending; only the size and date rules read it.
using sort_comparator = int (*)(const file_entry& first, const file_entry& second,
                                int sort_direction);

/// Names byte by byte as unsigned values: -1, 0 or +1; a prefix is the smaller.
int compare_names(std::string_view first, std::string_view second);

int cmp_position(const file_entry& first, const file_entry& second, int sort_direction);
int cmp_name(const file_entry& first, const file_entry& second, int sort_direction);
int cmp_date(const file_entry& first, const file_entry& second, int sort_direction);
int cmp_size(const file_entry& first, const file_entry& second, int sort_direction);
int cmp_ext(const file_entry& first, const file_entry& second, int sort_direction);

}  // namespace vux
