// The flow-line tool: a rubber band over one plain chain of works opens the
// flow-line dialog; clicks and drags otherwise behave as the select tool's.
#pragma once

#include "commands/select_cmd.h"

class Cliushui : public TSelectCmd {
public:
    std::int32_t GetKind() const override { return 30; }
    // 1 when flow lines were built.
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
};
