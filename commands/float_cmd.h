// The float tool: it selects as the select tool does, and a double-click opens
// the float dialog for the work under it, which slides the work inside its
// float while it is open.
#pragma once

#include "commands/select_cmd.h"

class TtimedicCmd : public TSelectCmd {
public:
    std::int32_t GetKind() const override { return 26; }
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;

    // The float dialog for the work under the point, in both views; 1 when it
    // closed with OK and moved the work, else 0.
    static std::int32_t AdjustFloatAt(Tpertgra* plan, const TPosition2D& point, const TPertDrawMode& mode);
};

class TtimedicGanttCmd : public TSelectGanttCmd {
public:
    std::int32_t GetKind() const override { return 39; }
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;
};
