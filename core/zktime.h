// Moments of the plan as seconds values, and the date formats of the plan.
//
// A seconds value is a signed 32-bit count of seconds since 1970-01-01 00:00:00
// of a wall clock at UTC+8 (for such a clock, the Unix time of the moment). A
// day value D and a seconds value s are the same moment when
// D = (s + 28800) / 86400 + 25569. Calendar fields of a seconds value always
// come from that fixed clock, never from the machine's time zone.
#pragma once

#include "platform/datetime.h"
#include "platform/types.h"

#include <cstdint>
#include <string>
#include <vector>

// Time precision kinds: which fields of a time remain. 5 clears the milliseconds,
// 4 also the seconds, 3 also the minutes, 2 also the hours.
constexpr int TimePrecisionKind = 3; // times entered in dialogs are whole hours

class TZkTime {
public:
    // The current time from the program's clock.
    TZkTime();
    explicit TZkTime(int seconds) : seconds_(seconds) {}
    explicit TZkTime(TDateTime day) { SetDateTime(day); }

    int GetSeconds() const { return seconds_; }
    // Stores the seconds value of the day value and returns it.
    int SetDateTime(TDateTime day);
    TDateTime ToDateTime() const { return SecondsToDateTime(seconds_); }
    void DecodeDate(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day) const;
    void DecodeDateTime(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::uint16_t& hour,
                        std::uint16_t& minute, std::uint16_t& second, std::uint16_t& msec) const;
    // The held time cut to a precision kind; kinds other than 2 to 5 change nothing.
    TDateTime Truncate(int kind) const;
    static TDateTime TruncateTime(TDateTime day, int kind);

    static TDateTime SecondsToDateTime(int seconds);
    static int DateTimeToSeconds(TDateTime day);
    // 00:00 of day 1 of the month that lies months after the day value's month.
    static TDateTime FirstDayOfMonthAfter(TDateTime day, int months);
    // First and last second of the held time's month.
    void GetMonthBounds(int& first, int& last) const;
    std::uint16_t DaysInMonth() const;

private:
    std::int32_t seconds_ = 0;
};

// (s + 28800) / 86400 + 25569, in extended precision with a 64-bit sum.
TDateTime SecondsToDateTime(int seconds);
TDateTime TimeValueToDateTime(int seconds);
// (D - 25569) * 86400 - 28800 in extended precision, truncated toward zero; a
// result within a microsecond of a whole second is that second.
int DateTimeToSeconds(TDateTime day);
int DateTimeToTimeValue(TDateTime day);
// True when the day value is a moment a seconds value can hold (1901-12-14
// 04:45:52 to 2038-01-19 11:14:07); dialogs refuse other dates as input.
bool FitsSecondsValue(TDateTime day);
// The first (00:00:00) and the last second (23:59:59) of the day value's day.
int DateToSeconds(TDateTime day);
int DateToDayEndSeconds(TDateTime day);

// Date-format kinds 0 to 7; any other kind has the empty pattern (the
// formatter's default form).
UnicodeString GetDateFormatPattern(int kind);
// GBK text of a date in a date-format kind.
std::string FormatDateByKind(TDateTime day, int kind);
std::string FormatSecondsAsDate(int seconds, int kind);
std::string FormatDateTimeAsDate(TDateTime day, int kind);
// A date with the chosen parts, joined by hyphens: yyyy-mm-dd, yyyy-mm, mm-dd ...
std::string FormatDateParts(TDateTime day, bool year, bool month, bool dayShown);
// One character: "日" for Sunday to "六" for Saturday.
UnicodeString GetWeekdayName(TDateTime day);
// The dates (00:00) of the month that fall on the weekday (1 Sunday .. 7 Saturday);
// empty for an impossible year or month.
std::vector<TDateTime> GetWeekdayDatesOfMonth(int year, int month, int weekday);

// The creation, last-access and last-write times of a file as seconds values;
// false when the file is missing or cannot be read.
bool GetFileTimes(const UnicodeString& path, int& creation, int& lastAccess, int& lastWrite);
// Calendar fields of a seconds value on the fixed UTC+8 clock.
void SplitLocalTime(int seconds, std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::uint16_t& hour,
                    std::uint16_t& minute, std::uint16_t& second);
// The last-write date of a file as yyyymmdd; -1 when the file cannot be read.
int GetFileDateNumber(const UnicodeString& path);
