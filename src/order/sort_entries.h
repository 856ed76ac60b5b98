#pragma once

#include "order/comparators.h"
#include "scan/entry_table.h"

namespace vux {

/// Sorts `table` in place so that no entry belongs after a later one by `rule`: the order an
/// exchange sort with its comparison rule gives on entries of distinct names, in O(n log n).
/// Entries that compare equal (all of them by position) keep the scan's order. Each entry's
/// long name goes with it.
void sort_entries(entry_table& table, sort_rule rule);

/// The same with the comparison rule `compare`; none leaves the order as it is.
void sort_entries(entry_table& table, sort_comparator compare, bool descending);

}  // namespace vux
