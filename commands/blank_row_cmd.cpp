#include "commands/blank_row_cmd.h"

#include "plan/pertgra.h"

std::int32_t Ckonghang::DblClick(Tpertgra* plan, const TPertDrawMode&)
{
    std::int32_t result = 0;
    if (plan) {
        // The start point is snapped to the pressed node or work row, so a
        // double-click on a node opens the row directly under it.
        const auto y = static_cast<std::int32_t>(startPoint.y);
        result = (pressFlags & kMouseShift) ? plan->RemoveBlankRow(y) : plan->InsertBlankRow(y);
    }
    finished = true;
    pressCount = 0;
    doubleClickSeen = true;
    return result;
}
