/*
 * Runs tables of patterns and attribute masks through name_pattern and mask_admits and compares
 * each answer with the one expected. A pattern is built anew for each row and mask_admits keeps no
 * state, so rows don't depend on their order. EXPECT_EQ lets the loop go on, so one run reports
 * every failing row.
 */
#include "platform/find_filter.h"

#include <gtest/gtest.h>

#include "platform/file_entry.h"

namespace vux {
namespace {

// Rows turn on the blank-padded fields of 8 and 3: "*" fills only the base, so the blank extension
// refuses TXT, while VERYLONGNAME is cut to VERYLONG.
TEST(find_filter, patterns_match_as_dos_search_does) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "README.TXT", true},
      {"*.*", "MAKEFILE", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*.*", "CMAKEL~1.TXT", true},
      {"*", "MAKEFILE", true},
      {"*", "README.TXT", false},
      {"*", "..", true},
      {"readme.txt", "README.TXT", true},
      {"README.TX", "README.TXT", false},
      {"R?ADME.*", "README.TXT", true},
      {"READ????.???", "READ.C", true},
      {"*.C", "MAIN.C", true},
      {"*.C", "MAIN.CPP", false},
      {"M*.C*", "MAIN.CPP", true},
      {".", ".", true},
      {".", "..", false},
      {"..", "..", true},
      {"", "README.TXT", false},
      {"", ".", false},
      {"VERYLONGNAME.TXT", "VERYLONG.TXT", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(name_pattern(c.pattern).matches(c.name), c.matches) << c.pattern << " " << c.name;
  }
}

// With mask 0x10, attribute 0x12 leaves the hidden bit 0x02 unasked for and is refused; read-only
// and archive never refuse an entry.
TEST(find_filter, mask_admits_hidden_system_directory_and_label_only_when_asked_for) {
  const struct {
    std::uint8_t mask;
    std::uint8_t attr;
    bool admitted;
  } cases[] = {
      {0x00, 0x00, true},
      {0x00, attr_read_only | attr_archive, true},
      {0x00, attr_hidden, false},
      {0x00, attr_system, false},
      {0x00, attr_directory, false},
      {0x00, attr_volume_label, false},
      {attr_directory, attr_directory, true},
      {attr_directory, attr_directory | attr_hidden, false},
      {attr_directory | attr_hidden, attr_directory | attr_hidden, true},
      {attr_directory, attr_directory | attr_system, false},
      {attr_hidden, attr_hidden | attr_archive | attr_read_only, true},
      {0x3f, 0x3f, true},
  };
  for (const auto& c : cases) {
    // Widened to int because a stream prints a std::uint8_t as a character.
    EXPECT_EQ(mask_admits(c.mask, c.attr), c.admitted)
        << "mask " << int{c.mask} << " attribute " << int{c.attr};
  }
}

}  // namespace
}  // namespace vux
