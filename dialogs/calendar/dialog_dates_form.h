// The bounds every date input of the rest-day, ruler-scale and progress-line dialogs keeps:
// days whose start a seconds value can hold.
#pragma once

#include "platform/qt/qt_values.h"

#include <QDate>

inline const QDate kFirstPickerDate(1902, 1, 1);
inline const QDate kLastPickerDate(2037, 12, 31);
