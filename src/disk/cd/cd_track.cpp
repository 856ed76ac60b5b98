/*
 * Turns a "mm:ss:ff" time into a count of frames, refusing whatever departs from that form.
 */
#include "disk/cd/cd_track.h"

#include <array>

namespace vux {

std::optional<std::uint64_t> cd_frames_of(std::string_view time) {
  std::array<std::uint64_t, 3> parts{};
  std::size_t part = 0;
  std::size_t digits = 0;
  for (const char c : time) {
    if (c == ':') {
      // A colon needs digits before it, and a third one is refused before parts can be overrun.
      if (digits == 0 || ++part == parts.size()) return std::nullopt;
      digits = 0;
    } else if (c >= '0' && c <= '9' && digits < 4) {
      parts[part] = parts[part] * 10 + static_cast<std::uint64_t>(c - '0');
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  if (part != 2 || digits == 0 || parts[1] > 59 || parts[2] > 74) return std::nullopt;
  // "00:12:10" is 12 * 75 + 10 = 910 frames.
  return (parts[0] * 60 + parts[1]) * 75 + parts[2];
}

}  // namespace vux
