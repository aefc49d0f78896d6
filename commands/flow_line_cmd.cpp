/*
 * Lets the select tool handle the release, then opens the flow-line dialog if the selection forms
 * a chain.
 */
#include "commands/flow_line_cmd.h"

#include "commands/command_dialogs.h"
#include "dialogs/work/flow_line_ctr.h"
#include "plan/pertgra.h"

std::int32_t Cliushui::MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point, const TPertDrawMode& mode)
{
    if (!(flags & kMouseLeft)) {
        pressCount = 0;
        finished = true;
        return 0;
    }
    if (TSelectCmd::MouseUp(plan, flags, point, mode) == 1) return 1;
    // A release on the press point is a click, not a band.
    if (!plan || point == pressPoint) return 0;
    curPoint = point;
    if (TliushuisetfmCtr::SelectedChain(*plan).empty()) return 0;
    TCommandDialogs* dialogs = GetCommandDialogs();
    return dialogs && dialogs->ShowFlowLineDialog(*plan) ? 1 : 0;
}
