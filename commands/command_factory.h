// The tool commands that exist in a network and a Gantt variant, made for the
// view kind of a plan: the network variant in the time-scaled and the logical
// network, the Gantt variant in the Gantt chart, none in the resource view
// (which takes no mouse edits) or without a plan.
#pragma once

#include "commands/pert_command.h"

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
};
