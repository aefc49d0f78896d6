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
#include "model/walk_list.h"
#include "model/workdata.h"
#include "plan/flat_schedule.h"
#include "plan/pertgra.h"
#include "plan/schedule_memo.h"
#include "platform/messagebox.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace {
bool IsLoneSource(const Tvertex* node) { return node->GetInDegree() == 0 && node->GetOutDegree() == 1; }

// The time a work's end node takes after the work's finish moved.
double EndNodeTarget(const Tedge* w, Tpertgra* plan)
{
    if (w->IsCritical()) return w->GetEarliestFinish();
    double finish = 0.0;
    if (plan->GetScheduleMemo().IncomingFinish(w->GetEndNode(), finish)) return finish;
    return w->GetEndNode()->GetIncomingFinish(plan->orderedNodes, plan->GetNodeCount(), nullptr);
}

// The plan's calendar, made once for a walk through the network rather than
// once for each node and work it reaches. Only moving a source node moves the
// project start: the calendar is made again after that.
//
// Keep: for the last node times and dates met, in a small table of fixed size,
// the start date of each node time and the working offset of each date, as the
// calendar answered them (both walk the rest intervals; the nodes of a push
// mostly share few times, and a chain's distinct times only pass through).
// Forgetting the calendar forgets them. The answers are the calendar's own,
// remembered or not.
class WalkCalendar {
public:
    explicit WalkCalendar(const Tpertgra* plan) : plan_(plan) {}
    const TPrjCalendar& Get()
    {
        if (!made_) {
            calendar_ = plan_->GetCalendar();
            made_ = true;
        }
        return calendar_;
    }
    void Forget()
    {
        made_ = false;
        startDates_ = {};
        offsets_ = {};
    }
    // The date a node at the time starts its works on.
    TZkTime StartDate(double time)
    {
        const std::uint64_t key = std::bit_cast<std::uint64_t>(time);
        Slot<std::int32_t>& slot = startDates_[SlotOf(key)];
        if (!slot.used || slot.key != key) slot = {true, key, TZkTime(Get().OffsetToDate(time, 1)).GetSeconds()};
        return TZkTime(slot.value);
    }
    // The working offset of the date.
    double WorkingOffset(const TZkTime& date)
    {
        const auto key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(date.GetSeconds()));
        Slot<double>& slot = offsets_[SlotOf(key)];
        if (!slot.used || slot.key != key) slot = {true, key, Get().DateToOffset(date.ToDateTime(), false)};
        return slot.value;
    }

private:
    template <typename T>
    struct Slot {
        bool used = false;
        std::uint64_t key = 0;
        T value{};
    };
    static std::size_t SlotOf(std::uint64_t key)
    {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 56);
    }

    const Tpertgra* plan_;
    TPrjCalendar calendar_;
    bool made_ = false;
    std::array<Slot<std::int32_t>, 256> startDates_{};
    std::array<Slot<double>, 256> offsets_{};
};

// Gives a work the start of a date, all but moving the end node: when the end
// node has to follow, 'next' is set to it and 'nextTime' to its new time, and
// the caller moves it as its last step. The answer is that of the whole move.
bool StartWorkAt(Tedge* w, const TZkTime& date, Tpertgra* plan, WalkCalendar& walkCalendar, Tvertex*& next,
                 double& nextTime)
{
    Tvertex* startNode = w->GetStartNode();
    if (IsLoneSource(startNode)) {
        // A moved source moves the start of the network: nothing of the last
        // pass can be used again.
        plan->GetScheduleMemo().Forget();
        walkCalendar.Forget();
        if (!plan->GetParentPlan() || !plan->GetParentWork()) {
            // Nothing above can refuse the move. The first pass below serves
            // only to ask the parent work: the move's own pass over the same
            // complete order gives every node its number, event times, mark
            // and incoming order, and every work its times and mark, again.
            if (plan->orderedNodes.size() == plan->nodes.size()) {
                plan->MoveSourceNodeToDate(w, &date);
                return true;
            }
        }
        const TPrjCalendar calendar = plan->GetCalendar();
        const double s = calendar.DateToOffset(date.ToDateTime(), false);
        const double remembered = startNode->GetTime();
        startNode->SetTimeValue(s);
        plan->UpdateTimes();
        const double b = plan->GetScheduleStart();
        const double span = plan->GetMaxNodeEarliest() - b;
        TZkTime begin(calendar.OffsetToSeconds(b, 0));
        if (plan->MoveParentWorkStart(&begin, span)) {
            plan->MoveSourceNodeToDate(w, &date);
            return true;
        }
        startNode->SetTimeValue(remembered);
        plan->UpdateTimes();
        return false;
    }
    double s = walkCalendar.WorkingOffset(date);
    if (s < startNode->GetTime()) s = startNode->GetTime();
    if (IsSameValue(s, w->GetStart(), 8)) return false;
    const double oldFinish = w->GetFinish();
    const double endTime = w->GetEndNode()->GetTime();
    w->SetStartWithinFloat(s);
    const double newFinish = w->GetFinish();
    if (IsSameValue(newFinish, endTime, 8)) return true;
    if (endTime <= oldFinish || endTime <= newFinish) {
        next = w->GetEndNode();
        nextTime = EndNodeTarget(w, plan);
    }
    return true;
}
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
    endNode_->SetTime(EndNodeTarget(this, plan), plan);
    return true;
}

// A node's new time moves the works leaving it, whose finishes move their end
// nodes in turn. The walk keeps the nodes it is inside on a list of its own
// rather than nesting a call per node, so a chain of any length fits in a
// thread's stack; the works are moved in exactly the order of a nested walk.
bool Tvertex::SetTime(double t, Tpertgra* plan)
{
    struct Visit {
        Tvertex* node;
        double time;
        double old;
        TZkTime date;
        Tedge* work; // the leaving work to look at next, or the one being moved
        bool inMove; // the work's move has gone on to its end node
        bool moved;
    };
    TWalkList<Visit> list;
    std::vector<Visit>& visits = list.Get();
    WalkCalendar calendar(plan);
    TScheduleMemo& memo = plan->GetScheduleMemo();
    auto enter = [&](Tvertex* node, double time) {
        if (IsSameValue(time, node->GetTime(), 8)) return false;
        memo.NoteEntered(node);
        memo.PrefetchLeaving(node);
        const double old = node->GetTime();
        node->SetTimeValue(time);
        const TZkTime date = calendar.StartDate(time);
        visits.push_back({node, time, old, date, node->GetFirstWork(), false, false});
        return true;
    };
    if (!enter(this, t)) return false;
    bool moved = false;
    while (!visits.empty()) {
        Visit& v = visits.back();
        if (v.inMove) {
            v.inMove = false;
            v.moved = true;
            v.work = v.work->GetNextWork();
        }
        while (v.work && !(v.work->GetStart() < v.time || IsSameValue(v.work->GetStart(), v.old, 8)))
            v.work = v.work->GetNextWork();
        if (!v.work) {
            // The last visit to end is the node this call was asked to move.
            moved = v.moved;
            visits.pop_back();
            continue;
        }
        v.inMove = true;
        Tvertex* next = nullptr;
        double nextTime = 0.0;
        StartWorkAt(v.work, v.date, plan, calendar, next, nextTime);
        if (next) enter(next, nextTime);
    }
    return moved;
}

bool Tedge::ChangeDuration(double d, Tpertgra* plan, bool useChildEnd)
{
    if (GetSubNetwork() && useChildEnd) d = GetSubNetwork()->GetProjectEnd(false);
    if (IsSameValue(d, GetDuration(), 8) || d < 0) return false;
    // A critical work that gets shorter may hand the critical path to another
    // and lose its own mark, yet it has moved the plan's end all the same.
    const bool wasCritical = IsCritical();
    const double oldFinish = GetFinish();
    const double endTime = endNode_->GetTime();
    // The memory of the last pass answers for the whole network when nothing
    // else changed since (the last edit's, or a whole pass that only node
    // times and work starts have followed): then only what the new duration
    // reaches is recalculated, with the same results as the full passes.
    TScheduleMemo& memo = plan->GetScheduleMemo();
    const bool kept = memo.Holds(*plan);
    const bool remembered = kept || memo.PassStillHolds(*plan);
    // Node times follow the pass only while nothing has moved since the edit kept it.
    const bool timesFollowed = kept && memo.TimesFollowPass();
    const bool gathered = flatschedule::Holds(*plan);
    SetDuration(d);
    if (gathered) flatschedule::TakeWorkDuration(*plan, this);
    const bool incremental = remembered && memo.RecalculateAfterDuration(*plan, this);
    if (!remembered) plan->CalculateTimesAllParts();
    // The plan's network is the one the memory holds until the edit is kept.
    memo.HoldStructure(true);
    ClampStartToFloat();
    const double newFinish = GetFinish();
    bool timesFollow = false;
    if (!IsSameValue(newFinish, endTime, 8)) {
        memo.StartJournal();
        if (endTime <= oldFinish || endTime <= newFinish) UpdateEndNodeTime(plan);
        memo.StopJournal();
        if (incremental && timesFollowed && memo.IsTaken()) memo.UpdateNodeTimes(*plan);
        else plan->UpdateNodeTimes();
        timesFollow = true;
    }
    memo.Keep(timesFollow);
    // Only a child plan hands its length to the work that holds it.
    if ((IsCritical() || wasCritical) && plan->GetParentWork())
        plan->PropagateDurationToParent(plan->GetProjectEnd(false));
    return true;
}

bool Tedge::SetStartTime(const TZkTime& date, Tpertgra* plan)
{
    Tvertex* next = nullptr;
    double nextTime = 0.0;
    WalkCalendar calendar(plan);
    const bool result = StartWorkAt(this, date, plan, calendar, next, nextTime);
    if (next) next->SetTime(nextTime, plan);
    return result;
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
