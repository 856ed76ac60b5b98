// A window onto part of a disk, as a partition is read: cut at the disk's end, never a byte
// outside itself, however far its table entry reaches.
#include "disk/source/disk_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace vux {
namespace {

using bytes = std::vector<std::uint8_t>;

bytes numbered(std::size_t count) {
  bytes out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(i);
  return out;
}

TEST(disk_window, reads_inside_the_window_only_and_the_window_is_cut_at_the_disks_end) {
  const bytes disk_bytes = numbered(1000);
  const auto disk = memory_source(disk_bytes);
  const struct {
    std::uint64_t offset, size;
    std::uint64_t seen_size;  // the window's size, cut at the disk's end
  } cases[] = {
      {100, 50, 50},
      {900, 200, 100},                                       // reaches past the disk's end
      {0, std::numeric_limits<std::uint64_t>::max(), 1000},  // the whole disk and more
      {1000, 10, 0},                                         // starts at the end
      {5000, 10, 0},                                         // starts past it
      {std::numeric_limits<std::uint64_t>::max(), 10, 0},    // offset and size would wrap
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.size));
    const auto window = disk_window(*disk, c.offset, c.size);
    EXPECT_EQ(window->size(), c.seen_size);
    bytes all(static_cast<std::size_t>(c.seen_size));
    ASSERT_TRUE(window->read(0, all));
    for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], disk_bytes[c.offset + i]);
    bytes one(1);
    EXPECT_FALSE(window->read(c.seen_size, one)) << "the byte after the window";
    EXPECT_FALSE(window->read(std::numeric_limits<std::uint64_t>::max(), one));
    bytes more(static_cast<std::size_t>(c.seen_size) + 1);
    EXPECT_FALSE(window->read(0, more)) << "a read one byte longer than the window";
  }
}

TEST(disk_window, a_window_that_owns_its_disk_reads_the_same_and_windows_stack) {
  const bytes disk_bytes = numbered(1000);
  const auto inner = disk_window(disk_window(memory_source(disk_bytes), 100, 800), 50, 1000);
  EXPECT_EQ(inner->size(), 750u) << "cut at the end of the outer window, not of the disk";
  bytes first(2);
  ASSERT_TRUE(inner->read(0, first));
  EXPECT_EQ(first, (bytes{150, 151}));
  bytes last(1);
  ASSERT_TRUE(inner->read(749, last));
  EXPECT_EQ(last[0], static_cast<std::uint8_t>(899));
}

TEST(lies_within, no_offset_or_length_wraps_around) {
  constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  EXPECT_TRUE(lies_within(0, 10, 10));
  EXPECT_TRUE(lies_within(10, 0, 10));
  EXPECT_FALSE(lies_within(11, 0, 10));
  EXPECT_FALSE(lies_within(5, 6, 10));
  EXPECT_FALSE(lies_within(most, 2, 10));
  EXPECT_FALSE(lies_within(2, most, 10));
  EXPECT_TRUE(lies_within(most - 1, 1, most));
}

}  // namespace
}  // namespace vux
