/*
 * Opens a VirtualBox disk image and presents the disk inside it as a byte source. Opening checks
 * the header's fields against fixed limits, then loads the block map into memory and hands it,
 * with the file, to the source that serves reads. Each read is split at block boundaries and every
 * piece is looked up in the map. An entry that points past the file's end does not stop the image
 * from opening; reads of that block fail instead.
 */
#include "disk/containers/vdi_disk.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "disk/source/byte_order.h"

namespace vux {
namespace {

constexpr std::uint32_t vdi_signature = 0xBEDA107F;
constexpr std::uint32_t type_dynamic = 1;
constexpr std::uint32_t type_fixed = 2;
// These two values mark blocks with no stored data, so they must be tested for before an entry is
// used as a block number.
constexpr std::uint32_t block_free = 0xFFFFFFFF;
constexpr std::uint32_t block_zero = 0xFFFFFFFE;
constexpr std::uint32_t max_blocks = 1u << 24;  // a 64 MB map; 16 TB in blocks of 1 MB

class vdi_source final : public byte_source {
 public:
  // Checks nothing itself: `block` must not be zero, since reads divide by it, and `map` must
  // already be in the host's byte order.
  vdi_source(std::unique_ptr<byte_source> file, std::uint64_t size, std::uint32_t block,
             std::uint64_t data, std::uint32_t extra, std::vector<std::uint32_t> map)
      : file_(std::move(file)),
        size_(size),
        block_(block),
        data_(data),
        extra_(extra),
        map_(std::move(map)) {}

  std::uint64_t size() const override { return size_; }
  // The block map stays as it was read; every read goes to the file.
  bool allows_concurrent_reads() const override { return file_->allows_concurrent_reads(); }

  // A read that crosses blocks is served in pieces: 24 bytes at offset 500 with blocks of 512 take
  // 12 from block 0 and 12 from block 1. When a later piece fails, `out` keeps what the earlier
  // ones wrote.
  bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    if (!lies_within(offset, out.size(), size_)) return false;
    while (!out.empty()) {
      const std::uint64_t index = offset / block_;
      const std::uint64_t within = offset % block_;
      const std::size_t piece =
          static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), block_ - within));
      const std::uint32_t stored = index < map_.size() ? map_[index] : block_free;
      if (stored == block_free || stored == block_zero) {
        std::fill_n(out.begin(), piece, 0);
      } else {
        // Every stored block is preceded by `extra_` bytes, so with data at 1024, 32 extra bytes
        // and blocks of 512, stored block 2 starts at 1024 + 2 * 544 + 32 = 2144. The product is
        // taken in 64 bits, as it can exceed 32.
        const std::uint64_t at =
            data_ + std::uint64_t{stored} * (std::uint64_t{block_} + extra_) + extra_ + within;
        if (!file_->read(at, out.first(piece))) return false;
      }
      out = out.subspan(piece);
      offset += piece;
    }
    return true;
  }

 private:
  std::unique_ptr<byte_source> file_;
  std::uint64_t size_;
  std::uint32_t block_;
  std::uint64_t data_;
  std::uint32_t extra_;
  std::vector<std::uint32_t> map_;
};

}  // namespace

bool is_vdi_signature(std::span<const std::uint8_t> head) {
  return head.size() >= 0x48 && read_le32(head, 0x40) == vdi_signature;
}

opened<byte_source> open_vdi_disk(std::unique_ptr<byte_source> file) {
  const opened<byte_source> damaged{nullptr, "a damaged or unsupported VDI image"};
  std::array<std::uint8_t, 0x190> header{};
  if (!file->read(0, header) || !is_vdi_signature(header)) return {nullptr, damaged.problem};
  const std::uint32_t version = read_le32(header, 0x44);
  const std::uint32_t type = read_le32(header, 0x4C);
  const std::uint64_t map_offset = read_le32(header, 0x154);
  const std::uint64_t data_offset = read_le32(header, 0x158);
  const std::uint64_t size = read_le64(header, 0x170);
  const std::uint32_t block = read_le32(header, 0x178);
  const std::uint32_t extra = read_le32(header, 0x17C);
  const std::uint32_t blocks = read_le32(header, 0x180);
  // Only the upper half counts: 0x00010001 gives 1 and passes, 0x00020000 gives 2 and is refused.
  if (version >> 16 != 1) return {nullptr, damaged.problem};
  if (type != type_dynamic && type != type_fixed) {
    return {nullptr, "a differencing or undo VDI image, which vux does not read"};
  }
  const bool block_ok = block >= 512 && block <= (1u << 26) && (block & (block - 1)) == 0;
  // The disk may end inside its last block but not beyond it: four blocks of 512 allow up to 2048
  // bytes. This keeps every index a read computes inside the map.
  if (!block_ok || extra > (1u << 20) || blocks == 0 || blocks > max_blocks || size == 0 ||
      size > std::uint64_t{blocks} * block) {
    return {nullptr, damaged.problem};
  }
  // The map must lie in the file before room is made for it: a header alone may ask for 64 MB.
  if (!lies_within(map_offset, std::uint64_t{blocks} * 4, file->size())) {
    return {nullptr, damaged.problem};
  }
  std::vector<std::uint32_t> map(blocks);
  // The map's own memory receives the file's bytes, so no second buffer of up to 64 MB is needed.
  const std::span<std::uint8_t> raw(reinterpret_cast<std::uint8_t*>(map.data()), map.size() * 4);
  if (!file->read(map_offset, raw)) return {nullptr, damaged.problem};
  // Each entry read in place, from its own four bytes, into the word that holds them.
  for (std::uint32_t& entry : map) {
    // Assembling the bytes by hand gives the little-endian value on any host; all four are read
    // before the entry is overwritten.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&entry);
    entry = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
            std::uint32_t{bytes[3]} << 24;
  }
  return {std::make_unique<vdi_source>(std::move(file), size, block, data_offset, extra,
                                       std::move(map)),
          {}};
}

}  // namespace vux
