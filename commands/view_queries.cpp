#include "commands/view_queries.h"

#include "core/globals.h"
#include "core/draw_mode.h"
#include "plan/pertgra.h"

// The full hit tests of work lines and of the notes column, and the selection
// painters, are not in the program yet. Until they are, only nodes are found
// under the pointer (so nodes can be dragged to other rows and the rubber band
// selects), and no overlay is drawn.

std::string UpdateCursorAt(const Tpertgra& plan, const TPosition2D& point)
{
    if (plan.IsNetworkView() && plan.NodeAtPoint(point)) {
        PertCursor.SetHandCursor();
        return "node";
    }
    PertCursor.SetDefaultCursor();
    return "";
}

Tedge* WorkUnderPoint(const Tpertgra&, const TPosition2D&) { return nullptr; }

bool InNotesColumn(const Tpertgra&, const TPosition2D&) { return false; }

void DrawPlanSelection(Tpertgra&, TPertDrawMode&) {}

void DrawGanttSelection(Tpertgra&, TPertDrawMode&) {}
