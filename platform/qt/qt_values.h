// The program's values as Qt's widgets take them: interface texts, and day
// values (days since 1899-12-30, the time of day as the fraction) as dates
// and times of Qt's pickers. Every form converts through these, so a value
// shown and read back is the value it was.
#pragma once

#include "platform/datetime.h"
#include "platform/types.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Qt's text of an interface text.
QString ToQString(const UnicodeString& s);

// The day a day value falls on (its whole part, rounded down).
QDate ToQDate(TDateTime value);
TDateTime FromQDate(const QDate& date);
// The time of day to the millisecond, kept inside the value's day (a fraction
// within half a millisecond of the next day shows 23:59:59.999), so that it
// goes with ToQDate of the same value.
QTime ToQTime(TDateTime value);
// The fraction of a day the time stands for.
TDateTime FromQTime(const QTime& time);
// Date and time to the millisecond; a fraction that rounds to a whole day
// carries into the next day, so the moment reads back as the value it was.
QDateTime ToQDateTime(TDateTime value);
TDateTime FromQDateTime(const QDateTime& moment);
