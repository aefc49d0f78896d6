// The blank-row tool: a double-click opens an empty row of the time-scaled
// network under the pressed point, or closes one when Shift was held at the
// press. Otherwise it selects and drags like the select tool.
#pragma once

#include "commands/select_cmd.h"

class Ckonghang : public TSelectCmd {
public:
    std::int32_t GetKind() const override { return 33; }
    // 1 when a row was opened or closed, 0 when closing was refused because
    // the row and the row above it are occupied.
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;
};
