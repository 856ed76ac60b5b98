/*
 * Checks shared_names on pairs of paths, then drives one folder_chain through a series of walks,
 * cutting and pushing as a drive would.
 */
#include "platform/folder_path.h"

#include <gtest/gtest.h>

namespace vux {
namespace {

// Lengths count characters, an escaped backslash being one: "A\B\C" is 5.
TEST(folder_path, shared_names_end_where_a_name_ends_in_both) {
  const struct {
    const char* a;
    const char* b;
    std::size_t shared;
  } cases[] = {
      {"A\\B\\C", "A\\B\\C", 5},
      {"A\\B\\C", "A\\B", 3},
      {"A\\B", "A\\B\\C", 3},
      {"A\\BX", "A\\B", 1},
      {"A\\B", "A\\BX", 1},
      {"AB", "A", 0},
      {"", "A", 0},
      {"X\\B", "A\\B", 0},
      {"A\\B\\C", "A\\B\\D", 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shared_names(c.a, c.b), c.shared) << c.a << " and " << c.b;
  }
}

// Each path is walked after the one above it: what the chain keeps, and what is left to walk.
TEST(folder_path, the_chain_keeps_the_folders_a_path_shares_with_the_last) {
  const struct {
    const char* path;
    std::size_t kept;  // levels kept, the root's included
    const char* rest;
  } cases[] = {
      {"A\\B\\C", 1, "A\\B\\C"}, {"A\\B\\C\\D", 4, "D"}, {"A\\B\\X", 3, "X"},
      {"A\\BX", 2, "BX"},        {"A", 2, ""},           {"", 1, ""},
      {"Q\\R", 1, "Q\\R"},       {"Q\\R", 3, ""},
  };
  // One chain serves all rows, so their order matters: "A\BX" keeps 2 levels, the root and A,
  // because "A\B\X" came before it.
  folder_chain<int> chain(0);
  for (const auto& c : cases) {
    // The rest views the row's own literal, so pushing onto the chain can't invalidate it.
    const std::string_view rest = chain.cut_to_shared(c.path);
    EXPECT_EQ(chain.size(), c.kept) << c.path;
    EXPECT_EQ(rest, c.rest) << c.path;
    for (const std::string& name : split_folder_path(rest)) {
      // The size before the push is the new level's index, so the deepest level must hold size() -
      // 1.
      chain.push(name, static_cast<int>(chain.size()));
    }
    EXPECT_EQ(chain.path(), c.path);
    EXPECT_EQ(chain.back(), static_cast<int>(chain.size() - 1)) << c.path;
  }
}

}  // namespace
}  // namespace vux
