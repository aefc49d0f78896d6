/*
 * Converts between calendar dates, times of day and day values, and writes a day value as text.
 * Dates pass through a count of days since 1970-01-01, which kUnixEpochDay shifts to the start of
 * the day values; times of day are the fraction, handled as whole milliseconds. FormatDateTime
 * decodes its value once and then walks the pattern run by run. The clock is separate: it gives
 * the system time unless a fixed time is set.
 */
#include "platform/datetime.h"

#include <atomic>
#include <cmath>
#include <ctime>

namespace {

// Days from 0001-01-01 to the date (proleptic Gregorian), 0-based.
std::int64_t DaysFromCivil(int y, int m, int d)
{
    // Years are counted from March, so that the leap day comes last; January and February belong
    // to the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0: 1 March gives 0 and 1 January gives (153 * 10 + 2) / 5
    // = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468; // days since 1970-01-01
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days before the division: the last day of a cycle, 146096,
    // gives 145999 / 365 = 399, and without the last term it would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

std::atomic<bool> g_fixed{false};
std::atomic<std::int64_t> g_fixedTime{0};

} // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    result = static_cast<double>(DaysFromCivil(year, month, day)) + kUnixEpochDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    // 0 is also the day value of 1899-12-30, so a caller that must tell an invalid date apart
    // needs TryEncodeDate.
    TDateTime d = 0;
    TryEncodeDate(year, month, day, d);
    return d;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    return (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
}

void DecodeDate(TDateTime d, int& year, int& month, int& day)
{
    std::int64_t days = static_cast<std::int64_t>(std::floor(d)) - static_cast<std::int64_t>(kUnixEpochDay);
    CivilFromDays(days, year, month, day);
}

void DecodeTime(TDateTime d, int& hour, int& minute, int& second, int& msec)
{
    double frac = std::fabs(d - std::trunc(d));
    std::int64_t ms = static_cast<std::int64_t>(std::llround(frac * 86400000.0));
    // A fraction just below 1 can round up to a whole day. It is held at 23:59:59.999, because
    // hour 24 is no time of day and DecodeDate would not move on to the next date.
    if (ms >= 86400000) ms = 86399999;
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime d)
{
    // 1899-12-30 was a Saturday (7).
    std::int64_t days = static_cast<std::int64_t>(std::floor(d));
    // The second modulo brings negative day values into 0..6 as well. Day 0 gives 6, returned as
    // 7, Saturday.
    std::int64_t w = ((days + 6) % 7 + 7) % 7; // 0 = Sunday
    return static_cast<int>(w) + 1;
}

UnicodeString FormatDateTime(const UnicodeString& pattern, TDateTime d)
{
    if (pattern.empty()) {
        int h, n, s, ms;
        DecodeTime(d, h, n, s, ms);
        return FormatDateTime(h == 0 && n == 0 && s == 0 && ms == 0 ? u"yyyy-mm-dd" : u"yyyy-mm-dd hh:nn:ss", d);
    }
    int year, month, day, hour, minute, second, msec;
    DecodeDate(d, year, month, day);
    DecodeTime(d, hour, minute, second, msec);
    auto number = [](int value, std::size_t width) {
        std::u16string digits;
        for (unsigned v = static_cast<unsigned>(value < 0 ? -value : value); v > 0 || digits.empty(); v /= 10)
            digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
        while (digits.size() < width) digits.insert(digits.begin(), u'0');
        return digits;
    };
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
    UnicodeString out;
    bool afterHour = false;
    for (std::size_t i = 0; i < pattern.size();) {
        const char16_t c = pattern[i];
        if (c == u'\'' || c == u'"') {
            std::size_t end = pattern.find(c, i + 1);
            // A quote that is never closed takes the rest of the pattern as text, and i then
            // passes the end of the pattern.
            if (end == UnicodeString::npos) end = pattern.size();
            out += pattern.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        const char16_t letter = lower(c);
        std::size_t run = 1;
        while (i + run < pattern.size() && lower(pattern[i + run]) == letter) ++run;
        switch (letter) {
        case u'y': out += run <= 2 ? number(year % 100, 2) : number(year, 4); break;
        // Separators keep afterHour set, while a year, month or day run clears it: "hh:mm dd/mm"
        // gives hour, minute, day, month.
        case u'm': out += afterHour ? number(minute, run > 1 ? 2 : 1) : number(month, run > 1 ? 2 : 1); break;
        case u'd': out += number(day, run > 1 ? 2 : 1); break;
        case u'h': out += number(hour, run > 1 ? 2 : 1); break;
        case u'n': out += number(minute, run > 1 ? 2 : 1); break;
        case u's': out += number(second, run > 1 ? 2 : 1); break;
        case u'z': out += number(msec, run >= 3 ? 3 : 1); break;
        default: out.append(run, c); break;
        }
        if (letter == u'h') afterHour = true;
        else if (letter == u'm' || letter == u'y' || letter == u'd') afterHour = false;
        i += run;
    }
    return out;
}

namespace platform {

std::int64_t CurrentUnixTime()
{
    if (g_fixed.load()) return g_fixedTime.load();
    return static_cast<std::int64_t>(std::time(nullptr));
}

void SetFixedClock(std::int64_t unixSeconds)
{
    // The time is stored before the flag, so a thread that sees the flag set does not read the
    // time from before this call.
    g_fixedTime.store(unixSeconds);
    g_fixed.store(true);
}

void ClearFixedClock() { g_fixed.store(false); }

} // namespace platform
