#pragma once

#include <string>
#include <vector>

#include "order/comparators.h"
#include "platform/file_entry.h"

namespace vux {

/// Sorts `table` in place so that no entry belongs after a later one by `rule`: the order an
/// exchange sort with its comparison rule gives on entries of distinct names, in O(n log n).
/// Entries that compare equal (all of them by position) keep their order.
void sort_entries(std::vector<file_entry>& table, sort_rule rule);

/// The same, and `long_names` along with the entries. REQUIRES: one long name per entry.
void sort_entries(std::vector<file_entry>& table, std::vector<std::string>& long_names,
                  sort_rule rule);

/// The same with the comparison rule `compare`; none leaves the order as it is.
void sort_entries(std::vector<file_entry>& table, sort_comparator compare, bool descending);

}  // namespace vux
