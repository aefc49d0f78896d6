#include "commands/swap_cmd.h"

#include "core/globals.h"
#include "core/messages.h"
#include "model/edge.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <vector>

void TJiaohuanCmd::Reset()
{
    TSelectCmd::Reset();
    step_ = 0;
    firstWork_ = nullptr;
    secondWork_ = nullptr;
    firstPlan_ = nullptr;
    secondPlan_ = nullptr;
}

std::int32_t TJiaohuanCmd::MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                     const TPertDrawMode& mode)
{
    // While a first work is held, presses neither select nor move anything.
    return step_ == 0 ? TSelectCmd::MouseDown(plan, flags, point, mode) : 0;
}

std::int32_t TJiaohuanCmd::MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                   const TPertDrawMode& mode)
{
    return step_ == 0 ? TSelectCmd::MouseUp(plan, flags, point, mode) : 0;
}

std::int32_t TJiaohuanCmd::MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                     const TPertDrawMode& mode)
{
    if (step_ == 0) {
        firstWork_ = plan ? plan->WorkAtPoint(point) : nullptr;
        firstPlan_ = plan;
        TSelectCmd::MouseMove(plan, flags, point, mode);
        return 0;
    }
    secondWork_ = plan ? plan->WorkAtPoint(point) : nullptr;
    secondPlan_ = plan;
    if (firstWork_) {
        if (secondWork_) PertCursor.SetWorkMoveCursor();
        else PertCursor.SetDragCursor();
    }
    return 0;
}

Tpertgra* TJiaohuanCmd::FindHoldingPlan(Tpertgra* root, const Tedge* work)
{
    if (!root || !work) return nullptr;
    // An explicit list of plans to visit: the outline may be deep.
    std::vector<Tpertgra*> pending{root};
    std::vector<Tedge*> works;
    while (!pending.empty()) {
        Tpertgra* plan = pending.back();
        pending.pop_back();
        works.clear();
        plan->GetWorks(works);
        for (Tedge* w : works) {
            if (w == work) return plan;
            if (Tpertgra* child = w->GetSubNetwork()) pending.push_back(child);
        }
    }
    return nullptr;
}

Tpertgra* TJiaohuanCmd::CheckPair(Tpertgra* windowPlan) const
{
    if (!firstWork_ || !secondWork_ || firstWork_ == secondWork_) return nullptr;
    // Both picks in one document window, compared by address only: the first
    // window may be gone by now.
    if (!firstPlan_ || firstPlan_ != secondPlan_ || firstPlan_ != windowPlan) return nullptr;
    // An undo, a paste or a delete between the two picks may have destroyed
    // the first work: both must still be found in the window's plans before
    // either is read.
    Tpertgra* holder = FindHoldingPlan(windowPlan, firstWork_);
    // Comparing the plans that hold the works also refuses a work and one of
    // its ancestors (never in one plan): a parent taking in its own child plan
    // would leave that plan unreachable.
    if (!holder || FindHoldingPlan(windowPlan, secondWork_) != holder) return nullptr;
    if (firstWork_->IsMilestone() != secondWork_->IsMilestone()) return nullptr;
    return holder;
}

void TJiaohuanCmd::EndGesture()
{
    PertCursor.SetDefaultCursor();
    pressCount = 0;
    step_ = 0;
    firstWork_ = nullptr;
    secondWork_ = nullptr;
    firstPlan_ = nullptr;
    secondPlan_ = nullptr;
}

std::int32_t TJiaohuanCmd::DblClick(Tpertgra* plan, const TPertDrawMode& mode)
{
    std::int32_t result = 0;
    ++step_;
    if (step_ == 1) {
        if (firstWork_) PertCursor.SetDragCursor();
    } else {
        if (Tpertgra* holder = CheckPair(plan)) {
            const UnicodeString question = UnicodeString(msg::AskSwap) + platform::GbkToUtf16(firstWork_->GetName()) +
                                           msg::AskSwapWith + platform::GbkToUtf16(secondWork_->GetName()) +
                                           msg::AskSwapEnd;
            if (MessageBox(question, msg::CaptionWarning, MB_YESNO | MB_ICONQUESTION) == IDYES &&
                firstWork_->SwapWith(secondWork_, holder)) {
                plan->SetModified(true);
                plan->Refresh(mode);
                result = 1;
            }
        }
        EndGesture();
    }
    doubleClickSeen = true;
    return result;
}
