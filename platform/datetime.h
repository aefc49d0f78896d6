// TDateTime: days since 1899-12-30 00:00 as a double, the fraction the time of day.
#pragma once

#include "platform/types.h"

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

// A day value written with a pattern of format letters (case-insensitive):
// yyyy or yy the year, m or mm the month (minutes right after an hour), d or dd
// the day, h or hh the hour of 24, n or nn minutes, s or ss seconds, zzz
// milliseconds; text in single or double quotes is copied without the quotes,
// any other character as it is. The empty pattern gives the short date
// "yyyy-mm-dd", followed by " hh:nn:ss" when the time of day is not 00:00.
UnicodeString FormatDateTime(const UnicodeString& pattern, TDateTime d);

namespace platform {

// Seconds since 1970-01-01 00:00 UTC from the one clock of the program; tests
// can set it so that "today" and "now" are fixed.
std::int64_t CurrentUnixTime();
void SetFixedClock(std::int64_t unixSeconds);
void ClearFixedClock();

} // namespace platform
