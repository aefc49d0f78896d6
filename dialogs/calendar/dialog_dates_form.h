// Day values in the dates of Qt's pickers and calendars, and the bounds every
// date input of the rest-day, ruler-scale and progress-line dialogs keeps:
// days whose start a seconds value can hold.
#pragma once

#include "platform/datetime.h"

#include <QDate>

#include <cmath>

inline const QDate kFirstPickerDate(1902, 1, 1);
inline const QDate kLastPickerDate(2037, 12, 31);

inline QDate DialogDateOf(TDateTime day) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(day))); }

inline TDateTime DayValueOf(const QDate& date) { return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(date)); }
