// TDateTime: days since 1899-12-30 00:00 as a double, the fraction the time of day.
#pragma once

#include <cstdint>

using TDateTime = double;

// 1970-01-01 00:00 as a day value.
constexpr double kUnixEpochDay = 25569.0;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// False (and result untouched) for a date outside 1..9999.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
TDateTime EncodeDate(int year, int month, int day); // 0 for an invalid date
TDateTime EncodeTime(int hour, int minute, int second, int msec);
void DecodeDate(TDateTime d, int& year, int& month, int& day);
void DecodeTime(TDateTime d, int& hour, int& minute, int& second, int& msec);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime d);

namespace platform {

// Seconds since 1970-01-01 00:00 UTC from the one clock of the program; tests
// can set it so that "today" and "now" are fixed.
std::int64_t CurrentUnixTime();
void SetFixedClock(std::int64_t unixSeconds);
void ClearFixedClock();

} // namespace platform
