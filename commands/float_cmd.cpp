#include "commands/float_cmd.h"

#include "commands/command_dialogs.h"
#include "dialogs/work/float_ctr.h"
#include "model/edge.h"
#include "plan/pertgra.h"

std::int32_t TtimedicCmd::AdjustFloatAt(Tpertgra* plan, const TPosition2D& point, const TPertDrawMode& mode)
{
    if (!plan) return 0;
    Tedge* work = plan->WorkAtPoint(point);
    if (!work) return 0;
    // In the Gantt chart the work may lie in a child plan: its times are that plan's.
    Tpertgra* holder = plan->PlanAtPoint(point);
    if (!holder) return 0;
    TtimedicfmCtr controller(plan, holder, work);
    TCommandDialogs* dialogs = GetCommandDialogs();
    const bool ok = dialogs && dialogs->ShowFloatDialog(controller);
    // The dialog's answer decides, whatever it told the controller: a close
    // that was not OK puts the plan back.
    if (ok) controller.Ok();
    else controller.Cancel();
    controller.Close();
    if (!ok || !controller.HasMovedPlan()) return 0;
    plan->RenumberRecalculateAndRefresh(mode);
    plan->SetModified(true);
    return 1;
}

std::int32_t TtimedicCmd::DblClick(Tpertgra* plan, const TPertDrawMode& mode)
{
    // Away from any work nothing happens, and the gesture goes on as it was.
    if (!plan || !plan->WorkAtPoint(curPoint)) return 0;
    const std::int32_t result = AdjustFloatAt(plan, curPoint, mode);
    doubleClickSeen = true;
    return result;
}

std::int32_t TtimedicGanttCmd::DblClick(Tpertgra* plan, const TPertDrawMode& mode)
{
    if (!plan || !plan->WorkAtPoint(curPoint)) return 0;
    const std::int32_t result = TtimedicCmd::AdjustFloatAt(plan, curPoint, mode);
    doubleClickSeen = true;
    return result;
}
