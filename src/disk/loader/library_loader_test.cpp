#include "disk/loader/library_loader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vux {
namespace {

// Two functions of the C library, which every test machine has, as a container library's
// table holds its own.
struct c_table {
  decltype(&std::strlen) length = nullptr;
  decltype(&std::strlen) other = nullptr;
};

TEST(load_table, gives_every_function_of_the_set_or_none) {
  const struct {
    const char* name;
    const char* soname;
    const char* other;
    bool loaded;
  } cases[] = {
      {"all there", "libc.so.6", "strlen", true},
      {"one function missing", "libc.so.6", "vux_no_such_function", false},
      {"no such library", "libvux-not-installed.so.1", "strlen", false},
  };
  for (const auto& c : cases) {
    const c_table* table = load_table<c_table>(c.soname, [&c](library_symbols& s, c_table& t) {
      s.bind(t.length, "strlen");
      s.bind(t.other, c.other);
    });
    ASSERT_EQ(table != nullptr, c.loaded) << c.name;
    if (table == nullptr) continue;
    EXPECT_EQ(table->length("four"), 4u) << c.name;
    delete table;
  }
}

}  // namespace
}  // namespace vux
