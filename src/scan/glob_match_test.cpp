#include "scan/glob_match.h"

#include <gtest/gtest.h>

#include "scan/scan_entries.h"

namespace vux {
namespace {

TEST(glob_match, the_usual_wildcard_rules) {
  struct glob_case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const glob_case cases[] = {
      {"*", "anything.txt", true},
      {"*.conf", "a.conf", true},
      {"*.CONF", "resolv.conf", true},  // a-z in either case
      {"*.conf", "a.conf.bak", false},
      {"README*", "README", true},  // "*" takes an empty run
      {"*A", "BANANA", true},       // and goes back for a later occurrence
      {"*AB", "AAB", true},
      {"*a*.c", "data.c", true},
      {"a?c", "abc", true},
      {"a?c", "ac", false},                   // "?" is exactly one character
      {"caf?.txt", "caf\xc3\xa9.txt", true},  // a whole UTF-8 character
      {"caf\xc3\xa9*", "caf\xc3\xa9.txt", true},
      {"CAF\xc3\x89*", "caf\xc3\xa9.txt", false},  // above 127 only as they are
      {"my file*", "my file.txt", true},
      {"*.*", "Makefile", false},
      {"**", "x", true},
      {"", "x", false},
      {"x", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(glob_match(c.name, c.pattern), c.matches) << c.pattern << " / " << c.name;
  }
}

TEST(pattern_matches, either_name) {
  struct both_case {
    const char* pattern;
    const char* short_name;
    const char* long_name;
    bool matches;
  };
  const both_case cases[] = {
      {"*.CONF", "A~1.CON", "a.conf", true},
      {"*.CON", "A~1.CON", "a.conf", true},   // by the 8.3 name, as before
      {"A*", "A", "A", true},                 // the long name takes it where DOS would not
      {"*.*", "MAKEFILE", "Makefile", true},  // and DOS where the long name would not
      {"CMAKELISTS.TXT", "CMAKEL~1.TXT", "CMakeLists.txt", true},
      {"*.TXT", "NOTES.DOC", "notes.doc", false},
      {".*", "..", "", true},  // "." and ".." have only their own names
      {"*", ".", "", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pattern_matches(c.pattern, c.short_name, c.long_name), c.matches)
        << c.pattern << " / " << c.short_name << " / " << c.long_name;
  }
}

}  // namespace
}  // namespace vux
