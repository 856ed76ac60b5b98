#include "order/sort_entries.h"

#include <algorithm>

namespace vux {

void sort_entries(std::vector<file_entry>& table, sort_comparator compare, int sort_direction) {
  if (compare == nullptr) return;
  // Every comparator but cmp_position is a total order on distinct names, so the exchange
  // sort's result is the sorted order; a stable sort also leaves cmp_position's ties alone.
  std::stable_sort(table.begin(), table.end(),
                   [compare, sort_direction](const file_entry& a, const file_entry& b) {
                     return compare(b, a, sort_direction) > 0;
                   });
}

}  // namespace vux
