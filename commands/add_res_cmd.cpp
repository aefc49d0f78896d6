/*
 * Turns a drag along the time axis into a call of the custom resource dialog, and otherwise
 * behaves as a select tool. Moves and releases go to the Gantt or the network base class by the
 * kind of view, and MouseUp opens the dialog when the select release reports nothing done.
 */
#include "commands/add_res_cmd.h"

#include "commands/command_dialogs.h"
#include "dialogs/resources/custom_resource_ctr.h"
#include "plan/pertgra.h"

#include <cmath>

namespace {

constexpr int kGanttView = 0;
constexpr int kTimeScaledView = 1;

int ViewOf(const Tpertgra* plan) { return plan ? plan->GetViewKind() : -1; }

} // namespace

void TAddResCmd::StartGestureAt(Tpertgra* plan, const TPosition2D& point)
{
    if (ViewOf(plan) == kGanttView) TSelectGanttCmd::StartGestureAt(plan, point);
    else TSelectCmd::StartGestureAt(plan, point);
}

std::int32_t TAddResCmd::MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                   const TPertDrawMode& mode)
{
    return TSelectCmd::MouseDown(plan, flags, point, mode);
}

std::int32_t TAddResCmd::MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                   const TPertDrawMode& mode)
{
    if (ViewOf(plan) == kGanttView) return TSelectGanttCmd::MouseMove(plan, flags, point, mode);
    return TSelectCmd::MouseMove(plan, flags, point, mode);
}

std::int32_t TAddResCmd::MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                 const TPertDrawMode& mode)
{
    // A release without the left button ends the gesture and neither selects nor opens the dialog.
    if (!(flags & kMouseLeft)) {
        pressCount = 0;
        finished = true;
        return 0;
    }
    // The select release may move the start point onto what it found.
    const TPosition2D start = startPoint;
    std::int32_t result = 0;
    const int view = ViewOf(plan);
    if (view == kTimeScaledView) result = TSelectCmd::MouseUp(plan, flags, point, mode);
    else if (view == kGanttView) result = TSelectGanttCmd::MouseUp(plan, flags, point, mode);
    // Less than 1e-4 of movement on both axes is a click: the selection stands, but no dialog
    // opens and 0 is returned.
    if (std::fabs(point.x - start.x) < 1e-4 && std::fabs(point.y - start.y) < 1e-4) return 0;
    if (result != 0) return result;
    return AddResourceUse(plan, start, point) ? 1 : 0;
}

bool TAddResCmd::AddResourceUse(Tpertgra* plan, const TPosition2D& start, const TPosition2D& end)
{
    if (!plan || plan->GetNodeCount() == 0) return false;
    // The coordinates are cut to whole units before they are compared. With one day at 14.5 units,
    // oneDay is 14, so a drag from 10.9 to 24.2 counts as 24 - 10 = 14 and opens the dialog, while
    // one to 23.9 gives 13 and does not.
    const int startX = static_cast<int>(std::trunc(start.x));
    const int startY = static_cast<int>(std::trunc(start.y));
    const int endX = static_cast<int>(std::trunc(end.x));
    const int endY = static_cast<int>(std::trunc(end.y));
    // One day of the chart at the ruler's default scale (a time before 0
    // always takes it).
    const int oneDay = static_cast<int>(std::trunc(plan->GetSpanWidth(-1.0, 1.0)));
    if (endX - startX < oneDay) return false;
    TzresourcefmCtr controller(endX, endY, startX, startY, plan);
    TCommandDialogs* dialogs = GetCommandDialogs();
    return dialogs && dialogs->ShowCustomResourceDialog(controller);
}
