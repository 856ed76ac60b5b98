/*
 * Checks sort_entries and the comparison rules under it against orders written out by hand,
 * against a plain string version of the extension rule, and against two reference sorts.
 * Hand-written rows or random names become a vector of file_entry, table_of makes an entry_table
 * of it, and the sorted table is compared with the expected one by name, or by a tag in the
 * attribute where names repeat. Every random generator has a fixed seed, so a failing round comes
 * up again on the next run with the same library.
 */
#include "order/sort_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/numbered_entries.h"

namespace vux {
namespace {

struct entry_data {
  const char* name;
  std::int64_t size = 0;
  int date = 0;  // days after 1 January 1990
  int minutes = 0;
};

std::vector<file_entry> make_table(const std::vector<entry_data>& rows) {
  std::vector<file_entry> table;
  for (const auto& data : rows) {
    file_entry entry;
    set_entry_name(entry, data.name);
    entry.size = data.size;
    // The offset is added to the packed word itself: 0 to 30 stay within January 1990, and every
    // 512 moves the year on by one. The 2107 row adds 117 * 512 = 59904 to the packed 5153, which
    // gives 65057 and still fits 16 bits.
    entry.date = static_cast<std::uint16_t>(pack_dos_date(1990, 1, 1) + data.date);
    // Minutes count from midnight, so 599 packs as 9:59 and 600 as 10:00, which sets the hour
    // against the minute in the -d case.
    entry.time = pack_dos_time(data.minutes / 60, data.minutes % 60, 0);
    table.push_back(entry);
  }
  return table;
}

using testing::table_of;

std::vector<std::string> names_of(const std::vector<file_entry>& table) {
  std::vector<std::string> names;
  for (const auto& entry : table) names.emplace_back(entry.name_view());
  return names;
}

std::vector<std::string> names_of(const entry_table& table) {
  std::vector<std::string> names;
  for (const listed_entry& listed : table) names.emplace_back(listed.entry.name_view());
  return names;
}

TEST(sort_entries, orders) {
  struct order_case {
    const char* name;
    sort_rule rule;
    std::vector<entry_data> table;
    std::vector<std::string> order;
  };
  // In the -e case the extension is what follows the first dot: "." has an empty one and ".." has
  // ".", so both come after the names without a dot and before "X.1", as '.' is below '1'.
  const order_case cases[] = {
      {"by character code: dots, digits, upper case, lower case, high bytes",
       {sort_key::name},
       {{"a"}, {"\xE9"}, {"Z"}, {".."}, {"1"}, {"A"}, {"."}},
       {".", "..", "1", "A", "Z", "a", "\xE9"}},
      {"a prefix comes first", {sort_key::name}, {{"AB.C"}, {"AB"}}, {"AB", "AB.C"}},
      {"-s: smallest first, equal sizes by name",
       {sort_key::size, false},
       {{"C", 200}, {"B", 100}, {"A", 100}},
       {"A", "B", "C"}},
      {"-S: largest first, equal sizes still by ascending name",
       {sort_key::size, true},
       {{"B", 100}, {"C", 200}, {"A", 100}},
       {"C", "A", "B"}},
      {"-s: a negative size comes first, a size past 2^31 last",
       {sort_key::size, false},
       {{"HUGE", 3LL << 30}, {"SMALL", 5}, {"NEG", -1}},
       {"NEG", "SMALL", "HUGE"}},
      {"-d: oldest first, a later time on the same day after",
       {sort_key::date, false},
       {{"LATER", 0, 3, 600}, {"NEWEST", 0, 4, 0}, {"EARLIER", 0, 3, 599}, {"OLDEST", 0, 0, 900}},
       {"OLDEST", "EARLIER", "LATER", "NEWEST"}},
      {"-D: newest first, equal stamps by ascending name",
       {sort_key::date, true},
       {{"B", 0, 5, 60}, {"OLD", 0, 1, 60}, {"A", 0, 5, 60}, {"NEW", 0, 9, 0}},
       {"NEW", "A", "B", "OLD"}},
      {"-D: dates compare unsigned: 2107, top bit set, is newest",
       {sort_key::date, true},
       {{"Y1990"}, {"Y2107", 0, (2107 - 1990) * 512}},
       {"Y2107", "Y1990"}},
      {"-e: no extension first, then by extension, then by name",
       {sort_key::extension},
       {{"B.C"}, {".."}, {"README"}, {"A.C"}, {"."}, {"B.ASM"}, {"MAKEFILE"}, {"X.1"}},
       {"MAKEFILE", "README", ".", "..", "X.1", "B.ASM", "A.C", "B.C"}},
      {"-e ignores the direction",
       {sort_key::extension, true},
       {{"B.C"}, {"A.C"}, {"Z"}},
       {"Z", "A.C", "B.C"}},
      {"-p: the scan's order, dots included",
       {sort_key::position},
       {{"Z"}, {".."}, {"A"}, {"."}},
       {"Z", "..", "A", "."}},
  };
  for (const auto& c : cases) {
    entry_table table = table_of(make_table(c.table));
    sort_entries(table, c.rule);
    EXPECT_EQ(names_of(table), c.order) << c.name;
  }
  // Without a comparator the table must stay as it was, even with descending set: "B" before "A"
  // would change under either a sort by name or a reversal of it.
  entry_table table = table_of(make_table({{"B"}, {"A"}}));
  sort_entries(table, nullptr, true);
  EXPECT_EQ(names_of(table), (std::vector<std::string>{"B", "A"})) << "no comparator";
}

// The count lives outside the function because a comparator's parameters leave no room to pass one
// in; a test that uses it resets it before the sort.
int comparator_calls = 0;
int counting_name_compare(const file_entry& first, const file_entry& second, bool descending) {
  ++comparator_calls;
  return cmp_name(first, second, descending);
}

TEST(sort_entries, tables_of_zero_and_one_entry_call_no_comparator) {
  for (const std::size_t count : {0u, 1u}) {
    entry_table table = table_of(make_table(std::vector<entry_data>(count, {"ONLY"})));
    comparator_calls = 0;
    sort_entries(table, counting_name_compare, true);
    EXPECT_EQ(comparator_calls, 0) << count;
    EXPECT_EQ(table.size(), static_cast<std::size_t>(count));
  }
}

// The results are compared as exact values, so compare_names must give -1, 0 or 1 and not just the
// right sign. The "\xE9" row holds the bytes to unsigned order: 233 is above 'z' at 122, but as a
// signed char it would be -23 and come first.
TEST(compare_names, results) {
  struct name_case {
    const char* first;
    const char* second;
    int result;
  };
  const name_case cases[] = {
      {"A", "A", 0},    {"A", "B", -1}, {"B", "A", 1},    {"AB", "ABC", -1},
      {"ABC", "AB", 1}, {"", "", 0},    {"\xE9", "z", 1}, {".", "0", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compare_names(c.first, c.second), c.result) << c.first << " vs " << c.second;
  }
}

// The extension rule as it reads, on the names as strings: cmp_ext, which reads the field a
// word at a time, must agree with it.
int extension_rule(const file_entry& first, const file_entry& second, bool descending) {
  const std::string_view first_name = first.name_view();
  const std::string_view second_name = second.name_view();
  // The first dot counts, not the last: "A.B.C" has the extension "B.C".
  const std::size_t first_dot = first_name.find('.');
  const std::size_t second_dot = second_name.find('.');
  constexpr std::size_t none = std::string_view::npos;
  // A name without a dot comes before one with a dot; when neither has one, the names decide.
  if (first_dot == none) return second_dot != none ? -1 : cmp_name(first, second, descending);
  if (second_dot == none) return 1;
  const int by_extension =
      compare_names(first_name.substr(first_dot + 1), second_name.substr(second_dot + 1));
  return by_extension != 0 ? by_extension : cmp_name(first, second, descending);
}

// Reduces a result to -1, 0 or 1, since the two rules need to agree only on the sign.
int sign(int value) { return (value > 0) - (value < 0); }

TEST(cmp_ext, agrees_with_the_rule_on_any_field) {
  std::mt19937 random(20260317);
  // Few distinct bytes make shared beginnings frequent, and those above 127 would show up a signed
  // comparison. The zero byte is appended separately, so that it is one of the eight that can be
  // drawn.
  const std::string bytes = std::string(".AZ9\xE9\xFF~", 7) + std::string(1, '\0');
  std::uniform_int_distribution<std::size_t> pick(0, bytes.size() - 1);
  std::uniform_int_distribution<int> length(0, 13);
  std::vector<file_entry> entries;
  for (int i = 0; i < 3000; ++i) {
    file_entry entry;
    std::string name;
    for (int n = length(random); n > 0; --n) name += bytes[pick(random)];
    // Every third entry gets its field as raw bytes. The 13 bytes of padding fill what a short
    // name leaves, so that the copy has enough to read even when the random name is empty.
    if (i % 3 == 0) {
      // Whatever the field holds: bytes after a zero, or no zero at all.
      std::memcpy(entry.name, (name + std::string(13, 'X')).data(), sizeof entry.name);
    } else {
      // Cuts the name at its first zero; when there is none, find gives npos and substr keeps the
      // whole name.
      set_entry_name(entry, name.substr(0, name.find('\0')));
    }
    entries.push_back(entry);
  }
  std::uniform_int_distribution<std::size_t> any(0, entries.size() - 1);
  for (int round = 0; round < 200'000; ++round) {
    const file_entry& first = entries[any(random)];
    const file_entry& second = entries[any(random)];
    // The message prints both fields at full width, with whatever follows a zero, because those
    // bytes may be what made the rules differ.
    ASSERT_EQ(sign(cmp_ext(first, second, false)), sign(extension_rule(first, second, false)))
        << std::string(first.name, sizeof first.name) << " vs "
        << std::string(second.name, sizeof second.name);
  }
}

// The exchange sort the listing's order is defined by.
void exchange_sort(std::vector<file_entry>& table, sort_comparator compare, bool descending) {
  // Written as i + 1 < size because size() - 1 would wrap round to a huge number on an empty
  // table.
  for (std::size_t i = 0; i + 1 < table.size(); ++i) {
    for (std::size_t j = i + 1; j < table.size(); ++j) {
      // Equal entries are not swapped with each other, yet they can still change places: B1, B2, A
      // by name swaps B1 with A and ends as A, B2, B1. This sort is therefore a reference only for
      // tables of distinct names, where ties on size or date are settled by name.
      if (compare(table[i], table[j], descending) > 0) std::swap(table[i], table[j]);
    }
  }
}

std::vector<file_entry> random_table(std::mt19937& random, int count) {
  static const std::string alphabet = ".0189ABCXYZ_~%\xE9";
  std::uniform_int_distribution<int> length(1, 12);
  std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> few(0, 3);  // few values, so that ties are common
  const std::int64_t sizes[] = {0, 1, 4096, -7, 3LL << 30};
  std::set<std::string> names;
  std::vector<file_entry> table;
  while (static_cast<int>(table.size()) < count) {
    std::string name;
    for (int n = length(random); n > 0; --n) name += alphabet[letter(random)];
    // A name already used is drawn again, so the table reaches `count` entries with distinct
    // names. Both reference orders rely on that, as do the tests that tell entries apart by name
    // alone.
    if (!names.insert(name).second) continue;
    file_entry entry;
    set_entry_name(entry, name);
    entry.size = sizes[few(random)];
    entry.date = static_cast<std::uint16_t>(few(random) * 0x4321);  // top bit set for some
    // The four values spread over the whole 16 bits: 0, 0x5555, 0xAAAA and 0xFFFF.
    entry.time = static_cast<std::uint16_t>(few(random) * 0x5555);
    table.push_back(entry);
  }
  return table;
}

TEST(sort_entries, gives_the_exchange_sort_order) {
  const std::pair<const char*, sort_key> sort_keys[] = {
      {"position", sort_key::position}, {"name", sort_key::name},     {"date", sort_key::date},
      {"size", sort_key::size},         {"ext", sort_key::extension},
  };
  std::mt19937 random(20260107);
  std::uniform_int_distribution<int> count(0, 80);
  for (int round = 0; round < 200; ++round) {
    const std::vector<file_entry> table = random_table(random, count(random));
    for (const auto& [name, key] : sort_keys) {
      for (const bool descending : {false, true}) {
        // Each key and direction starts from the same unsorted table, so no sort gains from the
        // one before it.
        std::vector<file_entry> expected = table;
        exchange_sort(expected, sort_compare_of(key), descending);
        entry_table sorted = table_of(table);
        sort_entries(sorted, {key, descending});
        ASSERT_EQ(names_of(sorted), names_of(expected))
            << name << " descending " << descending << " round " << round;
      }
    }
  }
}

// Tables of thousands of entries span several of the table's blocks.
TEST(sort_entries, a_large_table_gives_the_order_of_a_stable_sort) {
  std::mt19937 random(20260316);
  const std::vector<file_entry> table = random_table(random, 20'000);
  for (const sort_key key : {sort_key::name, sort_key::size, sort_key::extension}) {
    std::vector<file_entry> expected = table;
    const sort_comparator compare = sort_compare_of(key);
    // A stable sort stands in for the exchange sort, which would need about 200 million
    // comparisons for 20,000 entries. The predicate asks whether b belongs after a; it is false
    // for equal entries, as a strict order requires.
    std::stable_sort(
        expected.begin(), expected.end(),
        [&](const file_entry& a, const file_entry& b) { return compare(b, a, true) > 0; });
    entry_table sorted = table_of(table);
    sort_entries(sorted, {key, true});
    ASSERT_EQ(names_of(sorted), names_of(expected)) << static_cast<int>(key);
  }
}

TEST(sort_entries, long_names_go_with_their_entries) {
  std::mt19937 random(20261223);
  for (const sort_rule rule : {sort_rule{sort_key::size, true}, sort_rule{sort_key::name, false},
                               sort_rule{sort_key::position, false}}) {
    const std::vector<file_entry> table = random_table(random, 60);
    std::vector<std::string> long_names;
    // The long name is derived from the short one, so after the sort each pair can be checked
    // without knowing where the entry came from.
    for (const file_entry& entry : table) long_names.push_back("long " + std::string(entry.name));
    entry_table sorted = table_of(table, long_names);
    sort_entries(sorted, rule);
    // The same table sorted without long names gives the expected order: carrying them must not
    // change where an entry goes.
    entry_table expected = table_of(table);
    sort_entries(expected, rule);
    ASSERT_EQ(names_of(sorted), names_of(expected));
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      EXPECT_EQ(sorted.long_name(sorted[i]), "long " + std::string(sorted[i].entry.name));
    }
  }
}

// A damaged disk can hold one name twice, with other sizes, dates or attributes: such entries
// keep the scan's order, as a stable sort leaves them, so that every entry shows where it did.
TEST(sort_entries, entries_that_compare_equal_keep_the_scans_order) {
  const std::pair<const char*, sort_key> sort_keys[] = {{"name", sort_key::name},
                                                        {"date", sort_key::date},
                                                        {"size", sort_key::size},
                                                        {"ext", sort_key::extension}};
  std::mt19937 random(20260315);
  const char* names[] = {"A", "B.C", "B.C", "Z", "A"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(names) - 1);
  // With three distinct names and three values, a size or date key can tell at most 9 kinds of
  // entry apart, so a table of 40 has ties in every round.
  std::uniform_int_distribution<int> few(0, 2);
  for (int round = 0; round < 100; ++round) {
    std::vector<file_entry> table;
    for (int i = 0; i < 40; ++i) {
      file_entry entry;
      set_entry_name(entry, names[pick(random)]);
      entry.size = few(random);
      entry.date = static_cast<std::uint16_t>(few(random));
      entry.attribute = static_cast<std::uint8_t>(i);  // tells the entries apart
      table.push_back(entry);
    }
    for (const auto& [name, key] : sort_keys) {
      for (const bool descending : {false, true}) {
        std::vector<file_entry> expected = table;
        const sort_comparator compare = sort_compare_of(key);
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const file_entry& a, const file_entry& b) {
                           // Arguments are swapped and tested for above 0, so that ties give false
                           // both ways and stable_sort leaves them in the scan's order.
                           return compare(b, a, descending) > 0;
                         });
        entry_table sorted = table_of(table);
        sort_entries(sorted, {key, descending});
        ASSERT_EQ(sorted.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
          // Compares the tags rather than the names, since two entries of one name that had
          // changed places would look the same by name.
          ASSERT_EQ(sorted[i].entry.attribute, expected[i].attribute)
              << name << " descending " << descending << " round " << round << " at " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace vux
