#include "order/sort_entries.h"

#include <algorithm>

namespace vux {
namespace {

// Every comparator but cmp_position is a total order on distinct names, so the exchange sort's
// result is the sorted order. Entries that compare equal (a damaged disk can hold one name
// twice) go by their place in the scan: the order of a stable sort, without the room for half
// the table beside it that a stable sort takes.
template <class comparison>
void sort_table(entry_table& table, comparison compare, bool descending) {
  std::sort(table.begin(), table.end(),
            [compare, descending](const listed_entry& a, const listed_entry& b) {
              const int order = compare(b.entry, a.entry, descending);
              return order > 0 || (order == 0 && a.place < b.place);
            });
}

// The same with the rule known here, inlined.
template <sort_comparator compare>
void sort_table_by(entry_table& table, bool descending) {
  sort_table(
      table, [](const file_entry& a, const file_entry& b, bool d) { return compare(a, b, d); },
      descending);
}

}  // namespace

void sort_entries(entry_table& table, sort_rule rule) {
  switch (rule.key) {
    case sort_key::name: return sort_table_by<cmp_name>(table, rule.descending);
    case sort_key::extension: return sort_table_by<cmp_ext>(table, rule.descending);
    case sort_key::size: return sort_table_by<cmp_size>(table, rule.descending);
    case sort_key::date: return sort_table_by<cmp_date>(table, rule.descending);
    case sort_key::position: return;  // every two entries are equal: nothing moves
  }
}

void sort_entries(entry_table& table, sort_comparator compare, bool descending) {
  // cmp_position holds every two entries equal: a stable sort would leave them as they are.
  if (compare == nullptr || compare == cmp_position) return;
  sort_table(table, compare, descending);
}

}  // namespace vux
