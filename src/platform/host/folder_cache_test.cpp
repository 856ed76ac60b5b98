/*
 * Checks which folders the cache evicts, with one test for the folder bound and one for the name
 * bound, each made slack in the other.
 */
#include "platform/host/folder_cache.h"

#include <gtest/gtest.h>

namespace vux {
namespace {

std::shared_ptr<const folder_table> table_of(int names) {
  name_list list;
  for (int i = 0; i < names; ++i) list.add("n" + std::to_string(i));
  return std::make_shared<const folder_table>(
      std::move(list), std::vector<unsigned char>(static_cast<std::size_t>(names), 0));
}

TEST(folder_cache, lets_the_least_recently_used_go_first) {
  folder_cache cache(3, 1000);
  cache.add("a", table_of(1));
  cache.add("b", table_of(1));
  cache.add("c", table_of(1));
  ASSERT_TRUE(cache.find("a"));  // "b" is now the oldest
  // A fourth folder exceeds the bound of 3, so the back of the list goes.
  cache.add("d", table_of(1));
  EXPECT_TRUE(cache.find("a"));
  EXPECT_FALSE(cache.find("b"));
  EXPECT_TRUE(cache.find("c"));
  EXPECT_TRUE(cache.find("d"));
}

TEST(folder_cache, holds_a_bounded_number_of_names_but_always_the_newest_folder) {
  folder_cache cache(100, 10);
  cache.add("a", table_of(4));
  cache.add("b", table_of(4));
  // This makes 12 names, over 10; dropping "a" leaves 8.
  cache.add("c", table_of(4));
  EXPECT_FALSE(cache.find("a"));
  EXPECT_TRUE(cache.find("b"));
  EXPECT_TRUE(cache.find("c"));
  // 58 names: dropping both others still leaves 50, but the last folder is never evicted.
  cache.add("huge", table_of(50));
  EXPECT_TRUE(cache.find("huge"));
  EXPECT_FALSE(cache.find("b"));
  EXPECT_FALSE(cache.find("c"));
  cache.add("huge", table_of(2));  // read again: replaced, not counted twice
  // 2 + 8 is exactly 10, which is within the bound; were the old 50 still counted, "huge" would
  // go.
  cache.add("e", table_of(8));
  EXPECT_TRUE(cache.find("huge"));
  EXPECT_TRUE(cache.find("e"));
}

}  // namespace
}  // namespace vux
