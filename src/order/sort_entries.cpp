#include "order/sort_entries.h"

#include <algorithm>

#include "order/comparators.h"

namespace vux {

void sort_entries(std::vector<file_entry>& table, sort_rule rule) {
  sort_entries(table, sort_compare_of(rule.key), rule.descending);
}

void sort_entries(std::vector<file_entry>& table, sort_comparator compare, bool descending) {
  // cmp_position holds every two entries equal: a stable sort would leave them as they are.
  if (compare == nullptr || compare == cmp_position) return;
  // Every comparator but cmp_position is a total order on distinct names, so the exchange
  // sort's result is the sorted order; a stable sort also leaves cmp_position's ties alone.
  std::stable_sort(table.begin(), table.end(),
                   [compare, descending](const file_entry& a, const file_entry& b) {
                     return compare(b, a, descending) > 0;
                   });
}

}  // namespace vux
