// The replace tool: a double-click on a work puts a copy of the copied network
// in its place, between the work's start and end node, after a question. The
// same class pastes the copied network at a point for the document window's
// pop-up entry. Apart from the double-click it selects like the select tool.
#pragma once

#include "commands/select_cmd.h"

#include <functional>

class Tedge;

class TimportCmd : public TSelectCmd {
public:
    // The main window's copy buffer as it is at the moment of asking (a later
    // copy replaces it while the tool stays); none: nothing is ever inserted.
    using TCopyBufferSource = std::function<const Tpertgra*()>;

    explicit TimportCmd(TCopyBufferSource copyBuffer = {}) : copyBuffer_(std::move(copyBuffer)) { TimportCmd::Reset(); }

    std::int32_t GetKind() const override { return 28; }
    // Replaces the work pressed last in the plan under the current point; 1
    // when replaced, 0 without a copy, beside any work or on No.
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;

    // Asks whether to replace the work, then replaces it by a copy of the
    // source; 1 when replaced. Nothing is asked without a work or a source
    // with works.
    static std::int32_t ReplaceWork(Tpertgra* plan, Tedge* work, const Tpertgra* source);
    // Pastes a copy of the source at the point of the plan there: in the
    // time-scaled view in place of the work at the point (asking first) or
    // unconnected in the rows at the point; in the Gantt chart unconnected,
    // its rows after the row under the point of the document's chart. 1 when
    // something was inserted (the plans are then laid out), else 0.
    static std::int32_t Paste(Tpertgra* planAtPoint, Tedge* workAtPoint, const TPosition2D& point,
                              Tpertgra* documentPlan, const Tpertgra* source);

private:
    TCopyBufferSource copyBuffer_;
};
