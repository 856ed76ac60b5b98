#include "order/sort_entries.h"

#include <algorithm>

#include "order/comparators.h"

namespace vux {

void sort_entries(std::vector<file_entry>& table, sort_rule rule) {
  sort_entries(table, sort_compare_of(rule.key), rule.descending);
}

void sort_entries(std::vector<file_entry>& table, std::vector<std::string>& long_names,
                  sort_rule rule) {
  const sort_comparator compare = sort_compare_of(rule.key);
  if (compare == cmp_position || long_names.size() != table.size()) {
    sort_entries(table, compare, rule.descending);
    return;
  }
  // The order of the entries' places, then both tables put in it.
  std::vector<std::size_t> order(table.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return compare(table[b], table[a], rule.descending) > 0;
  });
  std::vector<file_entry> sorted_table;
  std::vector<std::string> sorted_names;
  sorted_table.reserve(table.size());
  sorted_names.reserve(table.size());
  for (const std::size_t i : order) {
    sorted_table.push_back(table[i]);
    sorted_names.push_back(std::move(long_names[i]));
  }
  table = std::move(sorted_table);
  long_names = std::move(sorted_names);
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
