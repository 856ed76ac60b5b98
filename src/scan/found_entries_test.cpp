#include "scan/found_entries.h"

#include <gtest/gtest.h>

#include <string>

namespace vux {
namespace {

// Enough entries for several blocks, every other one with a long name, so that the table is
// made across the blocks' edges on both sides.
TEST(found_entries, make_the_table_in_their_order_with_the_long_names_kept) {
  constexpr std::size_t count = 12'000;
  for (const bool keep_long_names : {true, false}) {
    found_entries found(keep_long_names);
    for (std::size_t i = 0; i < count; ++i) {
      file_entry entry;
      set_entry_name(entry, "F" + std::to_string(i));
      entry.size = static_cast<std::int64_t>(i);
      found.add(entry, i % 2 == 0 ? "long name " + std::to_string(i) : "");
    }
    const entry_table table = found.make_table();
    ASSERT_EQ(table.size(), count) << keep_long_names;
    for (std::size_t i = 0; i < count; ++i) {
      const listed_entry& listed = table[i];
      ASSERT_EQ(listed.entry.name_view(), "F" + std::to_string(i)) << keep_long_names;
      ASSERT_EQ(listed.entry.size, static_cast<std::int64_t>(i)) << keep_long_names;
      ASSERT_EQ(listed.place, i) << keep_long_names;
      const std::string long_name =
          keep_long_names && i % 2 == 0 ? "long name " + std::to_string(i) : "";
      ASSERT_EQ(table.long_name(listed), long_name) << keep_long_names << " " << i;
    }
  }
}

TEST(found_entries, nothing_found_makes_an_empty_table) {
  found_entries found(true);
  EXPECT_TRUE(found.make_table().empty());
}

}  // namespace
}  // namespace vux
