#include "core/zktime.h"

#include "core/record_io.h"
#include "platform/file.h"
#include "platform/text.h"

#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr std::int64_t kClockOffset = 28800; // UTC+8
constexpr long double kSecondsPerDay = 86400.0L;

void ClearTime(int kind, int& hour, int& minute, int& second, int& msec)
{
    if (kind < 2 || kind > 5) return;
    msec = 0;
    if (kind <= 4) second = 0;
    if (kind <= 3) minute = 0;
    if (kind <= 2) hour = 0;
}

std::uint16_t U16(int v) { return static_cast<std::uint16_t>(v); }

// (D - 25569) * 86400 - 28800 in extended precision, truncated toward zero. A day
// value lies a fraction of a microsecond off the second it stands for;
// truncating that would turn 13:00 into 12:59:59, so such a value is that second.
long double WholeSecondsExtended(TDateTime day)
{
    const long double s = (static_cast<long double>(day) - static_cast<long double>(kUnixEpochDay)) * kSecondsPerDay -
                          static_cast<long double>(kClockOffset);
    // rint rounds as nearbyint does (it may also raise the inexact flag, which
    // nothing reads) and is one instruction instead of a library call.
    const long double whole = std::rint(s);
    return std::fabs(s - whole) < 1e-6L ? whole : std::trunc(s);
}

// The same whole seconds as WholeSecondsExtended, found in double and integer
// arithmetic without touching the x87 unit (its truncations switch the
// rounding mode twice per call, and every date drawn or pushed comes through
// here). False, and nothing stored, where the answer is not certain: the
// caller then asks WholeSecondsExtended.
//
// Why the answers agree: for |D| <= 2^20 days, write D = w + f with w the
// integer below D; then S = (w - 25569) * 86400 - 28800 + f * 86400 exactly.
// f is exact (or, for -1 < D < 0, within 2^-53), and f * 86400 in double is
// within 2^-37 of its product, so the distance of S from the nearest whole
// second is known within 1e-10. The extended-precision s lies within 2e-8 of
// S (three roundings of 2^-64 relative on values below 2^37). Whenever S is
// more than 1e-7 away from every edge where the extended code changes its
// answer (a whole second plus or minus 1e-6), s is on the same side of that
// edge: S within 1e-6 of a whole second gives that second, anything else its
// truncation toward zero.
bool WholeSecondsFast(TDateTime day, std::int64_t& seconds)
{
    constexpr double kLargestDay = 1048576.0;           // 2^20: about 2870 years around 1900
    constexpr double kNear = 1e-6;                      // a whole second within this is that second
    constexpr double kMargin = 1e-7;                    // the uncertain band around each edge
    if (!(std::fabs(day) <= kLargestDay)) return false; // NaN, infinities and far dates
    // The tests below are arranged so that values just above and just below a
    // whole second take the same branches: plans hold both kinds, mixed.
    std::int64_t w = static_cast<std::int64_t>(day);                      // toward zero ...
    w -= static_cast<double>(w) > day;                                    // ... then down
    const double secondsOfDay = (day - static_cast<double>(w)) * 86400.0; // [0, 86400]
    const auto nearest = static_cast<std::int64_t>(secondsOfDay + 0.5);
    const double distance = std::fabs(secondsOfDay - static_cast<double>(nearest)); // exact
    const std::int64_t dayStart =
        (w - static_cast<std::int64_t>(kUnixEpochDay)) * static_cast<std::int64_t>(86400) - kClockOffset;
    if (distance < kNear - kMargin) {
        seconds = dayStart + nearest;
        return true;
    }
    if (!(distance > kNear + kMargin)) return false;
    // S lies strictly between n and n + 1: truncation toward zero.
    const std::int64_t n = dayStart + static_cast<std::int64_t>(secondsOfDay);
    seconds = n + (n < 0);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Conversions

TDateTime SecondsToDateTime(int seconds)
{
    const long double sum = static_cast<long double>(static_cast<std::int64_t>(seconds) + kClockOffset);
    return static_cast<double>(sum * (1.0L / kSecondsPerDay) + static_cast<long double>(kUnixEpochDay));
}

TDateTime TimeValueToDateTime(int seconds) { return SecondsToDateTime(seconds); }

int DateTimeToSeconds(TDateTime day)
{
    std::int64_t fast = 0;
    if (WholeSecondsFast(day, fast)) return static_cast<std::int32_t>(static_cast<std::uint32_t>(fast));
    const long double s = WholeSecondsExtended(day);
    if (!std::isfinite(s) || std::fabs(s) >= 9.0e18L) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(s)));
}

int DateTimeToTimeValue(TDateTime day) { return DateTimeToSeconds(day); }

bool FitsSecondsValue(TDateTime day)
{
    std::int64_t fast = 0;
    if (WholeSecondsFast(day, fast)) return fast >= INT32_MIN && fast <= INT32_MAX;
    const long double s = WholeSecondsExtended(day);
    return s >= -2147483648.0L && s <= 2147483647.0L;
}

int DateToSeconds(TDateTime day) { return DateTimeToSeconds(std::floor(day)); }

int DateToDayEndSeconds(TDateTime day) { return DateTimeToSeconds(std::floor(day + 1)) - 1; }

// ---------------------------------------------------------------------------
// TZkTime

TZkTime::TZkTime() : seconds_(static_cast<std::int32_t>(platform::CurrentUnixTime())) {}

int TZkTime::SetDateTime(TDateTime day)
{
    seconds_ = ::DateTimeToSeconds(day);
    return seconds_;
}

TDateTime TZkTime::SecondsToDateTime(int seconds) { return ::SecondsToDateTime(seconds); }
int TZkTime::DateTimeToSeconds(TDateTime day) { return ::DateTimeToSeconds(day); }

void TZkTime::DecodeDate(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day) const
{
    int y, m, d;
    ::DecodeDate(ToDateTime(), y, m, d);
    year = U16(y);
    month = U16(m);
    day = U16(d);
}

void TZkTime::DecodeDateTime(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::uint16_t& hour,
                             std::uint16_t& minute, std::uint16_t& second, std::uint16_t& msec) const
{
    DecodeDate(year, month, day);
    int h, n, s, ms;
    ::DecodeTime(ToDateTime(), h, n, s, ms);
    hour = U16(h);
    minute = U16(n);
    second = U16(s);
    msec = U16(ms);
}

TDateTime TZkTime::Truncate(int kind) const
{
    const TDateTime d = ToDateTime();
    int y, m, day, h, n, s, ms;
    ::DecodeDate(d, y, m, day);
    ::DecodeTime(d, h, n, s, ms);
    ClearTime(kind, h, n, s, ms);
    return EncodeDate(y, m, day) + EncodeTime(h, n, s, ms);
}

TDateTime TZkTime::TruncateTime(TDateTime day, int kind)
{
    int h, n, s, ms;
    ::DecodeTime(day, h, n, s, ms);
    ClearTime(kind, h, n, s, ms);
    return std::trunc(day) + EncodeTime(h, n, s, ms);
}

TDateTime TZkTime::FirstDayOfMonthAfter(TDateTime day, int months)
{
    int y, m, d;
    ::DecodeDate(day, y, m, d);
    const std::int64_t index = static_cast<std::int64_t>(y) * 12 + (m - 1) + months;
    const std::int64_t year = index >= 0 ? index / 12 : (index - 11) / 12;
    return EncodeDate(static_cast<int>(year), static_cast<int>(index - year * 12) + 1, 1);
}

void TZkTime::GetMonthBounds(int& first, int& last) const
{
    std::uint16_t y, m, d;
    DecodeDate(y, m, d);
    first = ::DateTimeToSeconds(EncodeDate(y, m, 1));
    const int nextYear = m == 12 ? y + 1 : y;
    const int nextMonth = m == 12 ? 1 : m + 1;
    last = ::DateTimeToSeconds(EncodeDate(nextYear, nextMonth, 1)) - 1;
}

std::uint16_t TZkTime::DaysInMonth() const
{
    int first, last;
    GetMonthBounds(first, last);
    std::uint16_t y, m, d;
    TZkTime(last).DecodeDate(y, m, d);
    return d;
}

// ---------------------------------------------------------------------------
// Date formats

UnicodeString GetDateFormatPattern(int kind)
{
    static const char16_t* const patterns[] = {
        u"yyyy-mm-dd",         u"yy-mm-dd",        u"mm'月'dd'日'",         u"mm-dd",
        u"mm'月'dd'日'HH'时'", u"mm-dd'日'HH'时'", u"yyyy-mm-dd'日'HH'时'", u"yy-mm-dd'日'HH'时'",
    };
    return kind >= 0 && kind < 8 ? UnicodeString(patterns[kind]) : UnicodeString();
}

namespace {

// A date-format kind read once: its fields in order and its quoted texts
// already in GBK, so that formatting a date (the Gantt table formats two per
// work on every rebuild) writes the digits straight into the result instead of
// building the pattern, a UTF-16 text and its conversion on every call.
struct TDateFormatPiece {
    char field = 0; // 'Y' four-digit year, 'y' two-digit year, 'm' month, 'd' day, 'h' hour; 0: text
    std::string text;
};

struct TCompiledDateFormat {
    bool usable = false; // false: a pattern with what the pieces do not cover; the formatter writes it
    std::vector<TDateFormatPiece> pieces;
};

// Only the two-digit fields and the years of the fixed kinds are covered;
// anything else leaves the kind to the general formatter.
TCompiledDateFormat CompileDateFormat(const UnicodeString& pattern)
{
    TCompiledDateFormat format;
    if (pattern.empty()) return format;
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
    bool afterHour = false;
    for (std::size_t i = 0; i < pattern.size();) {
        const char16_t c = pattern[i];
        if (c == u'\'' || c == u'"') {
            std::size_t end = pattern.find(c, i + 1);
            if (end == UnicodeString::npos) end = pattern.size();
            format.pieces.push_back({0, ConvertToStdString(pattern.substr(i + 1, end - i - 1))});
            i = end + 1;
            continue;
        }
        const char16_t letter = lower(c);
        std::size_t run = 1;
        while (i + run < pattern.size() && lower(pattern[i + run]) == letter) ++run;
        char field = 0;
        switch (letter) {
        case u'y': field = run <= 2 ? 'y' : 'Y'; break;
        case u'm': // a minute after an hour is not covered
            if (run != 2 || afterHour) return {};
            field = 'm';
            break;
        case u'd':
        case u'h':
            if (run != 2) return {};
            field = static_cast<char>(letter);
            break;
        case u'n':
        case u's':
        case u'z': return {};
        default: break;
        }
        if (field) format.pieces.push_back({field, {}});
        else format.pieces.push_back({0, ConvertToStdString(UnicodeString(run, c))});
        if (letter == u'h') afterHour = true;
        else if (letter == u'y' || letter == u'd') afterHour = false;
        i += run;
    }
    format.usable = true;
    return format;
}

// The digits of |value|, zeros in front up to the width, as the formatter writes them.
void AppendDigits(std::string& out, int value, std::size_t width)
{
    char digits[16];
    std::size_t n = 0;
    unsigned v = static_cast<unsigned>(value < 0 ? -value : value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    for (std::size_t k = n; k < width; ++k) out += '0';
    while (n > 0) out += digits[--n];
}

const TCompiledDateFormat* CompiledDateFormatOf(int kind)
{
    static const std::vector<TCompiledDateFormat> formats = [] {
        std::vector<TCompiledDateFormat> list;
        for (int k = 0; k < 8; ++k) list.push_back(CompileDateFormat(GetDateFormatPattern(k)));
        return list;
    }();
    if (kind < 0 || kind >= static_cast<int>(formats.size()) || !formats[static_cast<std::size_t>(kind)].usable)
        return nullptr;
    return &formats[static_cast<std::size_t>(kind)];
}

} // namespace

std::string FormatDateByKind(TDateTime day, int kind)
{
    const TCompiledDateFormat* format = CompiledDateFormatOf(kind);
    if (!format) return ConvertToStdString(FormatDateTime(GetDateFormatPattern(kind), day));
    int year, month, dayOfMonth, hour, minute, second, msec;
    ::DecodeDate(day, year, month, dayOfMonth);
    ::DecodeTime(day, hour, minute, second, msec);
    std::string out;
    out.reserve(24);
    for (const TDateFormatPiece& piece : format->pieces) {
        switch (piece.field) {
        case 'Y': AppendDigits(out, year, 4); break;
        case 'y': AppendDigits(out, year % 100, 2); break;
        case 'm': AppendDigits(out, month, 2); break;
        case 'd': AppendDigits(out, dayOfMonth, 2); break;
        case 'h': AppendDigits(out, hour, 2); break;
        default: out += piece.text; break;
        }
    }
    return out;
}

std::string FormatSecondsAsDate(int seconds, int kind) { return FormatDateByKind(TimeValueToDateTime(seconds), kind); }

std::string FormatDateTimeAsDate(TDateTime day, int kind) { return FormatDateByKind(day, kind); }

std::string FormatDateParts(TDateTime day, bool year, bool month, bool dayShown)
{
    UnicodeString pattern;
    if (year) pattern += u"yyyy";
    if (month) pattern += year ? u"-mm" : u"mm";
    if (dayShown) pattern += month ? u"-dd" : u"dd";
    return ConvertToStdString(FormatDateTime(pattern, day));
}

UnicodeString GetWeekdayName(TDateTime day)
{
    static const char16_t names[] = u"日一二三四五六";
    return UnicodeString(1, names[DayOfWeek(day) - 1]);
}

std::vector<TDateTime> GetWeekdayDatesOfMonth(int year, int month, int weekday)
{
    std::vector<TDateTime> dates;
    TDateTime d = 0;
    if (!TryEncodeDate(year, month, 1, d)) return dates;
    for (int y, m = month, day; m == month; ::DecodeDate(d, y, m, day)) {
        if (DayOfWeek(d) == weekday) dates.push_back(d);
        d += 1;
    }
    return dates;
}

// ---------------------------------------------------------------------------
// File times

bool GetFileTimes(const UnicodeString& path, int& creation, int& lastAccess, int& lastWrite)
{
    if (!FileExists(path)) return false;
    const int handle = FileOpen(path, fmOpenRead);
    if (handle == -1) return false;
    FileClose(handle);
    struct statx st {};
    if (statx(AT_FDCWD, platform::Utf16ToUtf8(path).c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return false;
    // A file time is a UTC time; it is taken as a day value as it is, without a
    // conversion to the wall clock, and turned into seconds by the usual formula.
    auto seconds = [](std::int64_t utc) {
        return DateTimeToSeconds(static_cast<double>(utc) / 86400.0 + kUnixEpochDay);
    };
    lastWrite = seconds(st.stx_mtime.tv_sec);
    lastAccess = seconds(st.stx_atime.tv_sec);
    creation = (st.stx_mask & STATX_BTIME) ? seconds(st.stx_btime.tv_sec) : lastWrite;
    return true;
}

void SplitLocalTime(int seconds, std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::uint16_t& hour,
                    std::uint16_t& minute, std::uint16_t& second)
{
    const std::time_t t = static_cast<std::time_t>(seconds) + kClockOffset;
    std::tm parts{};
    gmtime_r(&t, &parts);
    year = U16(parts.tm_year + 1900);
    month = U16(parts.tm_mon + 1);
    day = U16(parts.tm_mday);
    hour = U16(parts.tm_hour);
    minute = U16(parts.tm_min);
    second = U16(parts.tm_sec);
}

int GetFileDateNumber(const UnicodeString& path)
{
    int creation, access, write;
    if (!GetFileTimes(path, creation, access, write)) return -1;
    std::uint16_t y, m, d, h, n, s;
    SplitLocalTime(write, y, m, d, h, n, s);
    return y * 10000 + m * 100 + d;
}
