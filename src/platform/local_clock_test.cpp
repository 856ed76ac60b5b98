/*
 * Holds the two ways of making a DOS stamp, the clock that remembers offsets and the plain
 * function, first to a table of expected stamps at the edges of the DOS range, then to each other
 * across several time zones. The second test switches the process's TZ for each zone, so the
 * switch must come before any time of that zone is converted.
 */
#include "platform/local_clock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "platform/file_entry.h"
#include "support/local_time.h"

namespace vux {
namespace {

using testing::local_time;

TEST(local_clock, times_pack_as_dos_packs_them_within_1980_to_2107) {
  const std::uint16_t first_day = pack_dos_date(1980, 1, 1);
  const std::uint16_t last_day = pack_dos_date(2107, 12, 31);
  const std::uint16_t last_second = pack_dos_time(23, 59, 58);
  const struct {
    const char* what;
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
  local_clock clock;
  for (const auto& c : cases) {
    for (const dos_stamp stamp : {dos_stamp_of(c.t), clock.stamp_of(c.t)}) {
      EXPECT_EQ(stamp.date, c.date) << c.what;
      EXPECT_EQ(stamp.time, c.time) << c.what;
    }
  }
}

// Sets the process's time zone for the test's length.
class time_zone {
 public:
  explicit time_zone(const char* zone) {
    // Copied into a string, since the setenv below may overwrite or move the text getenv points
    // to.
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~time_zone() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Empty when TZ was not set at all, so that the destructor removes the variable instead of
  // giving it a value.
  std::optional<std::string> saved_;
};

long offset_at(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}

// The remembered offsets give what the time-zone rules give, in zones whose offsets change
// by the hour, by half an hour and at odd minutes, most of all around each change.
TEST(local_clock, remembered_days_agree_with_the_zone_rules) {
  for (const char* zone : {"UTC", "Europe/Berlin", "America/St_Johns", "Australia/Lord_Howe",
                           "Asia/Gaza", "America/Sao_Paulo"}) {
    // The C library may quietly use UTC for a zone it has no data for, and the test would then
    // pass without trying that zone. A skip ends the whole test, later zones included.
    if (std::string(zone) != "UTC" && std::getenv("TZDIR") == nullptr &&
        access(("/usr/share/zoneinfo/" + std::string(zone)).c_str(), R_OK) != 0) {
      GTEST_SKIP() << "no time-zone data for " << zone;
    }
    const time_zone in_zone(zone);
    // A new clock for each zone, as remembered offsets hold only for the zone they were read in.
    local_clock clock;
    const std::time_t from = local_time(1975, 1, 1, 0, 0, 0);
    const std::time_t to = local_time(2040, 1, 1, 0, 0, 0);
    int mismatches = 0;
    const auto check = [&](std::time_t t) {
      if (clock.stamp_of(t) != dos_stamp_of(t) && ++mismatches <= 5) {
        ADD_FAILURE() << zone << " at " << t;
      }
    };
    // 20011 seconds do not divide a day: each day gets four or five samples at shifting hours, the
    // first filling its slot and the later ones reading it.
    for (std::time_t t = from; t < to; t += 20011) check(t);
    // A window of two days around every change of offset, minute by minute.
    long last = offset_at(from);
    for (std::time_t t = from; t < to; t += 3600) {
      const long now = offset_at(t);
      if (now == last) continue;
      last = now;
      // The change lies within the hour before `t`, so the window covers both sides of it. Steps
      // of 59 seconds also vary the second within the minute.
      for (std::time_t near = t - 86400; near < t + 86400; near += 59) check(near);
    }
  }
}

}  // namespace
}  // namespace vux
