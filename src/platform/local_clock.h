#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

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

  // One slot per UTC day of the DOS years (its index counted from the first), in blocks of
  // neighbouring days made when one of them is first met, so that a run that stamps a few
  // times fills a block or two: the day's offset, a marker for a day that holds a change, or
  // one for a day not met yet.
  class day_slots {
   public:
    long& operator[](std::size_t index);

   private:
    static constexpr std::size_t block_days = 256;
    std::vector<std::unique_ptr<long[]>> blocks_;
  };

  day_slots day_offsets_;
  day_slots midnight_offsets_;  // the offset at each day's start, likewise
};

/// The same without remembering anything.
dos_stamp dos_stamp_of(std::time_t t);

}  // namespace vux
