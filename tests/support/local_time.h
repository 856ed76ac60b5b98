#pragma once

#include <ctime>

namespace vux::testing {

/// The host time of a calendar date and clock time in the local time zone.
std::time_t local_time(int year, int month, int day, int hour, int minute, int second);

}  // namespace vux::testing
