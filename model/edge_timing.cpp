// Setting a work's start and duration by hand: the start stays inside the float
// and never before the start node, the end node moves when the finish reaches
// it, a work that alone leaves a source node moves the node, and a child plan
// checks its new start against the parent work's window.
#include "model/edge.h"

#include "calendar/project_calendar.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"

namespace {
bool IsLoneSource(const Tvertex* node) { return node->GetInDegree() == 0 && node->GetOutDegree() == 1; }
} // namespace

void Tedge::SetStartWithinFloat(double start)
{
    const double ls = GetLatestStart();
    const double es = GetEarliestStart();
    if (ls < start) start = ls;
    if (start < es) start = es;
    SetStart(start);
}

void Tedge::ClampStartToFloat() { SetStartWithinFloat(GetStart()); }

bool Tedge::UpdateEndNodeTime(Tpertgra* plan)
{
    const double t = IsCritical() ? GetEarliestFinish()
                                  : endNode_->GetIncomingFinish(plan->orderedNodes, plan->GetNodeCount(), nullptr);
    endNode_->SetTime(t, plan);
    return true;
}

bool Tvertex::SetTime(double t, Tpertgra* plan)
{
    if (IsSameValue(t, GetTime(), 8)) return false;
    const double old = GetTime();
    SetTimeValue(t);
    const TZkTime date(plan->GetCalendar().OffsetToDate(t, 1));
    bool moved = false;
    for (Tedge* w = GetFirstWork(); w; w = w->GetNextWork()) {
        if (w->GetStart() < t || IsSameValue(w->GetStart(), old, 8)) {
            w->SetStartTime(date, plan);
            moved = true;
        }
    }
    return moved;
}

bool Tedge::ChangeDuration(double d, Tpertgra* plan, bool useChildEnd)
{
    if (GetSubNetwork() && useChildEnd) d = GetSubNetwork()->GetProjectEnd(false);
    if (IsSameValue(d, GetDuration(), 8) || d < 0) return false;
    const double oldFinish = GetFinish();
    const double endTime = endNode_->GetTime();
    SetDuration(d);
    plan->CalculateTimesAllParts();
    ClampStartToFloat();
    const double newFinish = GetFinish();
    if (!IsSameValue(newFinish, endTime, 8)) {
        if (endTime <= oldFinish || endTime <= newFinish) UpdateEndNodeTime(plan);
        plan->UpdateNodeTimes();
    }
    if (IsCritical()) plan->PropagateDurationToParent(plan->GetProjectEnd(false));
    return true;
}

bool Tedge::SetStartTime(const TZkTime& date, Tpertgra* plan)
{
    const TPrjCalendar calendar = plan->GetCalendar();
    double s = calendar.DateToOffset(date.ToDateTime(), false);
    Tvertex* startNode = startNode_;
    if (IsLoneSource(startNode)) {
        const double remembered = startNode->GetTime();
        startNode->SetTimeValue(s);
        plan->UpdateTimes();
        const double b = plan->GetScheduleStart();
        const double span = plan->GetMaxNodeEarliest() - b;
        TZkTime begin(calendar.OffsetToSeconds(b, 0));
        if (plan->MoveParentWorkStart(&begin, span)) {
            plan->MoveSourceNodeToDate(this, &date);
            return true;
        }
        startNode->SetTimeValue(remembered);
        plan->UpdateTimes();
        return false;
    }
    if (s < startNode->GetTime()) s = startNode->GetTime();
    if (IsSameValue(s, GetStart(), 8)) return false;
    const double oldFinish = GetFinish();
    const double endTime = endNode_->GetTime();
    SetStartWithinFloat(s);
    const double newFinish = GetFinish();
    if (IsSameValue(newFinish, endTime, 8)) return true;
    if (endTime <= oldFinish || endTime <= newFinish) UpdateEndNodeTime(plan);
    return true;
}

bool Tedge::SetStartOffset(double start, Tpertgra* plan)
{
    return SetStartTime(TZkTime(plan->GetCalendar().OffsetToDate(start, 0)), plan);
}

void Tedge::ChangeDurationAndStart(double start, double duration, Tpertgra* plan)
{
    ChangeDuration(duration, plan, true);
    SetStartOffset(start, plan);
}

void Tedge::ChangeDurationAndStartDate(TDateTime start, double duration, Tpertgra* plan)
{
    ChangeDuration(duration, plan, true);
    SetStartTime(TZkTime(start), plan);
}

bool Tedge::CheckStartWindow(TZkTime& t, double d, Tpertgra* plan)
{
    if (IsLoneSource(startNode_)) return true;
    const double remembered = GetDuration();
    SetDuration(d);
    plan->UpdateTimes();
    const TPrjCalendar calendar = plan->GetCalendar();
    // Both sides in working days: the wanted date loses the rest days before it.
    double w = calendar.DateToOffset(t.ToDateTime(), false);
    bool result = true;
    auto refuse = [&](const char16_t* text, double offset) {
        t = TZkTime(calendar.OffsetToSeconds(offset, 1));
        const UnicodeString message = u"\u201c" + ConvertToUnicodeString(GetName()) + u"\u201d" + text +
                                      ConvertToUnicodeString(FormatSecondsAsDate(t.GetSeconds(), plan->dateMode)) +
                                      u"\uff01";
        MessageBox(message, msg::CaptionHint, MB_OK | MB_ICONWARNING);
        SetDuration(remembered);
        plan->UpdateTimes();
        result = false;
    };
    const double ls = GetLatestStart();
    if (ls < w) {
        w = ls;
        refuse(msg::StartNotAfter, ls);
    }
    const double n = startNode_->GetTime();
    if (w < n) refuse(msg::StartNotBefore, n);
    return result;
}

double Tvertex::GetLatestIncomingFinish(const Tpertgra* plan, const Tedge* excluded) const
{
    return plan->GetLatestIncomingFinish(this, excluded);
}
