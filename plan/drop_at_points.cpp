// The drop at the end of a drag in a network view: a node onto a node joins
// them, an end of a work onto a node re-attaches it, a work or the selected
// works onto another row move there. Every drop that would close a loop is
// refused with a message and changes nothing.
#include "plan/pertgra.h"

#include "core/draw_mode.h"
#include "core/messages.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/works_by_row.h"
#include "platform/messagebox.h"

#include <algorithm>
#include <cmath>

namespace {

void ShowLoopRefused() { MessageBox(msg::NetworkHasLoopAscii, msg::CaptionWarning, MB_OK | MB_ICONWARNING); }

// The rows ChooseRowAtY picks from for a y: the first row at or above the top,
// else the row at the y and the one below it. Only a guess at what to gather:
// a row outside it is still answered, by a walk of the plan.
std::pair<std::int32_t, std::int32_t> RowsAtY(const Tpertgra& plan, std::int32_t y)
{
    if (y <= plan.GetChartTop()) return {plan.metrics.firstRow, plan.metrics.firstRow};
    const auto m = static_cast<std::int32_t>((y - plan.GetChartTop()) / plan.GetRowHeightDivisor());
    return {m, m + 1};
}

// True when the works dropped at toY would land on their own rows with no
// other work in the way there: the move would change nothing but the rows of
// their nodes, so the drop leaves the plan as it is.
bool BandStaysInPlace(const Tpertgra& plan, const std::vector<Tedge*>& works, std::int32_t fromY, std::int32_t toY)
{
    if (works.empty()) return true;
    const auto [lowest, highest] = std::minmax_element(
        works.begin(), works.end(), [](const Tedge* x, const Tedge* y) { return x->GetRow() < y->GetRow(); });
    const TWorksByRow byRow(
        plan, {RowsAtY(plan, toY),
               {static_cast<std::int32_t>((*lowest)->GetRow()), static_cast<std::int32_t>((*highest)->GetRow())}});
    std::int32_t target = plan.ChooseRowAtY(works.front(), fromY, toY, &byRow);
    auto minRow = static_cast<std::int32_t>(works.front()->GetRow());
    for (const Tedge* w : works) {
        target = std::max(target, plan.ChooseRowAtY(w, fromY, toY, &byRow));
        minRow = std::min(minRow, static_cast<std::int32_t>(w->GetRow()));
    }
    if (target != minRow) return false;
    for (const Tedge* w : works) {
        const Tedge* other = byRow.FindWorkInRow(w->GetStartNodeX(plan), w->GetEndNodeX(plan),
                                                 static_cast<std::int32_t>(w->GetRow()), 3, w);
        if (other && std::find(works.begin(), works.end(), other) == works.end()) return false;
    }
    return true;
}

} // namespace

std::int32_t Tpertgra::AddWorkAtPoints(Tedge* work, const TPosition2D& a, const TPosition2D& b,
                                       const TPertDrawMode& mode)
{
    Tvertex* first = NodeAtPoint(a);
    Tvertex* second = NodeAtPoint(b);
    if (first && second) {
        if (first == second) return 0;
        if (PathExists(first, second) || PathExists(second, first)) {
            ShowLoopRefused();
            return 0;
        }
        // In the time-scaled view the refresh spreads every node anew: the
        // spread around the joined node alone would be thrown away.
        const bool relaidOut = GetViewKind() == 1;
        if (!(relaidOut ? JoinNodesUnspread(first, second) : JoinNodes(first, second))) return 0;
        Refresh(mode);
        return 1;
    }
    if (!work) return 0;
    switch (work->HitPart(a, *this)) {
    case 'b': return DropWorkEndOnNode(work, b) ? 1 : 0;
    case 'f': return DropWorkStartOnNode(work, b) ? 1 : 0;
    case 'm':
        if (!selection.empty() && IsSelected(work)) {
            if (std::fabs(b.y - a.y) <= 0.5 * GetRowHeight()) return 0;
            const double top = GetTopSelectedRowY();
            const auto fromY = static_cast<std::int32_t>(top);
            const auto toY = static_cast<std::int32_t>(b.y - (static_cast<std::int32_t>(a.y) - top));
            if (BandStaysInPlace(*this, selection, fromY, toY)) return 0;
            if (!MoveWorksToRowAtY(selection, fromY, toY)) return 0;
            RecalculateAndRefresh(mode);
            return 1;
        } else {
            const std::int32_t moved =
                MoveNodeToY(work, static_cast<std::int32_t>(a.x), static_cast<std::int32_t>(a.y), b.y);
            ClearSelection();
            return moved;
        }
    default: return 0;
    }
}

bool Tpertgra::DropWorkEndOnNode(Tedge* work, const TPosition2D& point)
{
    Tvertex* node = NodeAtPoint(point);
    if (!work || !node || node == work->GetEndNode()) return false;
    if (node == work->GetStartNode() || PathExists(node, work->GetStartNode())) {
        ShowLoopRefused();
        return false;
    }
    work->UnlinkNextSegment();
    return MoveWorkEndToNode(work, node);
}

bool Tpertgra::DropWorkStartOnNode(Tedge* work, const TPosition2D& point)
{
    Tvertex* node = NodeAtPoint(point);
    if (!work || !node || node == work->GetStartNode()) return false;
    if (node == work->GetEndNode() || PathExists(work->GetEndNode(), node)) {
        ShowLoopRefused();
        return false;
    }
    return MoveWorkStartToNode(work, node);
}

std::vector<Tedge*> Tpertgra::SortWorksByRow(std::vector<Tedge*> list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const Tedge* x, const Tedge* y) { return x->GetRow() < y->GetRow(); });
    return list;
}

std::int32_t Tpertgra::MoveWorksToRowAtY(std::vector<Tedge*> works, std::int32_t fromY, std::int32_t toY)
{
    works = SortWorksByRow(std::move(works));
    if (works.empty()) return 0;
    // Nothing moves until the band does: one look at the rows it may land on
    // answers every question up to there.
    const auto band = static_cast<std::int32_t>(works.back()->GetRow() - works.front()->GetRow());
    const auto [low, high] = RowsAtY(*this, toY);
    const TWorksByRow before(*this, {{low, high + band}});
    std::int32_t target = ChooseRowAtY(works.front(), fromY, toY, &before);
    std::int32_t minRow = static_cast<std::int32_t>(works.front()->GetRow());
    std::int32_t maxRow = minRow;
    std::vector<std::int32_t> oldRows;
    for (const Tedge* w : works) {
        target = std::max(target, ChooseRowAtY(w, fromY, toY, &before));
        const auto row = static_cast<std::int32_t>(w->GetRow());
        minRow = std::min(minRow, row);
        maxRow = std::max(maxRow, row);
        oldRows.push_back(row);
    }
    const auto listed = [&](const Tedge* w) { return std::find(works.begin(), works.end(), w) != works.end(); };
    bool opened = false;
    for (const Tedge* w : works) {
        const auto row = static_cast<std::int32_t>(w->GetRow() + target - minRow);
        const Tedge* other = before.FindWorkInRow(w->GetStartNodeX(*this), w->GetEndNodeX(*this), row, 3, w);
        if (other && !listed(other)) {
            // Room for the whole band, once.
            ShiftRows(toY < GetChartTop() ? 0 : row, maxRow + target - minRow - row + 1);
            opened = true;
            break;
        }
    }
    std::vector<std::int32_t> leftRows;
    for (const Tedge* w : works) leftRows.push_back(static_cast<std::int32_t>(w->GetRow()));
    for (std::size_t i = 0; i < works.size(); ++i) {
        works[i]->SetRow(oldRows[i] + target - minRow);
        UpdateNodeRowsOfWork(works[i]);
    }
    // The rows the band left, as it left them, kept in step with each row
    // closed: each close brings up one row from below.
    const auto [leftLow, leftHigh] = std::minmax_element(leftRows.begin(), leftRows.end());
    TWorksByRow after(*this, {{*leftLow, *leftHigh + static_cast<std::int32_t>(works.size())}});
    for (std::int32_t row : leftRows)
        if (!after.IsRowOccupied(row)) {
            ShiftRowsUp(row + 1, 1, nullptr);
            after.CloseEmptyRow(row);
        }
    // No work changed its row when the band landed on its own rows with
    // nothing in the way.
    return opened || target != minRow ? 1 : 0;
}
