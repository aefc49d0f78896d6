// Splitting a work into two segments joined by a new node.
#include "model/edge.h"

#include "calendar/project_calendar.h"
#include "core/zktime.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/pertgra.h"

#include <utility>
#include <vector>

std::int32_t Tedge::SplitAt(double offset, Tpertgra* plan)
{
    const TPrjCalendar calendar = plan->GetCalendar();
    const double oldDuration = GetDuration();
    const double oldStart = GetStart();
    const double rest = oldDuration - offset;
    const TDateTime d0 = calendar.OffsetToDate(startNode_->GetTime(), TPrjCalendar::ModeStart);
    // The work goes to its start node while it still has its whole length, so
    // what follows it moves with it now. From then on no other work should
    // move: but between the shortening of the first part and the arrival of
    // the second the recalculations see a plan shorter by the second part, and
    // would pull works the planner delayed back into a float the split never
    // took from them. Their starts are put back once both parts stand.
    SetStartTime(TZkTime(d0), plan);
    std::vector<std::pair<Tedge*, double>> otherStarts;
    for (Tvertex* v : plan->GetNodes())
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            if (w != this) otherStarts.emplace_back(w, w->GetStart());
    ChangeDuration(offset, plan, true);

    Tworkdata second(*GetWorkdata());
    second.SetDuration(rest);
    second.SetName("");
    Tedge* added = plan->AddWorkAfter(this, &second);
    if (!added) {
        // Nothing was split: the work gets its own duration and start back.
        ChangeDurationAndStartDate(calendar.OffsetToDate(oldStart, TPrjCalendar::ModeStart), oldDuration, plan);
        return 0;
    }
    added->SetIsSegment(1);
    endNode_->SetSegmentJoint(1);
    added->perSegmentDisplay_ = perSegmentDisplay_;
    nextSegment_ = endNode_->GetFirstWork();
    for (auto [w, start] : otherStarts) w->SetStart(start);
    plan->UpdateNodeTimes();
    return 1;
}
