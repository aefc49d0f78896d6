// Splitting a work into two segments joined by a new node.
#include "model/edge.h"

#include "calendar/project_calendar.h"
#include "core/number_format.h"
#include "core/prefetch.h"
#include "core/zktime.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/flat_schedule.h"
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
    // Read from the works the passes gathered, a few ahead, by their data
    // (which the split leaves to them), and written back only where a start
    // moved: most stay where they were.
    std::vector<std::pair<Tworkdata*, double>> otherStarts;
    flatschedule::ForEachWork(*plan, [&](Tedge* w) {
        if (w != this && w->GetWorkdata()) otherStarts.emplace_back(w->GetWorkdata(), w->GetStart());
    });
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
    for (std::size_t i = 0; i < otherStarts.size(); ++i) {
        if (i + 8 < otherStarts.size()) Prefetch(otherStarts[i + 8].first);
        const auto [data, start] = otherStarts[i];
        if (!IsSameBits(data->GetStart(), start)) data->SetStart(start);
    }
    plan->UpdateNodeTimes();
    return 1;
}
