/*
 * Turns a plan's view kind into a new tool command owned by the caller. The public methods only
 * name a network and a Gantt class; one shared template chooses between them.
 */
#include "commands/command_factory.h"

#include "commands/add_work_cmd.h"
#include "commands/delete_cmd.h"
#include "commands/edit_cmd.h"
#include "commands/float_cmd.h"
#include "commands/select_cmd.h"
#include "gantt/gantt.h"
#include "plan/pertgra.h"

namespace {

// The network variant in both network views, the Gantt variant in the Gantt
// chart, none in the resource view or without a plan.
template <class NetworkCommand, class GanttCommand>
std::unique_ptr<CPertCommand> CreateForView(const Tpertgra* plan)
{
    if (!plan) return nullptr;
    switch (plan->GetViewKind()) {
    case 0: return std::make_unique<GanttCommand>();
    case 1:
    case 2: return std::make_unique<NetworkCommand>();
    // An unlisted kind gives an empty pointer, so callers must test the result before using it.
    default: return nullptr;
    }
}

} // namespace

std::unique_ptr<CPertCommand> TSetpertCommand::CreateSelectCommand(const Tpertgra* plan)
{
    return CreateForView<TSelectCmd, TSelectGanttCmd>(plan);
}

std::unique_ptr<CPertCommand> TSetpertCommand::CreateAddCommand(const Tpertgra* plan)
{
    return CreateForView<TAddWorkCmd, TAddWorkGanttCmd>(plan);
}

std::unique_ptr<CPertCommand> TSetpertCommand::CreateEditCommand(const Tpertgra* plan)
{
    return CreateForView<TEditCmd, TEditGanttCmd>(plan);
}

std::unique_ptr<CPertCommand> TSetpertCommand::CreateDeleteCommand(const Tpertgra* plan)
{
    // The class is fixed here, at creation; TDelGanttCmd still reads the view kind when it deletes
    // and hands over to TDeleteCmd outside kind 0.
    return CreateForView<TDeleteCmd, TDelGanttCmd>(plan);
}

std::unique_ptr<CPertCommand> TSetpertCommand::CreateTimedicCommand(const Tpertgra* plan)
{
    return CreateForView<TtimedicCmd, TtimedicGanttCmd>(plan);
}
