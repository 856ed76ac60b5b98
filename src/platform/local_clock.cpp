#include "platform/local_clock.h"

#include <algorithm>
#include <climits>

#include "platform/file_entry.h"

namespace vux {
namespace {

constexpr int first_year = 1980;
constexpr int last_year = 2107;
constexpr std::int64_t seconds_per_day = 86400;
constexpr long no_offset = LONG_MIN;      // the day holds a change of offset
constexpr long not_asked = LONG_MIN + 1;  // a day or midnight not met yet

// The UTC days whose times can show as a DOS date, with a day to spare at each end for the
// offsets; times outside them go the slow way, which holds them to 1980 and 2107.
constexpr std::int64_t first_day = 3651;  // 1979-12-31, in days since 1970-01-01
constexpr std::int64_t last_day = 50403;  // 2108-01-01

const dos_stamp earliest{pack_dos_date(first_year, 1, 1), pack_dos_time(0, 0, 0)};
const dos_stamp latest{pack_dos_date(last_year, 12, 31), pack_dos_time(23, 59, 58)};

dos_stamp stamp_of_fields(int year, int month, int day, int hours, int minutes, int seconds) {
  if (year < first_year) return earliest;
  if (year > last_year) return latest;
  // A leap second reads 60; DOS's field stops at 58.
  if (seconds > 59) seconds = 59;
  return {pack_dos_date(year, month, day), pack_dos_time(hours, minutes, seconds)};
}

std::int64_t floor_divide(std::int64_t a, std::int64_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// The offset from UTC in force at `t`, or no_offset when the host cannot tell.
long offset_at(std::time_t t) {
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return no_offset;
  return local.tm_gmtoff;
}

// The calendar date of a count of days since 1970-01-01 (the proleptic Gregorian calendar).
void civil_from_days(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = floor_divide(days, 146097);
  const std::int64_t day_of_era = days - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t month_index = (5 * day_of_year + 2) / 153;
  day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
}

// Enough slots for every day of the DOS years, and one midnight more.
constexpr std::size_t slot_count = last_day - first_day + 2;

}  // namespace

long& local_clock::day_slots::operator[](std::size_t index) {
  if (blocks_.empty()) blocks_.resize((slot_count + block_days - 1) / block_days);
  std::unique_ptr<long[]>& block = blocks_[index / block_days];
  if (!block) {
    block = std::make_unique_for_overwrite<long[]>(block_days);
    std::fill_n(block.get(), block_days, not_asked);
  }
  return block[index % block_days];
}

long local_clock::offset_at_midnight(std::int64_t day) {
  // Each midnight is shared by two days, and the days of a folder are often neighbours.
  long& offset = midnight_offsets_[static_cast<std::size_t>(day - first_day)];
  if (offset == not_asked) offset = offset_at(static_cast<std::time_t>(day * seconds_per_day));
  return offset;
}

dos_stamp dos_stamp_of(std::time_t t) {
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return t < 0 ? earliest : latest;
  return stamp_of_fields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                         local.tm_min, local.tm_sec);
}

dos_stamp local_clock::stamp_of(std::time_t t) {
  const std::int64_t day = floor_divide(t, seconds_per_day);
  if (day < first_day || day > last_day) return dos_stamp_of(t);
  long& day_offset = day_offsets_[static_cast<std::size_t>(day - first_day)];
  if (day_offset == not_asked) {
    // No zone changes its offset twice within a day, so one offset at both midnights is one
    // offset all day; a change at the second midnight itself only costs the day its memo.
    const long offset = offset_at_midnight(day);
    const bool one_offset = offset != no_offset && offset == offset_at_midnight(day + 1);
    day_offset = one_offset ? offset : no_offset;
  }
  if (day_offset == no_offset) return dos_stamp_of(t);
  const std::int64_t local = static_cast<std::int64_t>(t) + day_offset;
  const std::int64_t local_day = floor_divide(local, seconds_per_day);
  const std::int64_t second_of_day = local - local_day * seconds_per_day;
  int year, month, month_day;
  civil_from_days(local_day, year, month, month_day);
  return stamp_of_fields(year, month, month_day, static_cast<int>(second_of_day / 3600),
                         static_cast<int>(second_of_day / 60 % 60),
                         static_cast<int>(second_of_day % 60));
}

}  // namespace vux
