// Row queries and row shifts of the time-scaled network: which work or node
// lies on a row over a span, whether a row is taken, the row at a y, the work
// that finishes last at a node, and moving everything at or below a row.
#include "plan/pertgra.h"

#include "core/layout_stamp.h"
#include "core/record_io.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/time_axis.h"
#include "plan/works_by_row.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Every work of the plan, node by node, each chain in order; stops early when
// the visitor answers true, and hands back that work.
template <typename Visit>
Tedge* FindWork(const std::vector<std::unique_ptr<Tvertex>>& nodes, Visit visit)
{
    // The next link is read only after the visitor has returned, so a visitor may change a work's
    // row but must not unlink the work it is given.
    for (const auto& v : nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            if (visit(w)) return w;
    return nullptr;
}

// The mode says whether merely touching ends count as a meeting. For a work from 10 to 20 and a
// span from 20 to 30, modes 0 and 2 answer true, because the work's end may equal a, while 1 and 3
// answer false. Modes 2 and 3 likewise refuse a work that starts exactly at b. Any other mode
// meets nothing.
bool MeetsSpan(double s, double e, double a, double b, int mode)
{
    switch (mode) {
    case 0: return s <= b && e >= a;
    case 1: return s <= b && e > a;
    case 2: return s < b && e >= a;
    case 3: return s < b && e > a;
    default: return false;
    }
}

// Rows of works are floating point, so they are compared with a tolerance. A work at 2.5 would be
// on neither row 2 nor row 3.
bool OnRow(const Tedge* w, double row) { return std::fabs(w->GetRow() - row) < 1e-8; }

// A work's row is a whole number: the row OnRow and IsRowOccupied find it on.
std::int32_t RowOf(const Tedge* w) { return static_cast<std::int32_t>(w->GetRow()); }

} // namespace

// Answers with the first match in node and chain order, not the leftmost one. The row is tested
// before the span, so x values are worked out only for works on the row.
Tedge* Tpertgra::FindWorkInRow(double a, double b, int row, int mode, const Tedge* excluded) const
{
    // One axis for the whole search: the node x values are read afresh from it.
    const auto axis = GetTimeAxis();
    const double left = GetChartLeft();
    auto nodeX = [&](const Tvertex* v) { return axis->TimeToX(left, v->GetTime()) + v->GetXOffset(); };
    return FindWork(nodes, [&](const Tedge* w) {
        return w != excluded && OnRow(w, row) &&
               MeetsSpan(nodeX(w->GetStartNode()), nodeX(w->GetEndNode()), a, b, mode);
    });
}

// Gathers the works of the given bands in one walk and groups them by row. Works met on rows 4, 2,
// 4 give rows_ {2, 4} and start_ {0, 1, 3}: row 2 owns slot 0 of works_, row 4 owns slots 1 and 2.
TWorksByRow::TWorksByRow(const Tpertgra& plan, std::vector<std::pair<std::int32_t, std::int32_t>> bands)
    : plan_(plan), axis_(plan.GetTimeAxis()), left_(plan.GetChartLeft())
{
    // The bands must be filled before the walk, since Covers consults them for each work.
    for (const auto& [first, last] : bands) bands_.emplace_back(first, last);
    std::vector<std::pair<std::int32_t, Tedge*>> found; // node and chain order
    FindWork(plan.nodes, [&](Tedge* w) {
        const std::int32_t row = RowOf(w);
        if (Covers(row)) found.emplace_back(row, w);
        return false;
    });
    // The sort has to be stable: within a row the works keep node and chain order, so a search
    // here meets them in the same order as the plan's own walk.
    std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    works_.reserve(found.size());
    for (const auto& [row, w] : found) {
        if (rows_.empty() || rows_.back() != row) {
            start_.push_back(works_.size());
            rows_.push_back(row);
        }
        works_.push_back(w);
    }
    // A closing entry, so that the last row also has an end to read at start_[i + 1].
    start_.push_back(works_.size());
}

// Both ends of a band belong to it, and a band whose first row is above its last covers nothing.
bool TWorksByRow::Covers(int row) const
{
    return std::any_of(bands_.begin(), bands_.end(),
                       [row](const auto& band) { return band.first <= row && row <= band.second; });
}

// Half-open range of the row's works in works_. A row without works yields an empty range, so
// callers need no separate test for it.
std::pair<std::size_t, std::size_t> TWorksByRow::Slots(int row) const
{
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), row);
    if (at == rows_.end() || *at != row) return {0, 0};
    const auto i = static_cast<std::size_t>(at - rows_.begin());
    return {start_[i], start_[i + 1]};
}

Tedge* TWorksByRow::FindWorkInRow(double a, double b, int row, int mode, const Tedge* excluded) const
{
    // Nothing was gathered for a row outside the bands, so an empty range would prove nothing
    // there; the plan itself is asked.
    if (!Covers(row)) return plan_.FindWorkInRow(a, b, row, mode, excluded);
    auto nodeX = [&](const Tvertex* v) { return axis_->TimeToX(left_, v->GetTime()) + v->GetXOffset(); };
    const auto [first, end] = Slots(row);
    for (std::size_t i = first; i < end; ++i) {
        Tedge* w = works_[i];
        if (w != excluded && MeetsSpan(nodeX(w->GetStartNode()), nodeX(w->GetEndNode()), a, b, mode)) return w;
    }
    return nullptr;
}

// Passing no work to the plan makes it judge by works alone, which matches the gathered range,
// where nodes are not recorded.
bool TWorksByRow::IsRowOccupied(int row) const
{
    if (!Covers(row)) return plan_.IsRowOccupied(row, nullptr);
    const auto [first, end] = Slots(row);
    return first != end;
}

// Renumbers the index after an empty row is closed: with rows_ {2, 5, 6}, closing row 4 leaves {2,
// 4, 5}. The slots stay valid because the order of works is unchanged. The works' own rows are not
// touched here. The row must hold no works, or the row below it would come up to the same number
// and rows_ would hold it twice.
void TWorksByRow::CloseEmptyRow(int row)
{
    for (auto at = std::upper_bound(rows_.begin(), rows_.end(), row); at != rows_.end(); ++at) --*at;
    // A band below the closed row comes up with its works. The row under a
    // band's last was not gathered: once it comes up, the band ends a row
    // higher.
    for (auto& [first, last] : bands_) {
        if (row < first) --first;
        if (row <= last) --last;
    }
}

Tedge* Tpertgra::FindOverlappingWork(double a, double b, int row, int mode, const Tedge* excluded) const
{
    return FindWork(nodes,
                    [&](const Tedge* w) { return w != excluded && w->OverlapsPositionRange(a, b, row, *this, mode); });
}

// Touching counts as a meeting. The x values of the other works are cut to whole numbers while
// those of the given work are not: with x2 at 200.2, a work starting at 200.9 is cut to 200 and
// still meets the range.
Tedge* Tpertgra::FindWorkInNodeRangeOnRow(int row, const Tedge* work) const
{
    if (nodes.empty()) return nullptr;
    const double x1 = GetNodeX(work->GetStartNode());
    const double x2 = GetNodeX(work->GetEndNode());
    const auto axis = GetTimeAxis();
    const double left = GetChartLeft();
    auto nodeX = [&](const Tvertex* v) { return axis->TimeToX(left, v->GetTime()) + v->GetXOffset(); };
    return FindWork(nodes, [&](const Tedge* w) {
        if (w == work || static_cast<int>(w->GetRow()) != row) return false;
        const double sx = std::trunc(nodeX(w->GetStartNode()));
        const double ex = std::trunc(nodeX(w->GetEndNode()));
        return ex >= x1 && sx <= x2;
    });
}

// Nodes between the two points or at either of them, in node order. The ends are matched with a
// tolerance. If x1 is greater than x2 nothing lies between, and only nodes at the points
// themselves are found.
std::vector<Tvertex*> Tpertgra::GetNodesAtPoints(double x1, double x2, int row) const
{
    std::vector<Tvertex*> found;
    for (const auto& v : nodes) {
        if (v->GetRow() != row) continue;
        const double x = v->GetPosition().x;
        if (std::fabs(x - x1) < 1e-8 || std::fabs(x - x2) < 1e-8 || (x1 < x && x < x2)) found.push_back(v.get());
    }
    return found;
}

// Both ends of the range count, and the first match in node order wins, which need not be the
// earliest in time.
Tvertex* Tpertgra::FindNodeInTimeRange(double a, double b, int row) const
{
    for (const auto& v : nodes)
        if (v->GetRow() == row && a <= v->GetTime() && v->GetTime() <= b) return v.get();
    return nullptr;
}

// Only the first node found is judged. If the work starts at node 5 and the row holds nodes 3 and
// 8 within its time, with 3 first in the list, the answer is null and 8 is not tried.
Tvertex* Tpertgra::FindLaterNodeInWork(const Tedge* work, int row) const
{
    Tvertex* n = FindNodeInTimeRange(work->GetStart(), work->GetFinish(), row);
    if (n && n->GetNumber() > work->GetStartNode()->GetNumber()) return n;
    return nullptr;
}

// Answers for all rows from lo to hi with one walk over the works and one over the nodes. Element
// i stands for row lo + i, so lo 3 and hi 5 give three elements, the middle one for row 4. A row
// is taken by another work meeting the span, or by a node within the given work's time that has a
// higher number than its start node.
std::vector<bool> Tpertgra::GetRowsTakenForWork(double a, double b, int lo, int hi, int mode, const Tedge* work) const
{
    if (hi < lo) return {};
    const auto count = static_cast<std::size_t>(hi - lo + 1);
    std::vector<bool> taken(count, false);
    const auto index = [&](int row) { return static_cast<std::size_t>(row - lo); };
    const auto axis = GetTimeAxis();
    const double left = GetChartLeft();
    auto nodeX = [&](const Tvertex* v) { return axis->TimeToX(left, v->GetTime()) + v->GetXOffset(); };
    FindWork(nodes, [&](const Tedge* w) {
        // The row stays a double until it is known to be whole and in range; converting first
        // would put a work at 3.4 on row 3.
        const double row = w->GetRow();
        if (w != work && row >= lo && row <= hi && row == std::trunc(row) &&
            MeetsSpan(nodeX(w->GetStartNode()), nodeX(w->GetEndNode()), a, b, mode))
            taken[index(static_cast<int>(row))] = true;
        return false;
    });
    // Only the first node of a row within the work's time counts, as
    // FindLaterNodeInWork finds it.
    std::vector<bool> nodeSeen(count, false);
    const double start = work->GetStart();
    const double finish = work->GetFinish();
    const std::int32_t startNumber = work->GetStartNode()->GetNumber();
    for (const auto& v : nodes) {
        const int row = v->GetRow();
        // The range tests must come before index is used: for a row below lo the difference is
        // negative and would turn into a huge position.
        if (row < lo || row > hi || nodeSeen[index(row)] || v->GetTime() < start || v->GetTime() > finish) continue;
        nodeSeen[index(row)] = true;
        if (v->GetNumber() > startNumber) taken[index(row)] = true;
    }
    return taken;
}

// With a work given, a node on the row also occupies it, unless it is one of that work's own ends.
// Without one, only works count, and a row holding just nodes is free.
bool Tpertgra::IsRowOccupied(int row, const Tedge* work) const
{
    if (work) {
        for (const auto& v : nodes)
            if (v->GetRow() == row && v.get() != work->GetStartNode() && v.get() != work->GetEndNode()) return true;
    }
    return FindWork(nodes, [&](const Tedge* w) { return w != work && static_cast<int>(w->GetRow()) == row; }) !=
           nullptr;
}

// Among equal finishes the last one met wins: finishes 4, 7, 7 give the second 7. Works finishing
// below zero are not chosen, because the search starts from 0, and the shortcut for a single work
// keeps the same limit.
Tedge* Tpertgra::FindLatestIncomingWork(const Tvertex* node) const
{
    if (!node || node->GetInDegree() == 0) return nullptr;
    // A node reached by one work needs no walk of the plan: that work is the
    // only one the walk could meet.
    const std::vector<Tedge*>& incoming = node->IncomingWorks();
    if (node->GetInDegree() == 1 && incoming.size() == 1 && incoming[0]->GetEndNode() == node)
        return incoming[0]->GetFinish() >= 0.0f ? incoming[0] : nullptr;
    float best = 0.0f;
    Tedge* found = nullptr;
    FindWork(nodes, [&](Tedge* w) {
        if (w->GetEndNode() == node && w->GetFinish() >= best) {
            best = NarrowToFloat(w->GetFinish());
            found = w;
        }
        return false;
    });
    return found;
}

// Rounds up to the next row line. With the top at 100 and a divisor of 20, y 100 gives row 0, 101
// and 120 give 1, and 121 gives 2. Points above the top give 0.
std::int32_t Tpertgra::GetRowBelowY(const TPosition2D& p) const
{
    const double top = GetChartTop();
    if (p.y < top) return 0;
    return static_cast<std::int32_t>(std::ceil((p.y - top) / GetRowHeightDivisor()));
}

// Rounds to the closer row line, halves going down the chart. With the top at 100 and a divisor of
// 20, y 129 gives 1.45 and so row 1, while 130 gives 1.5 and so row 2.
std::int32_t Tpertgra::GetNearestRowAtY(const TPosition2D& p) const
{
    const double top = GetChartTop();
    const double q = p.y < top ? 0.0 : (p.y - top) / GetRowHeightDivisor();
    const double whole = std::floor(q);
    return static_cast<std::int32_t>(q - whole < 0.5 ? whole : std::ceil(q));
}

void Tpertgra::ShiftRows(int row, int delta)
{
    for (const auto& v : nodes) v->ShiftRow(row, delta, metrics.rowHeight);
    FindWork(nodes, [&](Tedge* w) {
        w->ShiftRow(row, delta);
        return false;
    });
}

// With firstRow 5 and n 2, row 5 becomes 3 and row 4 stays. The target rows are not tested for
// being empty. The excepted work keeps its row, though its end nodes move like the others.
void Tpertgra::ShiftRowsUp(int firstRow, int n, const Tedge* excepted)
{
    for (const auto& v : nodes)
        if (v->GetRow() >= firstRow) v->SetRow(v->GetRow() - n);
    FindWork(nodes, [&](Tedge* w) {
        if (w != excepted && w->GetRow() >= firstRow) w->SetRow(w->GetRow() - n);
        return false;
    });
}

// Moves by n the works and nodes reachable from the node that lie at or below the row. Nodes
// already in visited are neither moved nor entered, and newly reached ones are added, so passing
// the same list to a further call avoids moving them twice. The starting node is not moved or
// listed on entry.
void Tpertgra::ShiftSuccessorRows(Tvertex* node, int row, int n, std::vector<Tvertex*>& visited)
{
    // Depth first, as a recursion over the leaving works would go, but on an
    // explicit stack: each frame is a node and the next of its works to examine.
    std::unordered_set<const Tvertex*> seen(visited.begin(), visited.end());
    std::vector<Tedge*> stack{node->GetFirstWork()};
    while (!stack.empty()) {
        Tedge* w = stack.back();
        if (!w) {
            stack.pop_back();
            continue;
        }
        // The frame is advanced before a successor is pushed, so the walk resumes at the next work
        // once that branch is done.
        stack.back() = w->GetNextWork();
        if (row <= w->GetRow()) w->SetRow(w->GetRow() + n);
        Tvertex* e = w->GetEndNode();
        // Marking a node on first arrival moves it once even if several works lead to it, and ends
        // the walk on loops. The work itself has already been moved, so one leading to a known
        // node still shifts.
        if (!e || !seen.insert(e).second) continue;
        if (e->GetRow() >= row) e->SetRow(e->GetRow() + n);
        visited.push_back(e);
        stack.push_back(e->GetFirstWork());
    }
}

double Tpertgra::GetWorkRowY(const Tedge* work) const { return GetChartTop() + work->GetRow() * GetRowHeight(); }

// The maximum is kept until the layout stamp changes. Code that changes rows must therefore also
// bring about a new stamp, or the old maximum is still returned.
int Tpertgra::GetMaxRow() const
{
    const std::uint64_t stamp = layoutstamp::Current();
    if (maxRowStamp_ != stamp) {
        maxRowKept_ = FindMaxRow();
        maxRowStamp_ = stamp;
    }
    return maxRowKept_;
}

// Starts from 0, so an empty plan gives 0 and the result is never negative.
int Tpertgra::FindMaxRow() const
{
    int m = 0;
    for (const auto& v : nodes) {
        m = std::max(m, v->GetRow());
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            m = std::max(m, static_cast<int>(w->GetRow()));
    }
    return m;
}

// The list must not be empty, since its first work supplies the starting value. Starting there
// rather than from 0 lets negative rows come out right.
int Tpertgra::GetMaxRowOfWorks(std::vector<Tedge*> works)
{
    int m = static_cast<int>(works.front()->GetRow());
    for (const Tedge* w : works) m = std::max(m, static_cast<int>(w->GetRow()));
    return m;
}

int Tpertgra::GetMinRowOfWorks(std::vector<Tedge*> works)
{
    int m = static_cast<int>(works.front()->GetRow());
    for (const Tedge* w : works) m = std::min(m, static_cast<int>(w->GetRow()));
    return m;
}

// A node counts only if it is drawn. The ignored work is passed on to the works' test alone, so
// its end nodes can still take the point.
bool Tpertgra::IsRowPointTaken(int x, int row, const Tedge* ignore) const
{
    for (const auto& v : nodes) {
        if (v->GetRow() == row && v->IsAt(x, row) && v->IsDrawn()) return true;
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            if (w->CoversXOnRow(x, row, ignore)) return true;
    }
    return false;
}
