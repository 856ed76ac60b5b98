/*
 * Shows a stretch of one byte source as a source of its own, starting at offset 0. Both forms of
 * disk_window go through window_over, which cuts the stretch to the disk, and differ in whether
 * the window keeps the disk alive.
 */
#include "disk/source/disk_window.h"

#include <algorithm>

namespace vux {
namespace {

class window_source final : public byte_source {
 public:
  window_source(const byte_source& disk, std::unique_ptr<byte_source> owned, std::uint64_t offset,
                std::uint64_t size)
      : disk_(disk), owned_(std::move(owned)), offset_(offset), size_(size) {}

  std::uint64_t size() const override { return size_; }
  bool allows_concurrent_reads() const override { return disk_.allows_concurrent_reads(); }

  bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    if (!lies_within(offset, out.size(), size_)) return false;
    // The window lies inside the disk, so this sum cannot wrap.
    return disk_.read(offset_ + offset, out);
  }

 private:
  const byte_source& disk_;
  std::unique_ptr<byte_source> owned_;  // null when the disk is borrowed
  std::uint64_t offset_;
  std::uint64_t size_;
};

std::unique_ptr<byte_source> window_over(const byte_source& disk,
                                         std::unique_ptr<byte_source> owned, std::uint64_t offset,
                                         std::uint64_t size) {
  const std::uint64_t whole = disk.size();
  // The start is cut first, so `whole - start` cannot wrap: 200 bytes from 900 on a disk of 1000
  // become 100.
  const std::uint64_t start = std::min(offset, whole);
  return std::make_unique<window_source>(disk, std::move(owned), start,
                                         std::min(size, whole - start));
}

}  // namespace

std::unique_ptr<byte_source> disk_window(std::unique_ptr<byte_source> disk, std::uint64_t offset,
                                         std::uint64_t size) {
  // Taken before the move empties `disk`; the object itself stays where it is, so the reference
  // holds. REQUIRES: `disk` is not null.
  const byte_source& view = *disk;
  return window_over(view, std::move(disk), offset, size);
}

std::unique_ptr<byte_source> disk_window(const byte_source& disk, std::uint64_t offset,
                                         std::uint64_t size) {
  return window_over(disk, nullptr, offset, size);
}

}  // namespace vux
