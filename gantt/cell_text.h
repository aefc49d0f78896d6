// Helpers of the texts the Gantt table and the bar texts show for a work.
#pragma once

#include <string>
#include <string_view>

class TGanttCell;
class TPrjCalendar;
class Tedge;

// The C general format (%g) with precision significant digits and a point
// whatever the locale: trailing zeros and a trailing point dropped, scientific
// form ("1.23457e+06", "1e-05") when the exponent is below -4 or not below the
// precision.
std::string FormatGeneralNumber(double value, int precision);

// The text Tedge::GetCellText gives, without copying the texts kept elsewhere
// (the work's name, a date text made before): a rebuild compares every cell's
// text with the lines it shows, and most are equal. The view holds until the
// next call, or until the work changes; other texts are made into scratch.
std::string_view GanttCellTextView(const Tedge& work, int index, int kind, const TGanttCell* parentCell,
                                   const TPrjCalendar& calendar, std::string& scratch);
