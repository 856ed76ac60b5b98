/*
 * Finds the first data track of a Nero image, whose chunks lie after the track data. chunks_start
 * reads the file's last 12 bytes to learn where the chunks begin; read_nrg_image loads everything
 * from there to the end and steps through it. The first chunk that dao_tracks or tao_tracks can
 * read decides the result, and layout_of picks the data track in it. Offsets and lengths come from
 * the file, so they are checked before use.
 */
#include "disk/cd/nrg_image.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "disk/source/byte_order.h"

namespace vux {
namespace {

constexpr std::uint64_t max_footer_bytes = 1 << 20;
constexpr std::size_t max_chunks = 4096;
const std::string damaged = "a damaged Nero image";

bool is_id(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view id) {
  // The length test runs first, so the four bytes compared lie inside the span.
  return bytes.size() >= at + 4 &&
         std::equal(id.begin(), id.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// Where the chunks begin: nothing when `file` has no Nero footer.
std::optional<std::uint64_t> chunks_start(const byte_source& file) {
  std::array<std::uint8_t, 12> tail{};
  if (file.size() < tail.size() || !file.read(file.size() - tail.size(), tail)) {
    return std::nullopt;
  }
  // A NER5 footer fills all 12 bytes, its id before a 64-bit offset. A NERO footer is the last 8,
  // with a 32-bit offset, so its id is sought 4 bytes in.
  if (is_id(tail, 0, "NER5")) return read_be64(tail, 4);
  if (is_id(tail, 4, "NERO")) return read_be32(tail, 8);
  return std::nullopt;
}

// The layout of a track's sectors, by the mode Nero records and the size of a sector; nothing
// for audio and for what holds no 2,048 bytes of user data a sector.
std::optional<cd_sector_layout> layout_of(std::uint32_t mode, std::uint32_t size) {
  const bool data = mode == 0x00 || mode == 0x02 || mode == 0x03 || mode == 0x05 || mode == 0x06;
  if (!data) return std::nullopt;
  if (size == 2048) return cd_cooked_sectors;
  if (size == 2336) return cd_mode2_2336_sectors;
  if (size == 2352)
    return mode == 0x06 || mode == 0x03 ? cd_raw_mode2_sectors : cd_raw_mode1_sectors;
  return std::nullopt;
}

// Serves the ETN2 and ETNF chunks, from which no sector size is read. Other modes get 2,352, and
// layout_of still drops those that are not data.
std::uint32_t size_of_mode(std::uint32_t mode) {
  switch (mode) {
    case 0x00:
    case 0x02: return 2048;
    case 0x03: return 2336;
    default: return 2352;
  }
}

struct nrg_track {
  std::uint64_t start = 0, end = 0;  // bytes of the file: INDEX 01, and the track's end
  std::uint32_t mode = 0, size = 0;
};

// The tracks of a DAOX (wide offsets) or DAOI chunk.
std::optional<std::vector<nrg_track>> dao_tracks(std::span<const std::uint8_t> chunk, bool wide) {
  constexpr std::size_t header = 22;
  // The entry sizes follow from the last field read: a 64-bit end at 34 closes 42 bytes, a 32-bit
  // one at 26 closes 30.
  const std::size_t entry = wide ? 42 : 30;
  if (chunk.size() < header) return std::nullopt;
  std::vector<nrg_track> tracks;
  // Bytes at the end too few for a whole entry are ignored, while tao_tracks refuses such a chunk.
  for (std::size_t at = header; at + entry <= chunk.size(); at += entry) {
    nrg_track t;
    t.size = read_be16(chunk, at + 12);
    t.mode = chunk[at + 14];
    t.start = wide ? read_be64(chunk, at + 26) : read_be32(chunk, at + 22);
    t.end = wide ? read_be64(chunk, at + 34) : read_be32(chunk, at + 26);
    tracks.push_back(t);
  }
  return tracks;
}

// The tracks of an ETN2 (wide offsets) or ETNF chunk.
std::optional<std::vector<nrg_track>> tao_tracks(std::span<const std::uint8_t> chunk, bool wide) {
  const std::size_t entry = wide ? 32 : 20;
  if (chunk.size() % entry != 0) return std::nullopt;
  std::vector<nrg_track> tracks;
  for (std::size_t at = 0; at + entry <= chunk.size(); at += entry) {
    nrg_track t;
    t.start = wide ? read_be64(chunk, at) : read_be32(chunk, at);
    const std::uint64_t length = wide ? read_be64(chunk, at + 8) : read_be32(chunk, at + 4);
    t.mode = read_be32(chunk, at + (wide ? 16 : 8));
    t.size = size_of_mode(t.mode);
    // Tested before the addition, as a sum that wrapped would give an end that looks small and
    // valid.
    if (length > UINT64_MAX - t.start) return std::nullopt;
    t.end = t.start + length;
    tracks.push_back(t);
  }
  return tracks;
}

}  // namespace

bool is_nrg_image(const byte_source& file) { return chunks_start(file).has_value(); }

cd_sheet_result read_nrg_image(const byte_source& file) {
  const std::optional<std::uint64_t> start = chunks_start(file);
  // The order matters: the start must be below the file's size before the subtraction, and the
  // limit holds before the footer is allocated.
  if (!start || *start >= file.size() || file.size() - *start > max_footer_bytes) {
    return {std::nullopt, damaged};
  }
  std::vector<std::uint8_t> footer(static_cast<std::size_t>(file.size() - *start));
  if (!file.read(*start, footer)) return {std::nullopt, damaged};
  std::size_t at = 0;
  // Each turn needs the 8 bytes of an id and a length, and moves on by at least as many.
  for (std::size_t chunk = 0; chunk < max_chunks && at + 8 <= footer.size(); ++chunk) {
    const std::uint32_t length = read_be32(footer, at + 4);
    if (is_id(footer, at, "END!")) break;
    // The loop condition gives at + 8 <= footer.size(), so this subtraction cannot wrap, and
    // subspan stays within the footer.
    if (length > footer.size() - at - 8) return {std::nullopt, damaged};
    const std::span<const std::uint8_t> data = std::span(footer).subspan(at + 8, length);
    std::optional<std::vector<nrg_track>> tracks;
    if (is_id(footer, at, "DAOX")) tracks = dao_tracks(data, true);
    if (is_id(footer, at, "DAOI")) tracks = dao_tracks(data, false);
    if (is_id(footer, at, "ETN2")) tracks = tao_tracks(data, true);
    if (is_id(footer, at, "ETNF")) tracks = tao_tracks(data, false);
    // Advanced before the continue below, so a skipped chunk is not read again.
    at += 8 + std::size_t{length};
    // Empty both for a chunk of another kind and for a track chunk that does not parse; the search
    // goes on after either.
    if (!tracks) continue;
    for (const nrg_track& t : *tracks) {
      const std::optional<cd_sector_layout> layout = layout_of(t.mode, t.size);
      if (!layout) continue;
      // Track data must end at or before the chunks, and an end before the start would wrap the
      // length.
      if (t.end < t.start || t.end > *start) return {std::nullopt, damaged};
      // A part of a sector at the end is dropped: 4,800 bytes of 2,352-byte sectors count as 2.
      // The empty file name stands for the image itself.
      return {cd_data_track{{}, t.start, (t.end - t.start) / layout->size, *layout}, {}};
    }
    // Later track chunks are not tried once one has been read, even if it lists no data track or
    // no track at all.
    return {std::nullopt, "a Nero image with no data track"};
  }
  // Reached when the chunks end, or their limit is met, before a readable track chunk.
  return {std::nullopt, damaged};
}

}  // namespace vux
