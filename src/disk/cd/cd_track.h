#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vux {

/// How the sectors of a CD track are kept in its file: the bytes each takes, and where in
/// them its 2,048 bytes of user data lie (0 for MODE1/2048, 16 after the sync and header of
/// a raw MODE1 sector, 24 after those and the XA subheader of a raw MODE2 one, 8 after the
/// subheader of MODE2/2336). A raw sector's own header has the last word on its mode.
struct cd_sector_layout {
  std::uint32_t size = 2048;
  std::uint32_t data_at = 0;

  bool raw() const { return size == 2352; }
  friend bool operator==(const cd_sector_layout&, const cd_sector_layout&) = default;
};

inline constexpr cd_sector_layout cd_cooked_sectors{2048, 0};
inline constexpr cd_sector_layout cd_raw_mode1_sectors{2352, 16};
inline constexpr cd_sector_layout cd_raw_mode2_sectors{2352, 24};
inline constexpr cd_sector_layout cd_mode2_2336_sectors{2336, 8};

/// Where a CD image's first data track lies in its track file: the drive that the image is.
struct cd_data_track {
  std::string file;                      // as the sheet records it; empty: the sheet's own image
  std::uint64_t offset = 0;              // bytes into the file of its first sector (INDEX 01)
  std::optional<std::uint64_t> sectors;  // nothing: the track runs to the end of its file
  cd_sector_layout layout;

  friend bool operator==(const cd_data_track&, const cd_data_track&) = default;
};

/// What reading a cue sheet, a table of contents or a CloneCD sheet gives: the data track,
/// or why there is none (worded to follow "<name>: ").
struct cd_sheet_result {
  std::optional<cd_data_track> track;
  std::string problem;
};

/// The frames (1/75 s, a sector each) of a time "mm:ss:ff"; nothing when it is not one.
std::optional<std::uint64_t> cd_frames_of(std::string_view time);

}  // namespace vux
