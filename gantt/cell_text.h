// Helpers of the texts the Gantt table and the bar texts show for a work.
#pragma once

#include "core/number_format.h" // the general number format the cells write

#include <string>
#include <string_view>

class TGanttCell;
class TPrjCalendar;
class Tedge;

// The text Tedge::GetCellText gives, without copying the texts kept elsewhere
// (the work's name, a date text made before): a rebuild compares every cell's
// text with the lines it shows, and most are equal. The view holds until the
// next call, or until the work changes; other texts are made into scratch.
std::string_view GanttCellTextView(const Tedge& work, int index, int kind, const TGanttCell* parentCell,
                                   const TPrjCalendar& calendar, std::string& scratch);
