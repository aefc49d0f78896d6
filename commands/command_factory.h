// The tool commands that exist in a network and a Gantt variant, made for the
// view kind of a plan: the network variant in the time-scaled and the logical
// network, the Gantt variant in the Gantt chart, none in the resource view
// (which takes no mouse edits) or without a plan.
#pragma once

#include "commands/pert_command.h"

#include <cstdint>
#include <memory>

class TSetpertCommand {
public:
    // The select tool of the view: rubber band, node row drags, Gantt rows.
    static std::unique_ptr<CPertCommand> CreateSelectCommand(const Tpertgra* plan);
    // The add tool: draws works with the mouse and adds them through the work dialog.
    static std::unique_ptr<CPertCommand> CreateAddCommand(const Tpertgra* plan);
    // The edit tool: selects as the select tool does and edits the double-clicked work.
    static std::unique_ptr<CPertCommand> CreateEditCommand(const Tpertgra* plan);
    // The delete tool: deletes the double-clicked work or the works of a rubber band.
    static std::unique_ptr<CPertCommand> CreateDeleteCommand(const Tpertgra* plan);
    // The float tool: selects as the select tool does and opens the float
    // dialog for the double-clicked work.
    static std::unique_ptr<CPertCommand> CreateTimedicCommand(const Tpertgra* plan);

    // Defined in commands/annotation_cmd.cpp.
    // The annotation part of the hover choice. Over an annotation the slot
    // holds a CMoveBiaoZhu (a new one unless it holds one already, whose
    // gesture then goes on) and the answer is its kind, 21. Elsewhere a
    // CMoveBiaoZhu whose gesture has finished is dropped, and the answer is the
    // kind the slot then holds, -1 when empty.
    static std::int32_t ChooseAnnotationCommand(const Tpertgra* plan, std::unique_ptr<CPertCommand>& slot,
                                                const TPosition2D& point);

    // ---- the hover chooser ----
    // Defined in commands/hover_chooser.cpp.
    // Before every mouse move that is not a pan: keeps, replaces or drops the
    // document window's hover command for what lies under the point. With the
    // left button held (move flag kMouseLeft) nothing changes, so a drag keeps
    // the command it started with. The caller never runs it while a handler
    // of the command in the slot is running.
    static void ChooseHoverCommand(CPertCommand* tool, Tpertgra* plan, std::unique_ptr<CPertCommand>& slot,
                                   std::int32_t flags, const TPertDrawMode& mode, const TPosition2D& point);
    // Each part answers the kind its command has when it chose one; on a miss
    // the network parts answer the kind the slot then holds (or -1), the
    // Gantt parts -1.
    static std::int32_t ChooseGroupLineCommand(Tpertgra* plan, std::unique_ptr<CPertCommand>& slot,
                                               const TPosition2D& point);
    static std::int32_t ChooseTimeDataCommand(Tpertgra* plan, std::unique_ptr<CPertCommand>& slot,
                                              const TPertDrawMode& mode, const TPosition2D& point);
    static std::int32_t ChooseGanttHoverCommand(CPertCommand* tool, Tpertgra* plan, std::unique_ptr<CPertCommand>& slot,
                                                const TPertDrawMode& mode, const TPosition2D& point);
    // Over a parent row's expand box in the work-name column: the fold
    // command (CExpansionEdge, 41).
    static std::int32_t ChooseExpandCommand(const Tpertgra* plan, std::unique_ptr<CPertCommand>& slot,
                                            const TPertDrawMode& mode, const TPosition2D& point);
    // Over the work-number cell of a selected row: the row drag (CMoveGanttEdge, 19).
    static std::int32_t ChooseRowMoveCommand(const Tpertgra* plan, std::unique_ptr<CPertCommand>& slot,
                                             const TPosition2D& point);
    static std::int32_t ChooseBarCommand(CPertCommand* tool, Tpertgra* plan, std::unique_ptr<CPertCommand>& slot,
                                         const TPosition2D& point);
};
