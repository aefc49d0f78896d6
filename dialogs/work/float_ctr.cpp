#include "dialogs/work/float_ctr.h"

#include "core/draw_mode.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "model/edge.h"
#include "model/schedule_stamp.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "plan/schedule_memo.h"
#include "platform/saturate.h"

#include <algorithm>

namespace {

UnicodeString ShortestText(double value) { return ConvertToUnicodeString(FormatGeneralNumber(value, 15)); }
UnicodeString WholeText(int value) { return ConvertToUnicodeString(IntToStdString(value)); }

} // namespace

TtimedicfmCtr::TtimedicfmCtr(Tpertgra* plan, Tpertgra* holder, Tedge* work) : plan_(plan), holder_(holder), work_(work)
{
}

void TtimedicfmCtr::Activate()
{
    if (loaded_) return;
    loaded_ = true;
    Load();
}

void TtimedicfmCtr::Load()
{
    if (!plan_ || !holder_ || !work_ || !work_->GetStartNode()) return;
    // What Cancel puts back is the plan as the planner saw it, before the
    // passes below renumber and recompute it.
    SaveTiming();
    passStamp_ = 0;
    // Each showing starts from a bar at its left end, as a new form has it.
    ScrollPosition = UpDownPosition = 0;
    holder_->SortTopologically();
    holder_->CalculateTimes();
    const double start = work_->GetStart();
    nodeTime_ = work_->GetStartNode()->GetTime();
    calendar_ = holder_->GetCalendar();
    const double latest = work_->GetLatestStart();
    ShowWork();
    LeftText = ShortestText(start - nodeTime_);
    RightText = ShortestText(latest - start);
    ScrollMax = std::max(0, TruncateToInt(latest - nodeTime_));
    // A work a day or more after its node is put on the whole day at once.
    SetScrollPosition(TruncateToInt(start - nodeTime_));
    UpDownMax = ScrollMax;
    SetUpDownPosition(ScrollPosition);
}

void TtimedicfmCtr::ShowWork()
{
    const TPrjCalendar calendar = holder_->GetCalendar();
    WorkName = ConvertToUnicodeString(work_->GetName());
    WorkStart = work_->GetStartDate(calendar);
    WorkFinish = work_->GetFinishDate(calendar, false);
    EarliestStart = work_->GetEarliestStartDate(calendar);
    LatestStart = work_->GetLatestStartDate(calendar);
    EarliestFinish = work_->GetEarliestFinishDate(calendar);
    LatestFinish = work_->GetLatestFinishDate(calendar);
    DurationText = ConvertToUnicodeString(FormatNumber(work_->GetDuration(), 8, 2, false));
}

void TtimedicfmCtr::SetScrollPosition(int position)
{
    position = std::clamp(position, 0, ScrollMax);
    if (position != ScrollPosition) ScrollBarChanged(position);
}

void TtimedicfmCtr::SetUpDownPosition(int position)
{
    position = std::clamp(position, 0, UpDownMax);
    if (position == UpDownPosition) return;
    UpDownPosition = position;
    LeftText = WholeText(position);
}

void TtimedicfmCtr::ScrollBarChanged(int position)
{
    ScrollPosition = std::clamp(position, 0, ScrollMax);
    SetUpDownPosition(ScrollPosition);
    RightText = WholeText(ScrollMax - ScrollPosition);
    Apply(ScrollPosition);
}

void TtimedicfmCtr::UpDownChanged(int position) { SetUpDownPosition(position); }

void TtimedicfmCtr::UpDownReleased()
{
    SetScrollPosition(UpDownPosition);
    Apply(ScrollPosition);
}

void TtimedicfmCtr::Apply(int position)
{
    if (!loaded_ || !holder_ || !work_ || !work_->GetStartNode()) return;
    TZkTime date;
    if (position == ScrollMax) {
        // The latest start exactly, which need not be a whole day after the
        // node; only where the work's chain runs into the critical path.
        const Tvertex* end = work_->GetChainEndNode();
        if (!end || !end->IsCritical()) return;
        date = TZkTime(holder_->GetCalendar().OffsetToDate(work_->GetLatestStart(), TPrjCalendar::ModeStart));
    } else {
        date = TZkTime(calendar_.OffsetToDate(nodeTime_ + position, TPrjCalendar::ModeStart));
    }
    // A move inside the float changes no duration, link or source time, which
    // is all the whole pass reads: while nothing else has touched the
    // schedule's inputs since this dialog's last pass, that pass still gives
    // every event time and stands for another. A work alone on its source
    // node moves the source, and takes the pass.
    TScheduleMemo& memo = holder_->GetScheduleMemo();
    const Tvertex* start = work_->GetStartNode();
    const bool loneSource = start->GetInDegree() == 0 && start->GetOutDegree() == 1;
    const bool passStands = passStamp_ != 0 && passStamp_ == schedulestamp::Current() && memo.IsTaken() && !loneSource;
    work_->SetStartTime(date, holder_);
    if (passStands) memo.TakeAgain();
    else holder_->CalculateTimesAllParts();
    passStamp_ = memo.IsTaken() ? schedulestamp::Current() : 0;
    holder_->RenumberNodes();
    plan_->Refresh(TPertDrawMode());
    applied_ = true;
    ShowWork();
    if (PlanChanged) PlanChanged();
}

void TtimedicfmCtr::Close()
{
    if (!loaded_) return;
    loaded_ = false;
    // OK that moved nothing is no change either: the plan goes back exactly.
    if (applied_ && (!Accepted || !HasMovedPlan())) {
        RestoreTiming();
        plan_->Refresh(TPertDrawMode());
        if (PlanChanged) PlanChanged();
    }
    applied_ = false;
}

// ---- the timing at opening ----

void TtimedicfmCtr::SaveTiming()
{
    plans_.clear();
    nodes_.clear();
    works_.clear();
    // A work alone on a source node moves the node, the project start and,
    // in a child plan, the parent work: the plans above the holder count too.
    for (Tpertgra* p = holder_; p; p = p->GetParentPlan()) {
        plans_.push_back({p, p->GetProjectStart()});
        for (const auto& v : p->nodes) {
            nodes_.push_back({v.get(), v->GetTime(), v->GetEarliestTime(), v->GetLatestTime(), v->GetXOffset(),
                              v->GetNumber(), v->GetDisplayNumber(), v->GetRow(), v->IsCritical()});
            for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
                const Tworkdata& d = *w->GetWorkdata();
                works_.push_back(
                    {w, d.GetStart(), d.GetDuration(), d.earliestStart, d.latestStart, w->GetRow(), d.critical});
            }
        }
    }
}

void TtimedicfmCtr::RestoreTiming()
{
    for (const TPlanTiming& p : plans_) {
        p.plan->SetProjectStartSeconds(p.projectStart);
        p.plan->GetScheduleMemo().Forget();
    }
    for (const TNodeTiming& n : nodes_) {
        n.node->SetTimeValue(n.time);
        n.node->SetEarliestTime(n.earliest);
        n.node->SetLatestTime(n.latest);
        n.node->SetNumber(n.number);
        n.node->SetDisplayNumber(n.displayNumber);
        n.node->SetRow(n.row);
        n.node->SetXOffset(n.xOffset);
        n.node->SetCritical(n.critical);
    }
    for (const TWorkTiming& t : works_) {
        Tworkdata& d = *t.work->GetWorkdata();
        d.SetStart(t.start);
        d.SetDuration(t.duration);
        d.earliestStart = t.earliestStart;
        d.latestStart = t.latestStart;
        d.critical = t.critical;
        t.work->SetRow(t.row);
    }
}

bool TtimedicfmCtr::HasMovedPlan() const
{
    for (const TPlanTiming& p : plans_)
        if (p.plan->GetProjectStart() != p.projectStart) return true;
    for (const TNodeTiming& n : nodes_)
        if (n.node->GetTime() != n.time) return true;
    for (const TWorkTiming& t : works_)
        if (t.work->GetStart() != t.start || t.work->GetDuration() != t.duration) return true;
    return false;
}
