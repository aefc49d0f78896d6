// Splitting a work into two segments joined by a new node.
#include "model/edge.h"

#include "calendar/project_calendar.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/pertgra.h"

std::int32_t Tedge::SplitAt(double offset, Tpertgra* plan)
{
    const TPrjCalendar calendar = plan->GetCalendar();
    const double oldDuration = GetDuration();
    const double oldStart = GetStart();
    const double rest = oldDuration - offset;
    const TDateTime d0 = calendar.OffsetToDate(startNode_->GetTime(), TPrjCalendar::ModeStart);
    ChangeDurationAndStartDate(d0, offset, plan);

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
    return 1;
}
