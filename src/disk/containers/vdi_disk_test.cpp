// VirtualBox disks written here field by field: the block map decides where each block of the
// disk lies, and a header or map that lies gives no disk or a read that fails.
#include "disk/containers/vdi_disk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace vux {
namespace {

using bytes = std::vector<std::uint8_t>;

// Repeated here because the reader's own constants are local to its source file.
constexpr std::uint32_t block_free = 0xFFFFFFFF;
constexpr std::uint32_t block_zero = 0xFFFFFFFE;

// Writes the low `width` bytes of `value`, lowest first: 0x190 in four bytes becomes 90 01 00 00.
// `out` must already reach past them.
void put_le(bytes& out, std::size_t at, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The defaults describe a dynamic disk of four 512-byte blocks, but `map` starts empty and each
// test must fill it. `map` and `stored` are independent, so a map can name blocks that were never
// stored.
struct vdi_fields {
  std::uint32_t version = 0x00010001;
  std::uint32_t type = 1;  // dynamic
  std::uint32_t map_offset = 512;
  std::uint32_t data_offset = 1024;
  std::uint64_t size = 4 * 512;
  std::uint32_t block = 512;
  std::uint32_t extra = 0;
  std::vector<std::uint32_t> map;
  std::vector<char> stored;  // each stored block is filled with one letter
};

// Lays out the header and map in the first `data_offset` bytes, then appends the stored blocks in
// order. `data_offset` must therefore reach past the header's last field.
bytes make_vdi(const vdi_fields& f) {
  bytes out(f.data_offset, 0);
  const std::string text = "<<< Oracle VM VirtualBox Disk Image >>>\n";
  std::memcpy(out.data(), text.data(), text.size());
  put_le(out, 0x40, 0xBEDA107F, 4);
  put_le(out, 0x44, f.version, 4);
  put_le(out, 0x48, 0x190, 4);
  put_le(out, 0x4C, f.type, 4);
  put_le(out, 0x154, f.map_offset, 4);
  put_le(out, 0x158, f.data_offset, 4);
  put_le(out, 0x170, f.size, 8);
  put_le(out, 0x178, f.block, 4);
  put_le(out, 0x17C, f.extra, 4);
  // The block count comes from the map's length, so clearing the map is what makes an image with
  // no blocks.
  put_le(out, 0x180, f.map.size(), 4);
  put_le(out, 0x184, f.stored.size(), 4);
  // The bound lets a test give a map offset beyond the image: nothing is written then, rather than
  // past the vector's end. Entries must also fit before the data, so the defaults leave room for
  // (1024 - 512) / 4 = 128.
  for (std::size_t i = 0; i < f.map.size() && f.map_offset + i * 4 + 4 <= out.size(); ++i) {
    put_le(out, f.map_offset + i * 4, f.map[i], 4);
  }
  for (char letter : f.stored) {
    // The filler is no block's letter, so a reader that failed to skip these bytes would show it.
    out.insert(out.end(), f.extra, '-');
    out.insert(out.end(), f.block, static_cast<std::uint8_t>(letter));
  }
  return out;
}

// The disk as letters, a block a letter ('0' for zeros); "?" where a block cannot be read.
std::string blocks_of(const byte_source& disk, std::size_t block) {
  std::string seen;
  bytes data(block);
  // The disk's size should be a multiple of `block`; otherwise the last read runs past the end and
  // shows as "?".
  for (std::uint64_t at = 0; at < disk.size(); at += block) {
    if (!disk.read(at, data)) {
      seen += '?';
      continue;
    }
    // A block of mixed bytes becomes "*", which reveals a read that starts at the wrong place
    // inside the file.
    const bool same = std::all_of(data.begin(), data.end(), [&](auto b) { return b == data[0]; });
    seen += !same ? '*' : data[0] == 0 ? '0' : static_cast<char>(data[0]);
  }
  return seen;
}

TEST(vdi_disk, each_block_lies_where_the_map_says_and_free_or_zero_blocks_read_as_zeros) {
  vdi_fields dynamic;
  // The map reorders the stored blocks: disk block 0 is stored block 2 (C) and disk block 2 is
  // stored block 0 (A). No entry names B, so it must not appear.
  dynamic.map = {2, block_free, 0, block_zero};
  dynamic.stored = {'A', 'B', 'C'};
  dynamic.extra = 32;  // each stored block is preceded by bytes of its own
  bytes file = make_vdi(dynamic);
  opened<byte_source> disk = open_vdi_disk(memory_source(file));
  ASSERT_TRUE(disk.value) << disk.problem;
  EXPECT_EQ(disk.value->size(), 2048u);
  EXPECT_EQ(blocks_of(*disk.value, 512), "C0A0");
  // Bytes 500 to 523 are the last 12 of block 0, all C, and the first 12 of block 1, which is free
  // and gives zeros.
  bytes across(24);
  ASSERT_TRUE(disk.value->read(500, across)) << "a read across two blocks";
  bytes expected(24, 0);
  std::fill_n(expected.begin(), 12, 'C');
  EXPECT_EQ(across, expected);
  // 2040 + 24 is 2064, beyond the 2048 bytes of the disk, so the whole read is refused rather than
  // shortened.
  EXPECT_FALSE(disk.value->read(2040, across)) << "past the disk's end";

  vdi_fields fixed;
  fixed.type = 2;
  fixed.size = 3 * 512 + 100;  // the last block only partly the disk's
  fixed.map = {0, 1, 2, 3};
  fixed.stored = {'W', 'X', 'Y', 'Z'};
  file = make_vdi(fixed);
  disk = open_vdi_disk(memory_source(file));
  ASSERT_TRUE(disk.value) << disk.problem;
  EXPECT_EQ(disk.value->size(), 1636u);
  bytes tail(100);
  ASSERT_TRUE(disk.value->read(1536, tail));
  EXPECT_EQ(tail, bytes(100, 'Z'));
}

TEST(vdi_disk, a_block_the_map_puts_outside_the_file_fails_to_read_and_no_other) {
  vdi_fields f;
  // Stored block 7 would start at 1024 + 7 * 512 = 4608, while the file ends at 2048. The image
  // still opens, and only that block fails.
  f.map = {0, 1, 7, block_free};
  f.stored = {'A', 'B'};
  const bytes file = make_vdi(f);
  const opened<byte_source> disk = open_vdi_disk(memory_source(file));
  ASSERT_TRUE(disk.value) << disk.problem;
  EXPECT_EQ(blocks_of(*disk.value, 512), "AB?0");
}

TEST(vdi_disk, a_header_that_lies_gives_no_disk) {
  const std::string damaged = "a damaged or unsupported VDI image";
  // Each case changes a single field of an image that would otherwise open, through a lambda that
  // captures nothing and so converts to a plain function pointer.
  const struct {
    const char* name;
    void (*change)(vdi_fields&);
    std::string problem;
  } cases[] = {
      {"a disk larger than its blocks", [](vdi_fields& f) { f.size = 4 * 512 + 1; }, damaged},
      {"no blocks", [](vdi_fields& f) { f.map.clear(); }, damaged},
      {"blocks of 1000 bytes", [](vdi_fields& f) { f.block = 1000; }, damaged},
      {"blocks of 256 bytes", [](vdi_fields& f) { f.block = 256; }, damaged},
      {"2 MB before each block", [](vdi_fields& f) { f.extra = 2u << 20; }, damaged},
      {"a map past the file's end", [](vdi_fields& f) { f.map_offset = 1u << 20; }, damaged},
      {"an empty disk", [](vdi_fields& f) { f.size = 0; }, damaged},
      {"version 2", [](vdi_fields& f) { f.version = 0x00020000; }, damaged},
      {"a differencing image", [](vdi_fields& f) { f.type = 4; },
       "a differencing or undo VDI image, which vux does not read"},
  };
  for (const auto& c : cases) {
    vdi_fields f;
    f.map = {0, 1, 2, 3};
    f.stored = {'A', 'B', 'C', 'D'};
    c.change(f);
    const bytes file = make_vdi(f);
    const opened<byte_source> disk = open_vdi_disk(memory_source(file));
    EXPECT_FALSE(disk.value) << c.name;
    EXPECT_EQ(disk.problem, c.problem) << c.name;
  }
  vdi_fields sound;
  sound.map = {0};
  sound.size = 512;
  sound.stored = {'A'};
  const bytes whole = make_vdi(sound);
  // The signature at 0x40 survives the cut, but the 0x190 bytes of header can no longer be read.
  const bytes cut(whole.begin(), whole.begin() + 0x100);
  EXPECT_EQ(open_vdi_disk(memory_source(cut)).problem, damaged) << "a header cut short";
}

// A file that remembers the largest read asked of it.
class read_sizes final : public byte_source {
 public:
  // Keeps a reference to `largest`, so the caller can read the result after the source is gone;
  // the variable must outlive the source.
  read_sizes(const bytes& file, std::size_t& largest)
      : file_(memory_source(file)), largest_(largest) {}
  std::uint64_t size() const override { return file_->size(); }
  bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    // Allowed in a const method because the reference's target is not const. The size is noted
    // before the read, so a failing read counts too.
    largest_ = std::max(largest_, out.size());
    return file_->read(offset, out);
  }

 private:
  std::unique_ptr<byte_source> file_;
  std::size_t& largest_;
};

TEST(vdi_disk, a_map_larger_than_the_file_is_refused_before_room_is_made_for_it) {
  vdi_fields f;
  f.map = {0};
  f.stored = {'A'};
  bytes file = make_vdi(f);
  // 2^24 blocks is exactly the most allowed, and 2^33 bytes is exactly 2^24 * 512, so both limits
  // are met and the refusal must come from the map not fitting in the file.
  put_le(file, 0x180, 1u << 24, 4);  // 64 MB of map in a file of 1.5 KB
  put_le(file, 0x170, std::uint64_t{1} << 33, 8);
  std::size_t largest = 0;
  EXPECT_EQ(open_vdi_disk(std::make_unique<read_sizes>(file, largest)).problem,
            "a damaged or unsupported VDI image");
  // The header is the largest read permitted; an attempt to load the map would have asked for 64
  // MB.
  EXPECT_LE(largest, 0x190u);
}

}  // namespace
}  // namespace vux
