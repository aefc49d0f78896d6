/*
 * Decides which command the slot holds while the mouse moves over a plan with the left button up.
 * The choosers are asked in a fixed order, and the first that claims the point ends the search;
 * when none does, the slot is emptied. Each chooser hit goes through Hold, which keeps a command
 * of the right kind, and the kind numbers returned tell the caller whether to go on.
 */
#include "commands/bar_link_cmd.h"
#include "commands/chart_furniture_drag.h"
#include "commands/command_factory.h"
#include "commands/gantt_outline.h"
#include "commands/move_gantt_rows_cmd.h"
#include "gantt/gantt.h"
#include "plan/pertgra.h"

#include <algorithm>
#include <vector>

namespace {

// The slot holds a command of the class afterwards: one of that kind stays,
// with the state of its gesture; any other goes. Nothing is made on a keep,
// since moves come many a second and a command's destructor sets the cursor.
template <class Command, std::int32_t Kind>
std::int32_t Hold(std::unique_ptr<CPertCommand>& slot)
{
    // Kind has to equal what Command::GetKind() returns, as 41 does for CExpansionEdge. With a
    // different number the test would fail on every move and a new command would replace the old
    // one each time, losing its state.
    if (!slot || slot->GetKind() != Kind) slot = std::make_unique<Command>();
    return Kind;
}

// An empty slot answers -1, the same value the Gantt choosers use for no match.
std::int32_t KindIn(const std::unique_ptr<CPertCommand>& slot) { return slot ? slot->GetKind() : -1; }

// A command whose gesture has ended (finished flag set) may go.
void DropFinished(std::unique_ptr<CPertCommand>& slot, std::int32_t kind)
{
    if (slot && slot->GetKind() == kind && slot->IsFinished()) slot.reset();
}

} // namespace

void TSetpertCommand::ChooseHoverCommand(CPertCommand* tool, Tpertgra* plan, std::unique_ptr<CPertCommand>& slot,
                                         std::int32_t flags, const TPertDrawMode& mode, const TPosition2D& point)
{
    // During a drag the slot stays untouched, so the command that took the press also gets the
    // moves and the release.
    if (flags & kMouseLeft) return;
    if (!plan) {
        slot.reset();
        return;
    }
    if (ChooseGroupLineCommand(plan, slot, point) == 18) return;
    if (ChooseTimeDataCommand(plan, slot, mode, point) == 20) return;
    if (ChooseAnnotationCommand(plan, slot, point) == 21) return;
    if (ChooseGanttHoverCommand(tool, plan, slot, mode, point) != -1) return;
    // This also removes a command left over from an earlier point, such as a row move (19) once
    // the pointer has left the number cells of the selected rows.
    slot.reset();
}

std::int32_t TSetpertCommand::ChooseGroupLineCommand(Tpertgra* plan, std::unique_ptr<CPertCommand>& slot,
                                                     const TPosition2D& point)
{
    if (plan->HitGroupColumn(point)) return Hold<CMovefenzu, 18>(slot);
    // Off the group column a command of kind 18 goes at once, finished or not, so the value
    // returned below is never 18 and the caller moves on.
    if (KindIn(slot) == 18) slot.reset();
    return KindIn(slot);
}

std::int32_t TSetpertCommand::ChooseTimeDataCommand(Tpertgra* plan, std::unique_ptr<CPertCommand>& slot,
                                                    const TPertDrawMode& mode, const TPosition2D& point)
{
    if (plan->WorkTimeDataAt(point, mode)) return Hold<CMovetimedata, 20>(slot);
    // Unlike kind 18, an unfinished command of kind 20 survives when the pointer leaves the time
    // data. KindIn then still returns 20, and the caller stops with that command in place.
    DropFinished(slot, 20);
    return KindIn(slot);
}

std::int32_t TSetpertCommand::ChooseGanttHoverCommand(CPertCommand* tool, Tpertgra* plan,
                                                      std::unique_ptr<CPertCommand>& slot, const TPertDrawMode& mode,
                                                      const TPosition2D& point)
{
    std::int32_t kind = ChooseExpandCommand(plan, slot, mode, point);
    // Each later test runs only after a -1, so a point that would suit several commands goes to
    // the expand box first, then to the row move, then to the bar.
    if (kind == -1) kind = ChooseRowMoveCommand(plan, slot, point);
    if (kind == -1) kind = ChooseBarCommand(tool, plan, slot, point);
    return kind;
}

std::int32_t TSetpertCommand::ChooseExpandCommand(const Tpertgra* plan, std::unique_ptr<CPertCommand>& slot,
                                                  const TPertDrawMode& mode, const TPosition2D& point)
{
    // The expand box sits in the work-name column.
    constexpr int kNameColumn = 3;
    if (!plan || plan->GetViewKind() != 0) return -1;
    if (!plan->GetGantt()->GetExpandBoxWorkAt(kNameColumn, *plan, point, mode)) return -1;
    return Hold<CExpansionEdge, 41>(slot);
}

std::int32_t TSetpertCommand::ChooseRowMoveCommand(const Tpertgra* plan, std::unique_ptr<CPertCommand>& slot,
                                                   const TPosition2D& point)
{
    constexpr int kNumberColumn = 2;
    if (!plan || plan->GetViewKind() != 0) return -1;
    const Tgantt* gantt = plan->GetGantt();
    const std::vector<int> selected = gantt->GetSelectedRowIndices();
    // Without a selection there is nothing to drag, and the cell hit test is spared.
    if (selected.empty()) return -1;
    const int row = gantt->HitCellRow(*plan, kNumberColumn, point);
    // Only a selected row can be taken: with rows 2 and 3 selected, the number cell of row 5 gives
    // -1.
    if (row < 0 || std::find(selected.begin(), selected.end(), row) == selected.end()) return -1;
    return Hold<CMoveGanttEdge, 19>(slot);
}

std::int32_t TSetpertCommand::ChooseBarCommand(CPertCommand* tool, Tpertgra* plan, std::unique_ptr<CPertCommand>& slot,
                                               const TPosition2D& point)
{
    // The plan is used here without a null test, so callers must have made it, as
    // ChooseHoverCommand does.
    if (plan->GetViewKind() != 0 || !tool) return -1;
    const std::int32_t toolKind = tool->GetKind();
    // Bars react only while the active tool reports kind 35, 36 or 37; with another tool the hit
    // test is not even made.
    if (toolKind < 35 || toolKind > 37) return -1;
    int row = -1;
    if (!plan->GetGantt()->HitTestBar(*plan, point, row)) return -1;
    return Hold<CAdjGanttbarCmd, 42>(slot);
}
