#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace vux {

/// The bytes of a disk image, read at explicit offsets. Every read is checked against the
/// image's size, so nothing outside it is ever touched. Reads do not change the source, so
/// one source may serve several readers, one read at a time.
class byte_source {
 public:
  virtual ~byte_source() = default;

  virtual std::uint64_t size() const = 0;

  /// Fills `out` with the bytes at `offset`. False, with `out` unspecified, when any of them
  /// lies beyond the image or the read fails.
  virtual bool read(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;

  /// True when `read` may be called from several threads at once. A source that reads
  /// through a library, or keeps anything between reads, says no.
  virtual bool allows_concurrent_reads() const { return false; }
};

/// True when the `length` bytes from `offset` lie inside `size` bytes; no sum can overflow.
constexpr bool lies_within(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  return offset <= size && length <= size - offset;
}

/// The image file (or block device) at `path`, opened read-only; nothing when it cannot be
/// opened or is anything else.
std::unique_ptr<byte_source> open_file_source(const std::string& path);

/// The first `size` bytes of the open file `fd`, which the source now owns and closes.
std::unique_ptr<byte_source> file_source_of(int fd, std::uint64_t size);

/// An image held in memory. REQUIRES: `bytes` outlives the source; they are not copied.
std::unique_ptr<byte_source> memory_source(std::span<const std::uint8_t> bytes);

}  // namespace vux
