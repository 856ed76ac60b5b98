/*
 * Presents the data track of a CD image as one flat run of 2,048-byte blocks. cd_track_source
 * clips the track to its file, lets the first raw sector's header settle the layout, then gives
 * the file to a plain window or to a reader that maps each flat offset to its sector. The file is
 * moved into the result, so its size and header are read before that. raw_layout_of applies the
 * same header test to a file without a sheet.
 */
#include "disk/cd/cd_sectors.h"

#include <algorithm>
#include <array>

#include "disk/source/disk_window.h"

namespace vux {
namespace {

constexpr std::uint64_t user_bytes = 2048;

// The 12 bytes that open every raw data sector, then its address and its mode.
std::optional<cd_sector_layout> layout_of_header(std::span<const std::uint8_t, 16> header) {
  static constexpr std::array<std::uint8_t, 12> sync{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  if (!std::equal(sync.begin(), sync.end(), header.begin())) return std::nullopt;
  if (header[15] == 1) return cd_raw_mode1_sectors;
  if (header[15] == 2) return cd_raw_mode2_sectors;
  return std::nullopt;
}

class track_sectors final : public byte_source {
 public:
  track_sectors(std::unique_ptr<byte_source> file, std::uint64_t offset, std::uint64_t sectors,
                cd_sector_layout layout)
      : file_(std::move(file)), offset_(offset), sectors_(sectors), layout_(layout) {}

  std::uint64_t size() const override { return sectors_ * user_bytes; }

  bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    // Refuses a range that runs past the track as a whole, with no short read.
    if (!lies_within(offset, out.size(), size())) return false;
    while (!out.empty()) {
      const std::uint64_t sector = offset / user_bytes;
      const std::uint64_t within = offset % user_bytes;
      // A piece stops where the sector's user data ends: 100 bytes at offset 2,000 are 48 from
      // sector 0, then 52 from sector 1.
      const auto piece =
          static_cast<std::size_t>(std::min<std::uint64_t>(user_bytes - within, out.size()));
      // Flat offset 5,000 in a raw MODE1 track is byte 904 of sector 2, read at offset_ + 2 *
      // 2,352 + 16 + 904.
      if (!file_->read(offset_ + sector * layout_.size + layout_.data_at + within,
                       out.first(piece))) {
        return false;
      }
      out = out.subspan(piece);
      offset += piece;
    }
    return true;
  }

 private:
  std::unique_ptr<byte_source> file_;
  std::uint64_t offset_;
  std::uint64_t sectors_;
  cd_sector_layout layout_;
};

}  // namespace

opened<byte_source> cd_track_source(std::unique_ptr<byte_source> file, const cd_data_track& track) {
  cd_sector_layout layout = track.layout;
  // The zero test guards the division below, and the offset test keeps the subtraction there from
  // wrapping.
  if (layout.size == 0 || layout.data_at + user_bytes > layout.size ||
      track.offset >= file->size()) {
    return {nullptr, "its data track lies past the end of its file"};
  }
  // Counts whole sectors only. A track recorded as longer than the file is cut to what the file
  // holds.
  const std::uint64_t in_file = (file->size() - track.offset) / layout.size;
  const std::uint64_t sectors = std::min(track.sectors.value_or(in_file), in_file);
  if (sectors == 0) return {nullptr, "its data track lies past the end of its file"};
  if (layout.raw()) {
    std::array<std::uint8_t, 16> header{};
    const std::optional<cd_sector_layout> found =
        file->read(track.offset, header) ? layout_of_header(header) : std::nullopt;
    if (!found) return {nullptr, "its data track does not hold raw CD sectors where it starts"};
    layout = *found;
  }
  // Cooked sectors have no gaps between their user data, so no mapping by sector is needed.
  if (layout == cd_cooked_sectors) {
    return {disk_window(std::move(file), track.offset, sectors * user_bytes), {}};
  }
  return {std::make_unique<track_sectors>(std::move(file), track.offset, sectors, layout), {}};
}

std::optional<cd_sector_layout> raw_layout_of(const byte_source& file) {
  std::array<std::uint8_t, 16> header{};
  if (file.size() < 2352 || !file.read(0, header)) return std::nullopt;
  return layout_of_header(header);
}

}  // namespace vux
