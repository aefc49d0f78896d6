/*
 * Moves the progress-line settings between the open plan and a plain struct of values.
 * LoadSettings gathers them from the plan, its Gantt set and the header. StoreSettings turns the
 * width text and the date back into stored numbers, and both checks run before the first write, so
 * a refusal leaves the plan as it was.
 */
#include "dialogs/settings/progress_line_ctr.h"

#include "core/messages.h"
#include "core/number_format.h"
#include "core/zktime.h"
#include "dialogs/settings/whole_number.h"
#include "file/plan_file.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <cmath>

namespace progressline {

TProgressLineChoice LoadSettings(TPertHeader& header)
{
    TProgressLineChoice c;
    const Tpertgra& plan = *header.GetPlan();
    const TDateTime a = TimeValueToDateTime(plan.progressDate);
    const TDateTime b = TimeValueToDateTime(plan.GetProjectStart());
    c.checkDate = a < b ? b : a;
    const TGanttSet set = plan.GetPertgraSet().GanttSet;
    c.screenColor = set.ProgressLineColor;
    c.printColor = set.ProgressLinePrintColor;
    c.widthText = platform::Utf8ToUtf16(FormatGeneralNumber(set.ProgressLineWidth, 15));
    c.barPlace = set.ProgressBarPlace;
    c.showLine = header.GetShowProgressLine();
    return c;
}

bool StoreSettings(const TProgressLineChoice& c, TPertHeader& header)
{
    std::int32_t width = 0;
    if (!ParseWholeNumber(c.widthText, width)) {
        MessageBox(msg::EnterNumber, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return false;
    }
    // Drops the time of day, so 45000.75 is stored as 45000, midnight of the same day.
    const TDateTime day = std::floor(c.checkDate);
    if (!FitsSecondsValue(day)) {
        MessageBox(msg::BadTimeInput, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return false;
    }
    Tpertgra& plan = *header.GetPlan();
    plan.progressDate = DateTimeToSeconds(day);
    // Changes a copy of the whole set, so Gantt settings this dialog does not offer go back
    // through SetGanttSet with the values they had.
    TGanttSet set = plan.GetPertgraSet().GanttSet;
    set.ProgressLineColor = c.screenColor;
    set.ProgressLinePrintColor = c.printColor;
    set.ProgressBarPlace = c.barPlace;
    set.ProgressLineWidth = static_cast<double>(width);
    header.SetGanttSet(set);
    header.SetShowProgressLine(c.showLine);
    return true;
}

} // namespace progressline
