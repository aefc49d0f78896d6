/*
 * Copies the plan's time-label switch and display flags into one bool per check box, and back
 * again.
 */
#include "dialogs/settings/time_data_ctr.h"

#include "plan/pertgra.h"

namespace timedata {

TTimeDataChoice LoadShowMode(const Tpertgra& plan)
{
    TTimeDataChoice c;
    const TTimeDataShowMode& mode = plan.timeDataShowMode;
    c.show = plan.showWorkTimeData != 0;
    mode.GetTimeParamFlags(c.es, c.ef, c.ls, c.lf, c.tf, c.ff);
    mode.GetLineOptions(c.connector, c.nonCritical);
    c.monthDay = mode.IsMonthDayOnly();
    c.projectDays = mode.Get(TTimeDataShowMode::ProjectDays);
    return c;
}

void StoreShowMode(const TTimeDataChoice& c, Tpertgra& plan)
{
    TTimeDataShowMode& mode = plan.timeDataShowMode;
    plan.showWorkTimeData = c.show ? 1 : 0;
    mode.SetTimeParamFlags(c.es, c.ef, c.ls, c.lf, c.tf, c.ff);
    mode.SetLineOptions(c.connector, c.nonCritical);
    mode.SetMonthDayOnly(c.monthDay);
    mode.Set(TTimeDataShowMode::ProjectDays, c.projectDays);
    // Comes last, once the mode holds all its new flags, because this call hands them on to the
    // works; run earlier it would hand on the old ones.
    plan.ApplyTimeDataShowMode();
}

} // namespace timedata
