#include "dialogs/settings/pert_set_ctr.h"

#include "calendar/chart_frame.h"
#include "calendar/frame_snapshots.h"
#include "core/zktime.h"
#include "dialogs/settings/pert_set_pages.h"
#include "plan/pertgra.h"
#include "plan/settings_records.h"

namespace {

// Item i + 1 of Gridlinesetcob draws the grid lines of this ruler.
constexpr int kGridLineRulers[kGridLineModeCount - 1] = {0, 4, 3, 7, 2, 1};

} // namespace

int GridLineModeRuler(int item)
{
    if (item < 1 || item >= kGridLineModeCount) return -1;
    return kGridLineRulers[item - 1];
}

void TPertSetfmCtr::LoadDateFormats(TPertSetPages& form)
{
    TPertSetState& s = form.State();
    s.dateFormats.clear();
    for (int kind = 0; kind < 8; ++kind) s.dateFormats.push_back(GetDateFormatPattern(kind));
}

void TPertSetfmCtr::LoadGridLineMode(TPertSetPages& form, const gridstruct& record)
{
    TPertSetState& s = form.State();
    s.gridLineMode = 0;
    for (int item = 1; item < kGridLineModeCount; ++item)
        if (record.scalerows[static_cast<std::size_t>(GridLineModeRuler(item))].drawgridline) {
            s.gridLineMode = item;
            return;
        }
}

void TPertSetfmCtr::StoreGridLineMode(TPertSetPages& form, gridstruct& record)
{
    for (const int ruler : kGridLineRulers) record.scalerows[static_cast<std::size_t>(ruler)].drawgridline = false;
    const int ruler = GridLineModeRuler(form.State().gridLineMode);
    if (ruler >= 0) record.scalerows[static_cast<std::size_t>(ruler)].drawgridline = true;
}

void TPertSetfmCtr::ApplyNetworkSettings(TPertSetPages& form, Tpertgra& plan)
{
    const TPertSetState& s = form.State();
    pertgra record = plan.GetPertgraRecord();
    form.StoreStartTime(record);
    record.intimeout = s.inTimeout;
    record.dateshowmode = s.dateFormat;
    plan.SetPertgraRecord(record);
    plan.showGrid = s.gridSwitch;
    form.StoreTimeScale(*plan.GetGrid());
    form.StoreTimeScale(*plan.GetGanttGrid());
}

void TPertSetfmCtr::LoadTitleOptions(TPertSetPages& form, const Tpertgra& plan)
{
    form.State().titleFrame = plan.showTitleFrame;
    form.State().titleUnderline = plan.showTitleLine;
}

void TPertSetfmCtr::ApplyTitleOptions(TPertSetPages& form, Tpertgra& plan)
{
    plan.showTitleLine = form.State().titleUnderline;
    plan.showTitleFrame = form.State().titleFrame;
}
