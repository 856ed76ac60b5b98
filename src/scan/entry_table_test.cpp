#include "scan/entry_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vux {
namespace {

file_entry entry_named(const std::string& name) {
  file_entry entry;
  set_entry_name(entry, name);
  return entry;
}

// More entries than a block holds, every third with a long name, so that entries, places and
// long names are read across the blocks' edges.
TEST(entry_table, entries_keep_their_places_and_long_names_across_blocks) {
  constexpr std::size_t count = 10'000;
  entry_table table;
  for (std::size_t i = 0; i < count; ++i) {
    table.add(entry_named("E" + std::to_string(i)), i % 3 == 0 ? "long " + std::to_string(i) : "");
  }
  ASSERT_EQ(table.size(), count);
  std::size_t seen = 0;
  for (const listed_entry& listed : table) {
    const std::size_t i = seen++;
    ASSERT_EQ(listed.place, i);
    ASSERT_EQ(listed.entry.name_view(), "E" + std::to_string(i));
    ASSERT_EQ(table.long_name(listed), i % 3 == 0 ? "long " + std::to_string(i) : "") << i;
    ASSERT_EQ(&table[i], &listed) << i;
  }
  EXPECT_EQ(seen, count);
  EXPECT_EQ(table.end() - table.begin(), static_cast<std::ptrdiff_t>(count));
}

// The sort moves entries between blocks: each long name stays with its entry.
TEST(entry_table, entries_moved_across_blocks_take_their_long_names) {
  constexpr int count = 9'000;
  entry_table table;
  for (int i = 0; i < count; ++i)
    table.add(entry_named(std::to_string(i)), "L" + std::to_string(i));
  std::reverse(table.begin(), table.end());
  for (int i = 0; i < count; ++i) {
    const listed_entry& listed = table[static_cast<std::size_t>(i)];
    ASSERT_EQ(listed.entry.name_view(), std::to_string(count - 1 - i));
    ASSERT_EQ(table.long_name(listed), "L" + std::to_string(count - 1 - i));
  }
  const entry_table& shown = table;
  EXPECT_EQ(shown.begin()[4'100].entry.name_view(), std::to_string(count - 1 - 4'100));
  EXPECT_EQ((shown.end() - 1)->place, 0u);
}

TEST(entry_table, an_empty_table) {
  const entry_table table;
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.begin(), table.end());
}

}  // namespace
}  // namespace vux
