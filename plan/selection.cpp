// The selected works of a plan. The network views keep their own list in the
// plan; the Gantt chart keeps selected rows in its first state. These members
// give callers one view of both.
#include "plan/pertgra.h"

#include "core/draw_mode.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/gantt_state.h"

#include <algorithm>

bool Tpertgra::GetSelectedTimeSpan(double& start, double& finish) const
{
    const std::vector<Tedge*> works = GetSelectedWorks();
    if (works.empty()) return false;
    double s = works.front()->GetStart();
    double f = works.front()->GetFinish();
    for (const Tedge* w : works) {
        if (w->GetStart() < s) s = w->GetStart();
        if (w->GetFinish() > f) f = w->GetFinish();
    }
    start = s;
    finish = f;
    return true;
}

double Tpertgra::GetTopSelectedRowY() const
{
    if (selection.empty()) return 0.0;
    double top = GetWorkRowY(selection.front());
    for (const Tedge* w : selection) top = std::min(top, GetWorkRowY(w));
    return top;
}

void Tpertgra::SelectOnlyWork(Tedge* work)
{
    if (!work) return;
    selection.clear();
    selection.push_back(work);
}

// Duplicates are kept: callers that toggle a work deselect it explicitly.
void Tpertgra::AddToSelection(Tedge* work) { selection.push_back(work); }

bool Tpertgra::IsSelected(const Tedge* work) const
{
    return std::find(selection.begin(), selection.end(), work) != selection.end();
}

void Tpertgra::ClearSelection()
{
    selection.clear();
    GanttState(*ganttChart).ClearSelection();
}

void Tpertgra::DeselectWorks(const std::vector<Tedge*>& works)
{
    for (const Tedge* w : works) {
        auto it = std::find(selection.begin(), selection.end(), w);
        if (it != selection.end()) selection.erase(it);
    }
    GanttState(*ganttChart).DeselectWorks(works);
}

void Tpertgra::SelectWorksInRect(const TPosition2D& a, const TPosition2D& b)
{
    const int kind = GetViewKind();
    if (kind != 1 && kind != 2) return;
    const double xmin = std::min(a.x, b.x);
    const double xmax = std::max(a.x, b.x);
    const double ymin = std::min(a.y, b.y);
    const double ymax = std::max(a.y, b.y);
    selection.clear();
    for (const auto& node : nodes) {
        for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork()) {
            const TPoint* p = w->GetDrawnPoints();
            // Inclusive in x so that a line ending on the edge is taken; strict
            // in y so that the row lines on the edges are not.
            if (!(p[1].x <= xmax && p[2].x >= xmin && ymin < p[1].y && p[1].y < ymax)) continue;
            // Keep the list ordered by row, critical works first inside a row.
            const double row = w->GetRow();
            const bool critical = w->IsCritical();
            std::size_t at = selection.size();
            while (at > 0) {
                const double before = selection[at - 1]->GetRow();
                if (before > row || (critical && before == row)) --at;
                else break;
            }
            selection.insert(selection.begin() + static_cast<std::ptrdiff_t>(at), w);
        }
    }
}

void Tpertgra::SetMouseDownPoint(std::int32_t x, std::int32_t y)
{
    pressPoint = {x, y};
    lastPoint = {x, y};
}

void Tpertgra::SetMousePoint(std::int32_t x, std::int32_t y) { mousePoint = {x, y}; }
