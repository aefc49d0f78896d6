#include "commands/command_factory.h"

#include "commands/select_cmd.h"
#include "plan/pertgra.h"

std::unique_ptr<CPertCommand> TSetpertCommand::CreateSelectCommand(const Tpertgra* plan)
{
    if (!plan) return nullptr;
    switch (plan->GetViewKind()) {
    case 0: return std::make_unique<TSelectGanttCmd>();
    case 1:
    case 2: return std::make_unique<TSelectCmd>();
    default: return nullptr;
    }
}
