#include "listing/pause_prompt.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace vux {
namespace {

const std::string prompt =
    "                   ......  Press any key to continue ......          \r";

TEST(pause_prompt, keys) {
  struct key_case {
    const char* name;
    std::string keys;
    bool escaped;
    int reads;
  };
  const key_case cases[] = {
      {"Esc", "\x1b", true, 1},
      {"Enter", "\r", false, 1},
      {"a letter", "x", false, 1},
      {"an arrow is one key", "\x1b[A", false, 1},
      {"end of input is Enter", "", false, 1},
  };
  for (const auto& c : cases) {
    testing::fake_console con;
    con.keys = c.keys;
    EXPECT_EQ(pause_prompt(con), c.escaped) << c.name;
    EXPECT_EQ(con.keys_read, c.reads) << c.name;
    EXPECT_EQ(con.output, c.escaped ? prompt : prompt + std::string(78, ' ') + "\n") << c.name;
  }
  EXPECT_EQ(prompt.size(), 19u + 6 + 2 + 25 + 1 + 6 + 10 + 1);
}

TEST(pause_prompt, an_extended_key_does_not_leak_into_the_next_pause) {
  testing::fake_console con;
  con.keys = "\x1b[B\x1b";  // Down, then Esc
  EXPECT_FALSE(pause_prompt(con));
  EXPECT_TRUE(pause_prompt(con));
}

}  // namespace
}  // namespace vux
