#include "commands/import_cmd.h"

#include "core/messages.h"
#include "model/edge.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"
#include "platform/text.h"

namespace {

bool HasWorks(const Tpertgra* source) { return source && !source->IsEmpty(); }

} // namespace

std::int32_t TimportCmd::DblClick(Tpertgra* plan, const TPertDrawMode&)
{
    std::int32_t result = 0;
    const Tpertgra* source = copyBuffer_ ? copyBuffer_() : nullptr;
    if (plan && HasWorks(source)) {
        Tpertgra* target = plan->PlanAtPoint(curPoint);
        result = ReplaceWork(target, pressWork, source);
        if (result == 1) plan->SetModified(true);
    }
    // The replaced work is gone: the gesture must not hold it any longer.
    pressWork = nullptr;
    pressNode = nullptr;
    doubleClickSeen = true;
    finished = true;
    pressCount = 0;
    return result;
}

std::int32_t TimportCmd::ReplaceWork(Tpertgra* plan, Tedge* work, const Tpertgra* source)
{
    // Asking about a replacement that cannot happen would be a question
    // without an answer that counts.
    if (!plan || !work || !HasWorks(source)) return 0;
    const UnicodeString question =
        UnicodeString(msg::AskReplace) + platform::GbkToUtf16(work->GetName()) + msg::AskReplaceEnd;
    if (MessageBox(question, msg::CaptionWarning, MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
    return plan->ReplaceWorkWithPlan(work, source);
}

std::int32_t TimportCmd::Paste(Tpertgra* planAtPoint, Tedge* workAtPoint, const TPosition2D& point,
                               Tpertgra* documentPlan, const Tpertgra* source)
{
    if (!planAtPoint || !HasWorks(source)) return 0;
    std::int32_t result = 0;
    // The time-scaled view and the Gantt chart place a copy; the logical view
    // takes nothing.
    if (planAtPoint->GetViewKind() == 1) {
        if (workAtPoint) {
            result = ReplaceWork(planAtPoint, workAtPoint, source);
        } else if (planAtPoint->InsertPlanAtPoint(point, source) == 1) {
            planAtPoint->RenumberRecalculateAndRefresh(TPertDrawMode());
            result = 1;
        }
    } else if (planAtPoint->GetViewKind() == 0) {
        // The rows belong to the document's chart even when the copy lands in
        // a child plan, whose parent then has to follow it. The document's
        // pass runs even when it is the plan at the point: the first pass may
        // drop free milestones of the copy, and the times must be taken again
        // on the plan as it then stands.
        Tpertgra* shown = documentPlan ? documentPlan : planAtPoint;
        if (planAtPoint->InsertPlanAtGanttRow(point, source, shown) == 1) {
            // On one plan the second refresh builds the chart's rows anew:
            // the first need not.
            planAtPoint->SetGanttRowsDeferred(planAtPoint == shown);
            planAtPoint->RenumberRecalculateAndRefresh(TPertDrawMode());
            planAtPoint->SetGanttRowsDeferred(false);
            shown->RenumberRecalculateAndRefresh(TPertDrawMode());
            result = 1;
        }
    }
    if (result == 1) (documentPlan ? documentPlan : planAtPoint)->SetModified(true);
    return result;
}
