// The CD-ROM reader's sectors over a byte source: whole sectors, the last one cut short read
// as padded with zeros, nothing past it.
#include "disk/iso/iso_sectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vux {
namespace {

// 4,106 bytes make two full sectors and a third of 10 bytes, so index 9 is the last real byte and
// index 10 the first padded one.
TEST(iso_sectors, a_last_sector_cut_short_reads_padded_and_none_lies_beyond_it) {
  std::vector<std::uint8_t> bytes(2 * iso_sector_bytes + 10, 0xAB);
  const iso_sectors sectors(memory_source(bytes));
  EXPECT_EQ(sectors.count(), 3u);
  std::array<std::uint8_t, iso_sector_bytes> sector{};
  // A value other than zero shows that the zeros checked below were written by read and were not
  // there before.
  sector.fill(0x11);
  ASSERT_TRUE(sectors.read(2, sector));
  EXPECT_EQ(sector[9], 0xAB);
  EXPECT_EQ(sector[10], 0);
  EXPECT_EQ(sector[iso_sector_bytes - 1], 0);
  EXPECT_FALSE(sectors.read(3, sector));
  // 2^60 times 2,048 is 2^71, which is 0 in 64 bits: without the bound in read this would fetch
  // sector 0.
  EXPECT_FALSE(sectors.read(std::uint64_t{1} << 60, sector)) << "an offset that would wrap";
  EXPECT_EQ(iso_sectors(memory_source({})).count(), 0u);
}

TEST(iso_sectors, what_keeps_an_image_with_descriptors_from_being_read_says_why) {
  const auto image = [](std::uint8_t type, std::uint16_t block, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    const std::size_t at = 16 * iso_sector_bytes;
    // A smaller image stays all zeros, as the 100-byte one at the end does; one cut a single byte
    // short of 17 sectors still gets its descriptor.
    if (size > at + 130) {
      bytes[at] = type;
      std::copy_n("CD001", 5, bytes.begin() + static_cast<std::ptrdiff_t>(at) + 1);
      bytes[at + 128] = static_cast<std::uint8_t>(block);
      bytes[at + 129] = static_cast<std::uint8_t>(block >> 8);
    }
    return bytes;
  };
  const std::string damaged = "a damaged ISO 9660 image";
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::optional<std::string> problem;
  } cases[] = {
      {"a sound primary descriptor", image(1, 2048, 17 * iso_sector_bytes), std::nullopt},
      {"cut inside it", image(1, 2048, 17 * iso_sector_bytes - 1), damaged},
      {"another descriptor first", image(2, 2048, 17 * iso_sector_bytes), damaged},
      {"blocks of 4,096 bytes", image(1, 4096, 17 * iso_sector_bytes),
       "an ISO 9660 image of a block size other than 2,048 bytes"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(iso_image_problem(*memory_source(c.bytes)), c.problem) << c.name;
    // True for the refused images too, since this looks at the "CD001" mark and not at the type or
    // block size.
    EXPECT_EQ(holds_iso_descriptors(*memory_source(c.bytes)), true) << c.name;
  }
  EXPECT_FALSE(holds_iso_descriptors(*memory_source(image(0, 0, 100))));
}

}  // namespace
}  // namespace vux
