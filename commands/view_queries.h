// What the commands and the document window ask of a plan's view under the
// mouse (the kind of object under a point, the work under it, the notes
// column) and the selection overlays they draw, in one place.
#pragma once

#include <string>

class Tpertgra;
class Tedge;
class TPertDrawMode;
struct TPosition2D;

// The kind of object under the point ("" nothing, "node", "f", "m", "b" the
// parts of a work line, "n", "fenzu", "fenzuline"); sets the screen cursor for it.
std::string UpdateCursorAt(const Tpertgra& plan, const TPosition2D& point);
// The work whose line lies under the point, or none.
Tedge* WorkUnderPoint(const Tpertgra& plan, const TPosition2D& point);
// True when the point lies in the notes column of the time-scaled network.
bool InNotesColumn(const Tpertgra& plan, const TPosition2D& point);
// The selection overlay of the network views, drawn over the screen image.
void DrawPlanSelection(Tpertgra& plan, TPertDrawMode& mode);
// The exclusive-or selection feedback of the Gantt chart's rows.
void DrawGanttSelection(Tpertgra& plan, TPertDrawMode& mode);
