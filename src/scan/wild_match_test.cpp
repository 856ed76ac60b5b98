/*
 * Pins down the wildcard rules of wild_match, mostly where they differ from the usual ones, with a
 * table of patterns and names and a second test for lengths far beyond 8.3. A change that added
 * backtracking to "*" would turn several rows around.
 */
#include "scan/wild_match.h"

#include <gtest/gtest.h>

#include <string>

namespace vux {
namespace {

// The pattern stands first here, but wild_match takes the name first; the loop swaps them.
struct match_case {
  const char* pattern;
  const char* name;
  bool matches;
};

// In "*AB" on AAB the "*" stops at the first A, and B then meets the second A. A closing "*" looks
// for the terminator and so takes the rest, but "A*" fails on A because the name is used up before
// the "*" is read. In "**" the second star is the character looked for, and ABC has none. "*.*"
// takes README because ".*" may be left over when no dot is found.
TEST(wild_match, rules) {
  const match_case cases[] = {
      {"*", "ANY.TXT", true},
      {"*", ".", true},
      {"*", "..", true},
      {"*.*", "README", true},
      {"*.*", "X.C", true},
      {"*.*", "..", true},
      {"*.*", ".", false},
      {"*.", "README", true},
      {"*.", "X.C", false},
      {"*.C", "X.C", true},
      {"*.C", "X.CPP", false},
      {"*.C", ".", false},
      {"*.C*", "X.CPP", true},
      {"*.C*", "X.C", false},
      {"*A*.C", "DATA.C", true},
      {"*A*.C", "A.C", true},
      {"*A*.C", "DOS.C", false},
      {"*????.*", "ABCD.TXT", true},
      {"*????.*", "ABCDE", true},
      {"*????.*", "ABC.D", true},
      {"*????.*", "ABCD", false},
      {"*????.*", "AB.C", false},
      {"???N00AG.*", "ABCN00AG.EXE", true},
      {"???N00AG.*", "ABCN00AG", false},
      {"???N00??.EXE", "ABCN00AG.EXE", true},
      {"???.*", "ABC.D", true},
      {"???.*", "AB.C", false},
      {"????????.???", "AB.C", false},
      {"A?C", "A.C", true},
      {"A?", "A", false},
      {"A*", "A", false},
      {"A*", "AB.C", true},
      {"A.*", "A", false},
      {"A*.*", "ABC", true},
      {"A*B", "AB", true},
      {"*AB", "AAB", false},
      {"*A", "BANANA", false},
      {"*?", "AB", true},
      {"*?", "A", false},
      {"**", "ABC", false},
      {"X", "X.C", false},
      {"x.y", "X.Y", true},
      // Rules the table above leaves implicit.
      {"", "A", false},
      {"C:*", "C", false},
      {"\\SRC\\*.H", "X.H", false},
      {"*\\*", "A", false},
      {"*?*", "ABC", false},
      {"*.*", "A.B.C", true},
      {"A*", "a", false},
      {"readme.txt", "README.TXT", true},
      {"*.c", "x.C", true},
      {"?", "", false},
      {"*X", "ABX", true},
      {"*B*", "ABC", true},
      {"*??", "ABC", true},
      {"*??", "AB", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wild_match(c.name, c.pattern), c.matches)
        << "pattern '" << c.pattern << "' name '" << c.name << "'";
  }
}

// One "?" too few puts the dot of the pattern against the last A, and 300 of them outrun the five
// characters of A.TXT. Neither side may have anything left.
TEST(wild_match, any_length_is_matched_whole) {
  const std::string long_name = std::string(500, 'A') + ".TXT";
  EXPECT_TRUE(wild_match(long_name, "*.TXT"));
  EXPECT_TRUE(wild_match(long_name, std::string(500, '?') + ".TXT"));
  EXPECT_FALSE(wild_match(long_name, std::string(499, '?') + ".TXT"));
  EXPECT_TRUE(wild_match(long_name, std::string(300, 'a') + "*"));
  EXPECT_FALSE(wild_match("A.TXT", std::string(300, '?')));
}

}  // namespace
}  // namespace vux
