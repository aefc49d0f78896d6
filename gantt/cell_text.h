// Helpers of the texts the Gantt table and the bar texts show for a work.
#pragma once

#include "core/number_format.h" // the general number format the cells write

#include <string>
#include <string_view>

class TGanttCell;
class TPrjCalendar;
class Tedge;
struct TCellTextKey;

// The text Tedge::GetCellText gives, without copying the texts kept elsewhere
// (the work's name, a date text made before): a rebuild compares every cell's
// text with the lines it shows, and most are equal. The view holds until the
// next call, or until the work changes; other texts are made into scratch.
std::string_view GanttCellTextView(const Tedge& work, int index, int kind, const TGanttCell* parentCell,
                                   const TPrjCalendar& calendar, std::string& scratch);

// The key of the text GanttCellTextView gives, for the kinds whose text is
// made from one number and a format alone: the dates (by their seconds or
// day), the duration and the floats (by their value), a top-level work's
// number and the group number. False for the other kinds, whose texts are
// compared whole. Working out the key costs less than making the text.
bool GanttCellTextKey(const Tedge& work, int kind, const TGanttCell* parentCell, const TPrjCalendar& calendar,
                      TCellTextKey& key);
// The text of a key, as Tedge::GetCellText makes it; the view holds as
// GanttCellTextView's does.
std::string_view GanttCellTextOfKey(const TCellTextKey& key, std::string& scratch);
