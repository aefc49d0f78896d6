/*
 * Converts texts and day values to Qt's types and back, splitting a day value at its floor so the
 * time part is never negative: -1.25 becomes day -2 at 18:00.
 */
#include "platform/qt/qt_values.h"

#include <algorithm>
#include <cmath>

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

} // namespace

QString ToQString(const UnicodeString& s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

QDate ToQDate(TDateTime value) { return kDayZero.addDays(static_cast<qint64>(std::floor(value))); }

TDateTime FromQDate(const QDate& date) { return static_cast<TDateTime>(kDayZero.daysTo(date)); }

QTime ToQTime(TDateTime value)
{
    const double ms = std::round((value - std::floor(value)) * kMsPerDay);
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::clamp(ms, 0.0, kMsPerDay - 1.0)));
}

TDateTime FromQTime(const QTime& time) { return time.msecsSinceStartOfDay() / kMsPerDay; }

QDateTime ToQDateTime(TDateTime value)
{
    double day = std::floor(value);
    double ms = std::round((value - day) * kMsPerDay);
    // QTime cannot hold 86400000 ms, so a fraction that rounds up to it becomes midnight of the
    // next day: 2.9999999999 gives day 3 at 00:00.
    if (ms >= kMsPerDay) {
        day += 1.0;
        ms = 0.0;
    }
    return QDateTime(kDayZero.addDays(static_cast<qint64>(day)), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

TDateTime FromQDateTime(const QDateTime& moment) { return FromQDate(moment.date()) + FromQTime(moment.time()); }
