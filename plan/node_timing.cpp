// Node times and work timing: a work whose start or duration is set by hand
// pushes the nodes after it, a moved node carries its leaving works, node times
// follow the calculated schedule, the project start moves without moving any
// date, and a child plan hands its span to the work that holds it.
#include "plan/pertgra.h"

#include "calendar/project_calendar.h"
#include "core/number_format.h"
#include "core/prefetch.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "model/edge.h"
#include "model/schedule_stamp.h"
#include "model/vertex.h"
#include "model/walk_list.h"
#include "model/work_kinds.h"
#include "model/workdata.h"
#include "plan/flat_schedule.h"

#include <algorithm>
#include <span>
#include <vector>

namespace {
bool IsAuxiliaryWork(const Tedge* w) { return w->IsAuxiliary(); }

// Setting a work's timing moves its end node, and moving a node sets the
// timing of the works leaving it, so a change walks the network one node at a
// time. The walk keeps its pending steps on a list of its own instead of the
// call stack, so that a chain of any length fits in a thread's stack. Each
// entry resumes exactly where a nested call would have returned: the steps run
// in the same order, and every value is read at the same moment, because later
// steps read the finishes and node times that earlier steps have changed.
class TimingWalk {
public:
    explicit TimingWalk(Tpertgra& plan) : plan_(plan), entries_(list_.Get()) {}

    void SetWorkTiming(Tedge* w, float start, float duration)
    {
        CallWork(w, start, duration);
        Run();
    }
    void MoveNodeTime(Tvertex* node, float time)
    {
        CallNode(node, time);
        Run();
    }

private:
    enum class Step {
        WorkBegin,    // clamp, then move the start (and maybe the end node)
        WorkSetStart, // the end node has moved for a later start: set the start
        WorkDuration, // set the duration and move the end node again
        WorkDone,
        NodeBegin, // set the node time
        NodeWorks, // time the next leaving work that the move carries along
        NodeNext,  // a leaving work is done: go on with the one after it
    };
    struct Entry {
        Step step;
        Tedge* work;    // the work being timed, or the leaving work being visited
        Tvertex* node;  // the work's end node, or the node being moved
        float start;    // work: wanted start; node: the new time
        float duration; // work: wanted duration
        bool later;     // node: moves later (else earlier by delta)
        double delta;
    };

    void CallWork(Tedge* w, float start, float duration)
    {
        entries_.push_back({Step::WorkBegin, w, nullptr, start, duration, false, 0.0});
    }
    void CallNode(Tvertex* node, float time)
    {
        entries_.push_back({Step::NodeBegin, nullptr, node, time, 0.0f, false, 0.0});
    }
    // A step that writes back the value already there changes no input of
    // the schedule: it moves no stamp, so what the passes remember of the
    // plan still holds after a walk that moved nothing (as the walk of a
    // first node already at 0 mostly is).
    static void SetStart(Tedge* w, double s)
    {
        if (!IsSameBits(w->GetStart(), s)) w->SetStart(s);
    }
    float LatestIncomingFinish(const Tvertex* node) const
    {
        return NarrowToFloat(plan_.GetLatestIncomingFinish(node, nullptr));
    }

    void Run()
    {
        while (!entries_.empty()) {
            // A call pushes a new entry, which may move the list: every step
            // is done with its own entry before it calls.
            Entry& e = entries_.back();
            switch (e.step) {
            case Step::WorkBegin: WorkBegin(e); break;
            case Step::WorkSetStart:
                SetStart(e.work, e.start);
                e.step = Step::WorkDuration;
                break;
            case Step::WorkDuration: WorkDuration(e); break;
            case Step::WorkDone: entries_.pop_back(); break;
            case Step::NodeBegin: NodeBegin(e); break;
            case Step::NodeWorks: NodeWorks(e); break;
            case Step::NodeNext:
                e.work = e.work->GetNextWork();
                e.step = Step::NodeWorks;
                break;
            }
        }
    }

    void WorkBegin(Entry& e)
    {
        if (e.start < 0) e.start = 0;
        if (e.duration < 0) e.duration = 0;
        Tedge* w = e.work;
        Tvertex* end = w->GetEndNode();
        e.node = end;
        const double current = w->GetStart();
        if (current <= e.start) {
            if (w->GetDuration() + e.start > end->GetTime() && !IsAuxiliaryWork(w)) {
                e.step = Step::WorkSetStart;
                CallNode(end, NarrowToFloat(w->GetDuration() + e.start));
                return;
            }
            SetStart(w, e.start);
            e.step = Step::WorkDuration;
            return;
        }
        SetStart(w, std::max<double>(e.start, w->GetStartNode()->GetTime()));
        e.step = Step::WorkDuration;
        if (!IsAuxiliaryWork(w)) CallNode(end, LatestIncomingFinish(end));
    }

    void WorkDuration(Entry& e)
    {
        Tedge* w = e.work;
        if (w->GetDuration() == static_cast<double>(e.duration)) {
            entries_.pop_back();
            return;
        }
        w->SetDuration(w->IsDummy() || w->IsMilestone() ? 0.0 : static_cast<double>(e.duration));
        e.step = Step::WorkDone;
        CallNode(e.node, LatestIncomingFinish(e.node));
    }

    void NodeBegin(Entry& e)
    {
        if (plan_.nodes.empty()) {
            entries_.pop_back();
            return;
        }
        if (e.start < 0) e.start = 0;
        const double old = e.node->GetTime();
        e.later = old <= e.start;
        if (!e.later) e.delta = old - e.start;
        if (!IsSameBits(old, NarrowToFloat(e.start))) e.node->SetTimeValue(e.start);
        e.work = e.node->GetFirstWork();
        e.step = Step::NodeWorks;
        // The leaving works' data and end nodes are read one work after the
        // other below: asked for together now, they arrive together.
        for (const Tedge* w = e.work; w; w = w->GetNextWork()) {
            Prefetch(w->GetWorkdata());
            Prefetch(w->GetEndNode());
        }
    }

    void NodeWorks(Entry& e)
    {
        // Moving later carries only the works that start by the new time;
        // moving earlier keeps every leaving work's distance from the node.
        if (e.later)
            while (e.work && !(e.work->GetStart() <= e.start)) e.work = e.work->GetNextWork();
        if (!e.work) {
            entries_.pop_back();
            return;
        }
        Tedge* w = e.work;
        e.step = Step::NodeNext;
        if (e.later) CallWork(w, e.start, NarrowToFloat(w->GetDuration()));
        else CallWork(w, NarrowToFloat(w->GetStart() - e.delta), NarrowToFloat(w->GetDuration()));
    }

    Tpertgra& plan_;
    TWalkList<Entry> list_;
    std::vector<Entry>& entries_;
};
} // namespace

void Tpertgra::SetWorkTiming(Tedge* w, float start, float duration)
{
    TimingWalk(*this).SetWorkTiming(w, start, duration);
}

void Tpertgra::MoveNodeTime(Tvertex* node, float time) { TimingWalk(*this).MoveNodeTime(node, time); }

void Tpertgra::UpdateNodeTimes()
{
    // Only node times and work starts change: the network the passes gathered stays.
    std::span<Tedge* const> works;
    std::span<Tworkdata* const> data;
    const bool listed = flatschedule::GatheredWorks(*this, works, data);
    for (const auto& v : nodes) v->SetTimeValue(v->GetEarliestTime());
    auto clamp = [](Tedge* w) {
        w->ClampStartToFloat();
        Tvertex* e = w->GetEndNode();
        if (e && w->GetFinish() > e->GetTime()) e->SetTimeValue(w->GetFinish());
    };
    if (listed) {
        // The works in the order of the walk over the chains below, each
        // work, its data and its end node asked for a few works ahead.
        const std::size_t n = works.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 8 < n) {
                Prefetch(works[i + 8]);
                Prefetch(data[i + 8]);
            }
            if (i + 4 < n) Prefetch(works[i + 4]->GetEndNode());
            clamp(works[i]);
        }
    } else {
        for (const auto& v : nodes)
            for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) clamp(w);
    }
}

double Tpertgra::GetLatestIncomingFinish(const Tvertex* node, const Tedge* excluded) const
{
    if (node->GetInDegree() == 0) return node->GetTime();
    double latest = 0.0;
    for (Tedge* w : node->IncomingWorks())
        if (w != excluded && !IsAuxiliaryWork(w) && w->GetFinish() >= latest) latest = w->GetFinish();
    return std::max(latest, 0.0);
}

void Tpertgra::FitIncomingWorksToNode(Tvertex* node)
{
    std::vector<Tedge*> works;
    GetWorks(works);
    for (Tedge* w : works) {
        if (w->GetEndNode() != node) continue;
        const double ls = w->GetLatestStart();
        if (w->GetStart() > ls) SetWorkTiming(w, NarrowToFloat(ls), NarrowToFloat(w->GetDuration()));
        if (IsSameValue(w->GetStart(), ls, 8)) MoveNodeTime(node, NarrowToFloat(w->GetFinish()));
    }
}

void Tpertgra::LimitStartsToLatest()
{
    // A refresh after an edit that ended in the same sort and calculation
    // (or after a change of rows only) would make them again to no effect.
    if (!flatschedule::CalculatedTimesHold(*this)) {
        SortTopologically();
        CalculateTimes();
    }
    LimitCalculatedStartsToLatest();
}

void Tpertgra::LimitCalculatedStartsToLatest()
{
    std::span<Tedge* const> gatheredWorks;
    std::span<Tworkdata* const> data;
    // The pass has just gathered the works and their data: read from there,
    // only the data of each work is visited. Timing a work moves node times
    // and work starts only, which leaves the gathered network as it is.
    const bool gathered = flatschedule::GatheredWorks(*this, gatheredWorks, data);
    if (gathered) {
        for (std::size_t i = 0; i < gatheredWorks.size(); ++i) {
            if (i + 8 < gatheredWorks.size()) Prefetch(data[i + 8]);
            if (data[i]->GetStart() > data[i]->latestStart)
                SetWorkTiming(gatheredWorks[i], NarrowToFloat(data[i]->latestStart),
                              NarrowToFloat(data[i]->GetDuration()));
        }
    } else {
        std::vector<Tedge*> works;
        GetWorks(works);
        for (Tedge* w : works)
            if (w->GetStart() > w->GetLatestStart())
                SetWorkTiming(w, NarrowToFloat(w->GetLatestStart()), NarrowToFloat(w->GetDuration()));
    }
}

bool Tpertgra::UpdateAuxiliaryWorks()
{
    // The order by start matters only when there is an auxiliary work to visit.
    bool any = false;
    for (const auto& v : nodes)
        for (Tedge* w = v->GetFirstWork(); w && !any; w = w->GetNextWork()) any = IsAuxiliaryWork(w);
    if (!any) return false;
    bool found = false;
    for (Tedge* w : GetWorksByStart()) {
        if (!IsAuxiliaryWork(w)) continue;
        found = true;
        w->UpdateAuxiliaryWork(this);
    }
    return found;
}

bool Tpertgra::CheckStructure()
{
    UpdateAuxiliaryWorks();
    return SortTopologically();
}

bool Tpertgra::RenumberedAsItStands() const
{
    if (renumberedAt_ == 0 || renumberedAt_ != schedulestamp::Current() ||
        renumberedFlat_ != flatschedule::IsEnabled() || renumberedNodes_.size() != nodes.size())
        return false;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (renumberedNodes_[i] != nodes[i].get()) return false;
    return true;
}

void Tpertgra::RenumberAndRecalculate()
{
    // Nothing the run reads has changed since it last finished here: another
    // would sort, number and time the plan as it stands.
    if (RenumberedAsItStands()) return;
    renumberedAt_ = 0;
    const bool auxiliary = UpdateAuxiliaryWorks();
    SortTopologically();
    const std::vector<Tvertex*> list = NumberNodesInOrder(orderedNodes);
    if (list.empty()) return;
    // Moving the first node to 0 mostly moves no node at all: then the
    // numbering the recalculation would make again from the same order and the
    // same times is the one just made, and its sort is spared.
    std::vector<double> times(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) times[i] = list[i] ? list[i]->GetTime() : 0.0;
    MoveNodeTime(list.front(), 0.0f);
    bool moved = false;
    for (std::size_t i = 0; i < list.size() && !moved; ++i) moved = list[i] && list[i]->GetTime() != times[i];
    if (moved) CalculateTimes();
    else CalculateNumberedTimes(list);
    // An auxiliary work takes its span from node times read before the
    // recalculation moved them: the next run may give it another.
    if (auxiliary) return;
    renumberedAt_ = schedulestamp::Current();
    renumberedFlat_ = flatschedule::IsEnabled();
    renumberedNodes_.resize(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) renumberedNodes_[i] = nodes[i].get();
}

void Tpertgra::ShiftAllTimes(double days)
{
    for (const auto& v : nodes) {
        v->SetTimeValue(v->GetTime() + days);
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) w->SetStart(w->GetStart() + days);
    }
}

void Tpertgra::MoveProjectStart(std::int32_t seconds)
{
    const double x = GetCalendar().GetDayOffset(seconds);
    ShiftAllTimes(-x);
    SetProjectStart(TZkTime(seconds));
}

void Tpertgra::MoveSourceNodeToDate(Tedge* w, const TZkTime* date)
{
    const TPrjCalendar calendar = GetCalendar();
    const double offset = calendar.DateToOffset(date->ToDateTime(), false);
    Tvertex* s = w->GetStartNode();
    if (s->GetInDegree() != 0 || s->GetOutDegree() != 1) return;
    s->SetTimeValue(offset);
    CalculateTimesAllParts();
    UpdateNodeTimes();
    const double b = GetScheduleStart();
    const bool startMoves = !IsSameValue(b, 0.0, 8);
    if (startMoves) MoveProjectStart(calendar.OffsetToSeconds(b, 0));
    RenumberNodes();
    // Unshifted, the plan now stands as another pass, node times and
    // numbering would leave it: the pass reads the sources' times, which the
    // node times keep, and the node times and numbering made again from the
    // same pass come out the same.
    timesSettledAt_ = startMoves ? 0 : schedulestamp::Current();
}

bool Tpertgra::PropagateStartToParent(double span)
{
    if (!parentWork) return false;
    if (IsSameValue(parentWork->GetDuration(), span, 8)) return false;
    parentWork->ChangeDuration(span, parentPlan, false);
    return true;
}

bool Tpertgra::MoveParentWorkStart(TZkTime* start, double span)
{
    if (!parentPlan || !parentWork) return true;
    if (!parentWork->CheckStartWindow(*start, span, parentPlan)) return false;
    // A parent work alone on its plan's source moves that node, and a plan
    // further up may refuse; any other parent work that keeps its start was
    // already where it is asked to be.
    const Tvertex* s = parentWork->GetStartNode();
    const bool movesItsNode = s->GetInDegree() == 0 && s->GetOutDegree() == 1;
    const double remembered = parentWork->GetDuration();
    PropagateStartToParent(span);
    if (!parentWork->SetStartTime(*start, parentPlan) && movesItsNode) {
        // Refused further up: the span goes back and the child must not move.
        PropagateStartToParent(remembered);
        return false;
    }
    return true;
}
