/*
 * Translates between a plan and the dialog's plain values; the draw mode and the view kind number
 * the two views the opposite way round.
 */
#include "app/create_plan_ctr.h"

#include "core/zktime.h"
#include "gantt/gantt.h"
#include "plan/pertgra.h"
#include "platform/text.h"

#include <cmath>

TCreatePlanChoices TfmCreatePertInfCtr::Fill(const Tpertgra& plan)
{
    TCreatePlanChoices c;
    c.title = u"工程项目进度计划";
    c.date = c.time = TZkTime::SecondsToDateTime(plan.GetProjectStart());
    c.drawMode = plan.GetViewKind() == 0 ? 1 : 0;
    return c;
}

void TfmCreatePertInfCtr::Apply(Tpertgra& plan, const TCreatePlanChoices& choices)
{
    const std::string title = platform::Utf16ToGbk(choices.title);
    plan.title = title;
    plan.GetGantt()->title = title;
    const TDateTime day = std::floor(choices.date);
    // A date of 45000.75 and a time of 10.6 give 45000.6, or 14:24, which is cut to 14:00.
    const TDateTime timeOfDay = choices.time - std::floor(choices.time);
    const TDateTime start = TZkTime(day + timeOfDay).Truncate(3);
    plan.SetProjectStart(TZkTime(start));
    plan.SetViewKind(choices.drawMode == 1 ? 0 : 1);
}
