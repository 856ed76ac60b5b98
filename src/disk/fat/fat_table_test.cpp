#include "disk/fat/fat_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace vux {
namespace {

constexpr std::uint64_t fat_offset = 16 * 512;
// 12 MB of FAT32: counted on several threads.
constexpr std::uint32_t clusters = 3'000'000;

// An image holding a FAT32 whose entries are free in an irregular pattern, among them
// entries whose top four bits (which are not the entry's) are set.
std::vector<std::uint8_t> fat32_image() {
  std::vector<std::uint8_t> image(fat_offset + (std::uint64_t{clusters} + 2) * 4);
  for (std::uint32_t cluster = 0; cluster < clusters + 2; ++cluster) {
    const std::uint32_t mix = cluster * 2654435761u;
    std::uint32_t value = mix % 7 == 0 ? 0 : cluster + 1;
    if (mix % 11 == 0) value |= 0xF0000000;
    for (int i = 0; i < 4; ++i) {
      image[fat_offset + cluster * 4ull + static_cast<unsigned>(i)] =
          static_cast<std::uint8_t>(value >> (8 * i));
    }
  }
  return image;
}

// The free clusters among the first `count`, one entry at a time.
std::uint64_t free_below(const std::vector<std::uint8_t>& image, std::uint32_t count) {
  std::uint64_t free = 0;
  for (std::uint32_t cluster = 2; cluster < count + 2; ++cluster) {
    const std::uint8_t* e = &image[fat_offset + cluster * 4ull];
    free += ((e[0] | e[1] << 8 | e[2] << 16 | (e[3] & 0x0F) << 24) == 0) ? 1 : 0;
  }
  return free;
}

// Reads of `image` that may say they allow concurrent reads, or not; that fail from byte
// `cut` on, as a file cut short after its volume was checked does; and that count the reads
// under way at once.
class watched_source final : public byte_source {
 public:
  watched_source(const byte_source& image, bool concurrent, std::uint64_t cut)
      : image_(image), concurrent_(concurrent), cut_(cut) {}

  std::uint64_t size() const override { return image_.size(); }
  bool allows_concurrent_reads() const override { return concurrent_; }

  bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    const int now = ++under_way_;
    int seen = most_at_once_.load();
    while (now > seen && !most_at_once_.compare_exchange_weak(seen, now)) {
    }
    const bool read = offset + out.size() <= cut_ && image_.read(offset, out);
    --under_way_;
    return read;
  }

  int most_at_once() const { return most_at_once_; }

 private:
  const byte_source& image_;
  bool concurrent_;
  std::uint64_t cut_;
  mutable std::atomic<int> under_way_{0};
  mutable std::atomic<int> most_at_once_{0};
};

TEST(fat_table, counts_a_large_fat32_alike_on_one_thread_or_several_and_past_a_cut) {
  const std::vector<std::uint8_t> image = fat32_image();
  const std::unique_ptr<byte_source> memory = memory_source(image);
  fat_geometry geometry;
  geometry.kind = fat_kind::fat32;
  geometry.bytes_per_sector = 512;
  geometry.sectors_per_cluster = 8;
  geometry.cluster_count = clusters;
  geometry.fat_offset = fat_offset;
  // Half a piece of 128 KB into the FAT's 37th piece: the piece fails whole, and its first
  // 64 KB are read an entry at a time.
  constexpr std::uint64_t cut_entry = 36 * 32768 + 16384;
  const struct {
    const char* name;
    bool concurrent;
    std::uint64_t cut;
    std::uint64_t free;
  } cases[] = {
      {"concurrent reads", true, image.size(), free_below(image, clusters)},
      {"one read at a time", false, image.size(), free_below(image, clusters)},
      {"cut short, concurrent", true, fat_offset + cut_entry * 4, free_below(image, cut_entry - 2)},
      {"cut short, one at a time", false, fat_offset + cut_entry * 4,
       free_below(image, cut_entry - 2)},
  };
  for (const auto& c : cases) {
    watched_source source(*memory, c.concurrent, c.cut);
    fat_table table(source, geometry);
    EXPECT_EQ(table.count_free_clusters(), c.free) << c.name;
    if (!c.concurrent) {
      EXPECT_EQ(source.most_at_once(), 1) << c.name;
    }
  }
}

}  // namespace
}  // namespace vux
