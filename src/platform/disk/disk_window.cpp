/*
 * Presents a byte range of a disk as a disk of its own, by shifting each read by the range's
 * start. The window either owns the disk or borrows it; a borrowed disk must outlive the window.
 */
#include "platform/disk/disk_window.h"

#include <algorithm>

namespace vux {
namespace {

class window_source final : public fat_image_source {
 public:
  window_source(const fat_image_source& disk, std::unique_ptr<fat_image_source> owned,
                std::uint64_t offset, std::uint64_t size)
      : disk_(disk), owned_(std::move(owned)), offset_(offset), size_(size) {}

  std::uint64_t size() const override { return size_; }

  bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    // Subtracting avoids a sum that could wrap. In a window of 100 bytes, 11 bytes at 90 are
    // refused, as only 10 remain.
    if (offset > size_ || out.size() > size_ - offset) return false;
    return disk_.read(offset_ + offset, out);
  }

 private:
  const fat_image_source& disk_;
  std::unique_ptr<fat_image_source> owned_;  // null when the disk is borrowed
  std::uint64_t offset_;
  std::uint64_t size_;
};

std::unique_ptr<fat_image_source> window_over(const fat_image_source& disk,
                                              std::unique_ptr<fat_image_source> owned,
                                              std::uint64_t offset, std::uint64_t size) {
  const std::uint64_t whole = disk.size();
  // An offset past the end gives an empty window, and a size too large is cut: 50 bytes at 80 of
  // 100 become 20.
  const std::uint64_t start = std::min(offset, whole);
  return std::make_unique<window_source>(disk, std::move(owned), start,
                                         std::min(size, whole - start));
}

}  // namespace

std::unique_ptr<fat_image_source> disk_window(std::unique_ptr<fat_image_source> disk,
                                              std::uint64_t offset, std::uint64_t size) {
  // Taken before the move empties `disk`; the object itself stays where it is, so the reference
  // holds.
  const fat_image_source& view = *disk;
  return window_over(view, std::move(disk), offset, size);
}

std::unique_ptr<fat_image_source> disk_window(const fat_image_source& disk, std::uint64_t offset,
                                              std::uint64_t size) {
  return window_over(disk, nullptr, offset, size);
}

}  // namespace vux
