/*
 * Checks dos_stamp_of at both ends of the DOS range, one second inside and one outside, and far
 * beyond them. Date and time are compared apart, since a clamped stamp must replace both: 08:00 on
 * a day in 1975 becomes midnight on 1 January 1980, not 08:00.
 */
#include "platform/host_entry.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/local_time.h"

namespace vux {
namespace {

using testing::local_time;

TEST(host_entry, times_pack_as_dos_packs_them_within_1980_to_2107) {
  const std::uint16_t first_day = pack_dos_date(1980, 1, 1);
  const std::uint16_t last_day = pack_dos_date(2107, 12, 31);
  // Seconds are kept in units of two, so 23:59:59 and 23:59:58 give this same value.
  const std::uint16_t last_second = pack_dos_time(23, 59, 58);
  const struct {
    const char* what;
    // The extremes of time_t reach the branch where no calendar time can be made.
    std::time_t t;
    std::uint16_t date;
    std::uint16_t time;
  } cases[] = {
      {"an ordinary time, odd seconds rounded down", local_time(2026, 7, 14, 13, 45, 31),
       pack_dos_date(2026, 7, 14), pack_dos_time(13, 45, 30)},
      {"the first second DOS knows", local_time(1980, 1, 1, 0, 0, 0), first_day, 0},
      {"the second before it", local_time(1979, 12, 31, 23, 59, 59), first_day, 0},
      {"1975", local_time(1975, 6, 1, 8, 0, 0), first_day, 0},
      {"the epoch's dawn", std::numeric_limits<std::time_t>::min(), first_day, 0},
      {"the last second DOS knows", local_time(2107, 12, 31, 23, 59, 59), last_day, last_second},
      {"the year after", local_time(2108, 1, 1, 0, 0, 0), last_day, last_second},
      {"2150", local_time(2150, 6, 15, 12, 0, 0), last_day, last_second},
      {"beyond any calendar", std::numeric_limits<std::time_t>::max(), last_day, last_second},
  };
  for (const auto& c : cases) {
    const dos_stamp stamp = dos_stamp_of(c.t);
    EXPECT_EQ(stamp.date, c.date) << c.what;
    EXPECT_EQ(stamp.time, c.time) << c.what;
  }
}

}  // namespace
}  // namespace vux
