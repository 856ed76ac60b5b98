#pragma once

#include <cstdint>
#include <ctime>
#include <unordered_map>

namespace vux {

/// A DOS date and time pair.
struct dos_stamp {
  std::uint16_t date = 0;
  std::uint16_t time = 0;
  friend bool operator==(const dos_stamp&, const dos_stamp&) = default;
};

/// Turns host times into DOS stamps in local time, 1980 to 2107 (earlier times become the
/// first moment of 1980, later ones the last of 2107). Remembers the UTC offset of each day
/// it has seen that has one offset all day, since the time-zone rules are costly to apply
/// and the times of a folder gather on few days.
class local_clock {
 public:
  dos_stamp stamp_of(std::time_t t);

 private:
  // The offset at the UTC midnight that begins `day`; LONG_MIN when the host cannot tell.
  long offset_at_midnight(std::int64_t day);

  std::unordered_map<std::int64_t, long> day_offsets_;       // UTC day -> offset, or LONG_MIN
  std::unordered_map<std::int64_t, long> midnight_offsets_;  // UTC day -> offset at its start
};

/// The same without remembering anything.
dos_stamp dos_stamp_of(std::time_t t);

}  // namespace vux
