/*
 * Turns a selection gesture into an offer to group the selected works. Press, move and release go
 * to the row or network select handlers according to the plan's view kind, and a left release away
 * from the press point, or a double-click, can then end in AssignGroup. The flags pressed_ and
 * doubleClickSeen carry the gesture from one event to the next, so that a double-click and its
 * release do not both open the dialog.
 */
#include "commands/group_cmd.h"

#include "commands/command_dialogs.h"
#include "core/messages.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"

namespace {

constexpr int kGanttView = 0;
constexpr int kTimeScaledView = 1;

// A null plan gives -1, which equals neither view constant, so the mouse handlers below skip the
// select code for it.
int ViewOf(const Tpertgra* plan) { return plan ? plan->GetViewKind() : -1; }

} // namespace

void TFenLeiCmd::Reset()
{
    TSelectGanttCmd::Reset();
    pressed_ = false;
}

void TFenLeiCmd::StartGestureAt(Tpertgra* plan, const TPosition2D& point)
{
    if (ViewOf(plan) == kGanttView) TSelectGanttCmd::StartGestureAt(plan, point);
    else TSelectCmd::StartGestureAt(plan, point);
}

std::int32_t TFenLeiCmd::MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                   const TPertDrawMode& mode)
{
    pressed_ = true;
    // Also in the logical view, where the select press does not run.
    pressPoint = point;
    const int view = ViewOf(plan);
    if (view == kGanttView || view == kTimeScaledView) return TSelectCmd::MouseDown(plan, flags, point, mode);
    return 0;
}

std::int32_t TFenLeiCmd::MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                   const TPertDrawMode& mode)
{
    const int view = ViewOf(plan);
    if (view == kGanttView) TSelectGanttCmd::MouseMove(plan, flags, point, mode);
    else if (view == kTimeScaledView) TSelectCmd::MouseMove(plan, flags, point, mode);
    curPoint = point;
    return 0;
}

std::int32_t TFenLeiCmd::MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                 const TPertDrawMode& mode)
{
    std::int32_t result = 0;
    // The release that follows a double-click only uses up this flag, since DblClick has already
    // offered the dialog.
    if (doubleClickSeen) {
        doubleClickSeen = false;
    } else if (pressCount < 3 && (flags & kMouseLeft)) {
        const int view = ViewOf(plan);
        if (view == kGanttView) result = TSelectGanttCmd::MouseUp(plan, flags, point, mode);
        else if (view == kTimeScaledView) result = TSelectCmd::MouseUp(plan, flags, point, mode);
        // A plain click selects and offers nothing; selecting changes no plan.
        if (pressPoint == point) return 0;
        // A drag that the select release answers with a nonzero result gets no dialog. In a view
        // of any other kind result is still 0 here, so a drag there offers the dialog for the
        // works that were selected before it.
        if (result == 0 && pressed_) {
            result = AssignGroup(plan) ? 1 : 0;
            if (plan) plan->Refresh(mode);
            pressed_ = false;
        }
    }
    pressCount = 0;
    finished = true;
    return result;
}

std::int32_t TFenLeiCmd::DblClick(Tpertgra* plan, const TPertDrawMode& mode)
{
    const std::int32_t result = AssignGroup(plan) ? 1 : 0;
    // The plan is redrawn whether or not the dialog ended with OK; only the result tells the two
    // apart.
    if (plan) plan->Refresh(mode);
    pressed_ = false;
    doubleClickSeen = true;
    return result;
}

bool TFenLeiCmd::AssignGroup(Tpertgra* plan)
{
    if (!plan) return false;
    if (plan->GetSelectedWorks().empty()) {
        MessageBox(msg::NoSelectedWorks, msg::CaptionHint, MB_OK | MB_ICONWARNING);
        return false;
    }
    TCommandDialogs* dialogs = GetCommandDialogs();
    return dialogs && dialogs->ShowGroupDialog(*plan);
}
