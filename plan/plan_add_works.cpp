// Adding works relative to what is there: one shared step links a new work
// between two nodes, applies its data under the kind rules, recalculates and
// numbers it; the others make the nodes it needs (behind a work, free-standing)
// and copy a work with its child plan and its later segments.
#include "plan/pertgra.h"

#include "calendar/project_calendar.h"
#include "core/draw_mode.h"
#include "core/prefetch.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "model/edge.h"
#include "model/schedule_stamp.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/flat_schedule.h"
#include "plan/schedule_memo.h"

#include <algorithm>
#include <limits>
#include <span>

namespace {

// The largest number of any work of the plan: the order of the works does not
// change it, so no sort is needed to find it, and the data of the works the
// passes have just gathered serve without a walk over the chains (a work's
// number is its data's), each asked for a few ahead.
std::int32_t LargestNumberOf(const Tpertgra& plan)
{
    std::span<Tedge* const> gathered;
    std::span<Tworkdata* const> data;
    if (flatschedule::GatheredWorks(plan, gathered, data)) {
        std::int32_t largest = 0;
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (i + 16 < data.size()) Prefetch(data[i + 16]);
            largest = std::max(largest, data[i]->workNumber);
        }
        return largest;
    }
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    return Tpertgra::GetMaxWorkNumber(works);
}

} // namespace

bool Tpertgra::HoldsNode(const Tvertex* node) const
{
    return node && std::any_of(nodes.begin(), nodes.end(), [&](const auto& v) { return v.get() == node; });
}

Tedge* Tpertgra::LinkWork(Tvertex* start, Tvertex* end, std::unique_ptr<Tedge> work)
{
    Tedge* w = work.get();
    (void)w->SetNextWork(start->ReleaseChain());
    if (w->GetStart() < start->GetTime()) w->SetStart(start->GetTime());
    (void)start->SetFirstWork(std::move(work));
    w->SetNodes(start, end);
    start->SetOutDegree(start->GetOutDegree() + 1);
    end->SetInDegree(end->GetInDegree() + 1);
    return w;
}

Tedge* Tpertgra::CreateWorkBetween(Tvertex* start, Tvertex* end, Tworkdata* data, bool recalculate)
{
    // A work back to a node before it would close a loop, and a looped plan
    // saves a file that no longer opens: refused, with nothing changed.
    if (!start || !end || !data || start == end || PathExists(end, start)) return nullptr;
    Tedge* w = LinkWork(start, end, std::make_unique<Tedge>());
    flatschedule::TakeAddedWork(*this, start);
    if (recalculate) SortTopologically();
    timesSettledAt_ = 0;
    w->ApplyWorkdata(*data, this);
    // The data mostly ends in a whole pass over the network as it now stands.
    // A work that moved its lone source has left the plan as the pass, node
    // times and numbering below would, with nothing changed since. Other
    // works' durations make their pass first, after which only node times and
    // work starts moved, which a pass does not read: another would give every
    // event time and mark again.
    if (recalculate && (timesSettledAt_ == 0 || timesSettledAt_ != schedulestamp::Current())) {
        TScheduleMemo& memo = GetScheduleMemo();
        // A duration that moved its end node has set node times and starts
        // from that same pass already: with nothing moved since, the node
        // times would set each again to what it holds.
        const bool timesFollow = memo.Holds(*this) && memo.TimesFollowPass();
        if (memo.PassStillHolds(*this)) {
            memo.TakeAgain();
            if (!timesFollow) UpdateNodeTimes();
        } else {
            CalculateTimesAllParts();
            UpdateNodeTimes();
        }
        RenumberNodes();
    }
    timesSettledAt_ = 0;
    w->SetWorkNumber(LargestNumberOf(*this) + 1);
    return w;
}

Tedge* Tpertgra::AddWorkAfter(Tedge* work, Tworkdata* data, bool recalculate)
{
    // A work of another plan (a child plan's work handed to its parent, say)
    // would get a node here and an end node there: refused.
    if (!work || !data || !HoldsNode(work->GetStartNode()) || !HoldsNode(work->GetEndNode())) return nullptr;
    Tvertex* s = work->GetStartNode();
    Tvertex* e = work->GetEndNode();
    work->SetStartTime(TZkTime(GetCalendar().OffsetToDate(s->GetTime(), TPrjCalendar::ModeStart)), this);

    flatschedule::TAddScope scope(*this);
    scope.NoteRelinked(s);
    Tvertex* q = AddNode(std::make_unique<Tvertex>());
    q->SetTimeRowOffset(NarrowToFloat(s->GetTime() + work->GetDuration()), static_cast<std::int32_t>(work->GetRow()),
                        0);
    if (data->GetStart() < q->GetTime()) data->SetStart(q->GetTime());
    work->SetNodes(s, q);
    q->SetInDegree(q->GetInDegree() + 1);
    e->SetInDegree(e->GetInDegree() - 1);

    Tedge* added = CreateWorkBetween(q, e, data, recalculate);
    added->SetRow(work->GetRow());
    if (Tedge* next = work->GetNextSegment()) {
        added->SetNextSegment(next);
        q->SetSegmentJoint(1);
        work->SetNextSegment(added);
        added->SetIsSegment(1);
    }
    return added;
}

Tedge* Tpertgra::AddStandaloneWork(const TPosition2D& point, Tworkdata* data)
{
    flatschedule::TAddScope scope(*this);
    Tvertex* s = AddNode(std::make_unique<Tvertex>());
    Tvertex* e = AddNode(std::make_unique<Tvertex>());
    const double a = data->GetStart();
    const double c = a + data->GetDuration();
    // The free row at the point, which may shift rows in every view; the Gantt
    // chart then takes the first free row from the first row on.
    const double x1 = TimeToViewX(a);
    const double x2 = TimeToViewX(c);
    double found = FindFreeRowAtY(x1, x2, point.y, 0, nullptr);
    if (GetViewKind() == 0) found = FindFreeRow(x1, x2, 0, nullptr);
    const std::int32_t row = static_cast<std::int32_t>(found);
    s->SetTimeRowOffset(NarrowToFloat(a), row, 0);
    e->SetTimeRowOffset(NarrowToFloat(c), row, 0);
    Tedge* w = CreateWorkBetween(s, e, data);
    w->SetRow(row);
    return w;
}

Tedge* Tpertgra::AddStandaloneWorkAtOrigin(Tworkdata* data) { return AddStandaloneWork(TPosition2D(0.0, 0.0), data); }

Tedge* Tpertgra::CopyWorkAsNew(const Tedge* work)
{
    if (!work) return nullptr;
    Tworkdata data(*work->GetWorkdata());
    data.SetStart(0.0);
    Tedge* first = AddStandaloneWork(TPosition2D(0.0, 0.0), &data);
    first->SetSubNetworkCopy(work->GetSubNetwork());
    Tedge* last = first;
    for (const Tedge* r = work->GetNextSegment(); r; r = r->GetNextSegment()) {
        // A copy of the segment's data: placing the copy must not move the original.
        Tworkdata segmentData(*r->GetWorkdata());
        Tedge* t = AddWorkAfter(last, &segmentData);
        if (!t) break;
        t->SetSubNetworkCopy(r->GetSubNetwork());
        last->GetEndNode()->SetSegmentJoint(1);
        t->SetNextSegment(last->GetNextSegment());
        t->SetIsSegment(1);
        last->SetNextSegment(t);
        last = t;
    }
    first->LinkParent(parentWork, this);
    return first;
}

Tedge* Tpertgra::AppendWorkAfter(Tedge* work, const Tworkdata& data)
{
    if (!work || !HoldsNode(work->GetStartNode()) || !HoldsNode(work->GetEndNode())) return nullptr;
    Tvertex* oldEnd = work->GetEndNode();
    Tvertex* n = AddNode(std::make_unique<Tvertex>());
    n->SetTimeRowOffset(NarrowToFloat(work->GetStartNode()->GetTime() + work->GetDuration()),
                        static_cast<std::int32_t>(work->GetRow()), 0);
    work->SetNodes(work->GetStartNode(), n);
    n->SetInDegree(n->GetInDegree() + 1);
    oldEnd->SetInDegree(oldEnd->GetInDegree() - 1);
    auto appended = std::make_unique<Tedge>();
    appended->SetWorkdata(data);
    Tedge* added = LinkWork(n, oldEnd, std::move(appended));
    added->SetWorkNumber(LargestNumberOf(*this) + 1);
    SetWorkTiming(added, NarrowToFloat(n->GetTime()), NarrowToFloat(added->GetDuration()));
    added->SetRow(work->GetRow());
    return added;
}

void Tpertgra::GetRowRangeOfWorks(std::vector<Tedge*> works, std::int32_t& minRow, std::int32_t& maxRow)
{
    minRow = 0;
    maxRow = 0;
    for (std::size_t i = 0; i < works.size(); ++i) {
        const auto row = static_cast<std::int32_t>(works[i]->GetRow());
        minRow = i == 0 ? row : std::min(minRow, row);
        maxRow = i == 0 ? row : std::max(maxRow, row);
    }
}

bool Tpertgra::ContainsWork(std::vector<Tedge*> works, const Tedge* work)
{
    return std::find(works.begin(), works.end(), work) != works.end();
}

void Tpertgra::PlaceWorksAtRow(std::vector<Tedge*> works, std::int32_t row)
{
    if (works.empty()) return;
    works = SortWorksByStart(std::move(works));
    std::int32_t minRow = 0;
    std::int32_t maxRow = 0;
    GetRowRangeOfWorks(works, minRow, maxRow);
    const std::int32_t band = maxRow - minRow;
    // Parked just below the band, each at its distance from the smallest row:
    // the band's search meets none of them, the row insertions below move
    // them together, and the rebase brings them back with their distances.
    for (Tedge* w : works) w->SetRow(row + band + 1 + (static_cast<std::int32_t>(w->GetRow()) - minRow));
    const Tedge* first = works.front();
    const double x1 = first->GetStartNodeX(*this);
    const double x2 = first->GetEndNodeX(*this);
    for (std::int32_t i = 0; i <= band; ++i)
        if (FindWorkInRow(x1, x2, row + i, 3, first)) ShiftRows(row + i, 1);
    std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
    for (const Tedge* w : works) smallest = std::min(smallest, static_cast<std::int32_t>(w->GetRow()));
    for (Tedge* w : works) w->SetRow(std::max(0, static_cast<std::int32_t>(w->GetRow()) - (smallest - row)));
}
