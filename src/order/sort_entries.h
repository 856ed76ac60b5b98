#pragma once

#include <vector>

#include "order/comparators.h"
#include "platform/file_entry.h"

namespace vux {

/// Sorts `table` in place so that no entry belongs after a later one by `compare`: the order
/// an exchange sort with `compare` gives on entries of distinct names, in O(n log n). Entries
/// that compare equal (all of them under `cmp_position`, or no comparator) keep their order.
void sort_entries(std::vector<file_entry>& table, sort_comparator compare, int sort_direction);

}  // namespace vux
