// Node times and work timing: a work whose start or duration is set by hand
// pushes the nodes after it, a moved node carries its leaving works, node times
// follow the calculated schedule, the project start moves without moving any
// date, and a child plan hands its span to the work that holds it.
#include "plan/pertgra.h"

#include "calendar/project_calendar.h"
#include "core/number_format.h"
#include "core/zktime.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/work_kinds.h"
#include "model/workdata.h"

#include <algorithm>

namespace {
bool IsAuxiliaryWork(const Tedge* w) { return w->IsAuxiliary(); }
} // namespace

void Tpertgra::SetWorkTiming(Tedge* w, float start, float duration)
{
    if (start < 0) start = 0;
    if (duration < 0) duration = 0;
    Tvertex* end = w->GetEndNode();
    const double current = w->GetStart();
    if (current <= start) {
        if (w->GetDuration() + start > end->GetTime() && !IsAuxiliaryWork(w))
            MoveNodeTime(end, static_cast<float>(w->GetDuration() + start));
        w->SetStart(start);
    } else {
        w->SetStart(std::max<double>(start, w->GetStartNode()->GetTime()));
        if (!IsAuxiliaryWork(w)) MoveNodeTime(end, static_cast<float>(GetLatestIncomingFinish(end, nullptr)));
    }
    if (w->GetDuration() == static_cast<double>(duration)) return;
    w->SetDuration(w->IsDummy() || w->IsMilestone() ? 0.0 : static_cast<double>(duration));
    MoveNodeTime(end, static_cast<float>(GetLatestIncomingFinish(end, nullptr)));
}

void Tpertgra::MoveNodeTime(Tvertex* node, float time)
{
    if (nodes.empty()) return;
    if (time < 0) time = 0;
    const double old = node->GetTime();
    if (old <= time) {
        node->SetTimeValue(time);
        for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork())
            if (w->GetStart() <= time) SetWorkTiming(w, time, static_cast<float>(w->GetDuration()));
    } else {
        const double delta = old - time;
        node->SetTimeValue(time);
        for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork())
            SetWorkTiming(w, static_cast<float>(w->GetStart() - delta), static_cast<float>(w->GetDuration()));
    }
}

void Tpertgra::UpdateNodeTimes()
{
    for (const auto& v : nodes) v->SetTimeValue(v->GetEarliestTime());
    for (const auto& v : nodes) {
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            w->ClampStartToFloat();
            Tvertex* e = w->GetEndNode();
            if (e && w->GetFinish() > e->GetTime()) e->SetTimeValue(w->GetFinish());
        }
    }
}

double Tpertgra::GetLatestIncomingFinish(const Tvertex* node, const Tedge* excluded) const
{
    if (node->GetInDegree() == 0) return node->GetTime();
    double latest = 0.0;
    for (const auto& v : nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            if (w->GetEndNode() == node && w != excluded && !IsAuxiliaryWork(w) && w->GetFinish() >= latest)
                latest = w->GetFinish();
    return std::max(latest, 0.0);
}

void Tpertgra::FitIncomingWorksToNode(Tvertex* node)
{
    std::vector<Tedge*> works;
    GetWorks(works);
    for (Tedge* w : works) {
        if (w->GetEndNode() != node) continue;
        const double ls = w->GetLatestStart();
        if (w->GetStart() > ls) SetWorkTiming(w, static_cast<float>(ls), static_cast<float>(w->GetDuration()));
        if (IsSameValue(w->GetStart(), ls, 8)) MoveNodeTime(node, static_cast<float>(w->GetFinish()));
    }
}

void Tpertgra::LimitStartsToLatest()
{
    SortTopologically();
    CalculateTimes();
    std::vector<Tedge*> works;
    GetWorks(works);
    for (Tedge* w : works)
        if (w->GetStart() > w->GetLatestStart())
            SetWorkTiming(w, static_cast<float>(w->GetLatestStart()), static_cast<float>(w->GetDuration()));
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

void Tpertgra::RenumberAndRecalculate()
{
    UpdateAuxiliaryWorks();
    SortTopologically();
    const std::vector<Tvertex*> list = NumberNodesInOrder(orderedNodes);
    if (list.empty()) return;
    MoveNodeTime(list.front(), 0.0f);
    CalculateTimes();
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
    if (!IsSameValue(b, 0.0, 8)) MoveProjectStart(calendar.OffsetToSeconds(b, 0));
    RenumberNodes();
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
