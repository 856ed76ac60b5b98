#include "order/sort_entries.h"

#include <algorithm>

namespace vux {

void sort_entries(entry_table& table, sort_rule rule) {
  sort_entries(table, sort_compare_of(rule.key), rule.descending);
}

void sort_entries(entry_table& table, sort_comparator compare, bool descending) {
  // cmp_position holds every two entries equal: a stable sort would leave them as they are.
  if (compare == nullptr || compare == cmp_position) return;
  // Every comparator but cmp_position is a total order on distinct names, so the exchange
  // sort's result is the sorted order. Entries that compare equal (a damaged disk can hold one
  // name twice) go by their place in the scan: the order of a stable sort, without the room
  // for half the table beside it that a stable sort takes.
  std::sort(table.begin(), table.end(),
            [compare, descending](const listed_entry& a, const listed_entry& b) {
              const int order = compare(b.entry, a.entry, descending);
              return order > 0 || (order == 0 && a.place < b.place);
            });
}

}  // namespace vux
