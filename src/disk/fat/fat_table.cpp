#include "disk/fat/fat_table.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <span>

#include "platform/worker_threads.h"

namespace vux {
namespace {

constexpr std::uint64_t block_bytes = 64 * 1024;  // holds a whole FAT12
static_assert(block_bytes >= (4086 * 3 + 1) / 2);
constexpr std::size_t max_blocks = 64;  // at most 4 MB kept; past that the cache starts over

// The FAT is read in pieces of 128 KB, which stay in the processor's cache between the read
// and the count.
constexpr std::uint64_t chunk_bytes = 1 << 17;
// A large FAT is counted on several threads, each taking its share of the pieces: copying it
// from the page cache is most of the time, and the copies of several threads run side by
// side. Below this much FAT for each, a thread costs more to start than it saves.
constexpr std::uint64_t bytes_per_thread = std::uint64_t{2} << 20;
constexpr unsigned most_threads = 8;

// The words of `words` that are 0 once masked. They are counted in blocks of a fixed size,
// in a loop that the compiler makes vector code of even at -O2, each block's count in 32
// bits, so that a vector holds as many counts as words.
template <class Word>
std::uint64_t count_zero(std::span<const Word> words, Word mask) {
  constexpr std::size_t block = 64;
  std::uint64_t zero = 0;
  std::size_t i = 0;
  for (; i + block <= words.size(); i += block) {
    std::uint32_t in_block = 0;
    for (std::size_t k = 0; k < block; ++k) in_block += (words[i + k] & mask) == 0 ? 1u : 0u;
    zero += in_block;
  }
  for (; i < words.size(); ++i) zero += (words[i] & mask) == 0 ? 1u : 0u;
  return zero;
}

// The free entries (0 once masked) among the FAT16 or FAT32 entries of the pieces `first`
// to `last` - 1 of a FAT whose entries end at cluster `end`, read into `chunk` (a piece's
// words). A piece whose read fails is marked in `failed`, to be counted one entry at a time.
template <class Word>
std::uint64_t count_free_words(const byte_source& image, std::uint64_t fat_offset,
                               std::uint64_t end, std::uint64_t first, std::uint64_t last,
                               Word mask, std::span<Word> chunk, std::span<std::uint8_t> failed) {
  constexpr std::uint64_t chunk_words = chunk_bytes / sizeof(Word);
  std::uint64_t free = 0;
  for (std::uint64_t piece = first; piece < last; ++piece) {
    // Entries 0 and 1 are no clusters' and are not counted.
    const std::uint64_t start = std::max<std::uint64_t>(piece * chunk_words, 2);
    const std::uint64_t words = std::min((piece + 1) * chunk_words, end) - start;
    const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(chunk.data()),
                                        words * sizeof(Word));
    if (!image.read(fat_offset + start * sizeof(Word), bytes)) {
      failed[piece] = 1;
      continue;
    }
    if constexpr (std::endian::native != std::endian::little) {
      for (Word& word : chunk) {
        if constexpr (sizeof(Word) == 2) word = __builtin_bswap16(word);
        if constexpr (sizeof(Word) == 4) word = __builtin_bswap32(word);
      }
    }
    free += count_zero(std::span<const Word>(chunk.data(), words), mask);
  }
  return free;
}

}  // namespace

fat_table::fat_table(const byte_source& image, const fat_geometry& geometry)
    : image_(image),
      geometry_(geometry),
      fat_bytes_(fat_entry_bytes(geometry.kind, std::uint64_t{geometry.cluster_count} + 2)) {}

const std::vector<std::uint8_t>* fat_table::block(std::uint64_t index) {
  if (last_block_ != nullptr && last_index_ == index) return last_block_;
  // The entries of a block that cannot be read are asked for one after another.
  if (unreadable_ == index) return nullptr;
  auto found = blocks_.find(index);
  if (found == blocks_.end()) {
    const std::uint64_t start = index * block_bytes;
    if (start >= fat_bytes_) return nullptr;
    std::vector<std::uint8_t> bytes(std::min(block_bytes, fat_bytes_ - start));
    if (!image_.read(geometry_.fat_offset + start, bytes)) {
      unreadable_ = index;
      return nullptr;
    }
    if (blocks_.size() >= max_blocks) blocks_.clear();
    found = blocks_.emplace(index, std::move(bytes)).first;
  }
  last_index_ = index;
  last_block_ = &found->second;
  return last_block_;
}

std::optional<std::uint32_t> fat_table::entry(std::uint32_t cluster) {
  const std::uint64_t width = geometry_.kind == fat_kind::fat32 ? 4 : 2;
  const std::uint64_t at =
      geometry_.kind == fat_kind::fat12 ? cluster + cluster / 2 : std::uint64_t{cluster} * width;
  const auto* bytes = block(at / block_bytes);
  if (bytes == nullptr) return std::nullopt;
  const std::uint64_t offset = at % block_bytes;
  // Never split between blocks: FAT16 and FAT32 entries are aligned, and a whole FAT12 fits
  // in the first block.
  if (offset + width > bytes->size()) return std::nullopt;
  std::uint32_t value = 0;
  for (std::uint64_t i = 0; i < width; ++i) {
    value |= std::uint32_t{(*bytes)[offset + i]} << (8 * i);
  }
  switch (geometry_.kind) {
    case fat_kind::fat12: return (cluster & 1) != 0 ? value >> 4 : value & 0x0FFF;
    case fat_kind::fat16: return value;
    case fat_kind::fat32: return value & 0x0FFFFFFF;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> fat_table::next_cluster(std::uint32_t cluster) {
  const auto next = entry(cluster);
  // Markers (end, bad, reserved) all lie above the last cluster of a valid volume.
  if (!next || !geometry_.is_cluster(*next)) return std::nullopt;
  return next;
}

std::uint64_t fat_table::count_free_clusters() {
  switch (geometry_.kind) {
    // A FAT12 has at most 4,084 clusters, and its entries straddle bytes.
    case fat_kind::fat12: return count_free_entries(2, geometry_.cluster_count);
    case fat_kind::fat16: return count_free_in_words<std::uint16_t>(0xFFFF);
    case fat_kind::fat32: return count_free_in_words<std::uint32_t>(0x0FFFFFFF);
  }
  return 0;
}

template <class Word>
std::uint64_t fat_table::count_free_in_words(Word mask) {
  constexpr std::uint64_t chunk_words = chunk_bytes / sizeof(Word);
  const std::uint64_t end = std::uint64_t{geometry_.cluster_count} + 2;
  const std::uint64_t pieces = (end + chunk_words - 1) / chunk_words;
  std::uint64_t threads = 1;
  if (image_.allows_concurrent_reads() && fat_bytes_ >= 2 * bytes_per_thread) {
    threads =
        std::min<std::uint64_t>({fat_bytes_ / bytes_per_thread, most_threads, usable_processors()});
  }
  const std::uint64_t share = (pieces + threads - 1) / threads;
  // Everything the threads write is made here, one part for each: they allocate nothing. The
  // pieces' buffers are left unwritten, so that each thread's pages are first touched by it.
  const std::size_t chunks_size = static_cast<std::size_t>(threads * chunk_words);
  const std::unique_ptr<Word[]> chunks = std::make_unique_for_overwrite<Word[]>(chunks_size);
  std::vector<std::uint8_t> failed(static_cast<std::size_t>(pieces));
  std::vector<std::uint64_t> counts(static_cast<std::size_t>(threads));
  run_on_threads(static_cast<std::size_t>(threads), [&](std::size_t t) {
    const std::uint64_t first = std::min(pieces, t * share);
    const std::uint64_t last = std::min(pieces, first + share);
    counts[t] =
        count_free_words<Word>(image_, geometry_.fat_offset, end, first, last, mask,
                               std::span(chunks.get() + t * chunk_words, chunk_words), failed);
  });
  std::uint64_t free = 0;
  for (const std::uint64_t count : counts) free += count;
  // A piece that could not be read whole is read an entry at a time, as far as it can be.
  for (std::uint64_t piece = 0; piece < pieces; ++piece) {
    if (failed[piece] == 0) continue;
    const std::uint64_t start = std::max<std::uint64_t>(piece * chunk_words, 2);
    const std::uint64_t words = std::min((piece + 1) * chunk_words, end) - start;
    free +=
        count_free_entries(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(words));
  }
  return free;
}

std::uint64_t fat_table::count_free_entries(std::uint32_t first, std::uint32_t count) {
  std::uint64_t free = 0;
  for (std::uint32_t cluster = first; cluster - first < count; ++cluster) {
    if (entry(cluster) == 0u) ++free;
  }
  return free;
}

}  // namespace vux
