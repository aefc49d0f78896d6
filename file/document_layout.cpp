// Layout requests of the document window through the wrapper: the row layout
// with placement, and the time-scale presets of the days-per-step selector.
#include "file/plan_file.h"

#include "calendar/chart_frame.h"
#include "calendar/frame_snapshots.h"
#include "plan/pertgra.h"

namespace {

// Upper ruler switches of the frame's settings record.
constexpr int kCalendarYear = 0;
constexpr int kCalendarMonth = 1;
constexpr int kCalendarDay = 4;

} // namespace

void TPertHeader::ArrangeAndPlaceWorks() { plan_->ArrangeAndPlaceWorks(); }

void TPertHeader::SetScalePreset(double start, double end, int daysPerStep)
{
    plan_->SetRangeScaleByStep(start, end, daysPerStep);
    Tpertgrid* frame = GetViewKind() == 0 ? plan_->GetGanttGrid() : plan_->GetGrid();
    if (!frame) return;
    gridstruct record = frame->GetSettings();
    const bool dayShown = record.topscale[kCalendarDay];
    if (daysPerStep >= 30) {
        if (dayShown) record.topscale[kCalendarYear] = true;
        record.topscale[kCalendarMonth] = false;
    } else if (daysPerStep == 15) {
        if (dayShown) record.topscale[kCalendarYear] = record.topscale[kCalendarMonth] = true;
    } else if (daysPerStep < 15) {
        if (dayShown) {
            record.topscale[kCalendarMonth] = true;
            record.topscale[kCalendarYear] = false;
        }
    }
    frame->SetSettings(record);
}
