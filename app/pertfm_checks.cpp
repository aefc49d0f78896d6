// The four network checks of the document window's pop-up menu: each asks
// the plan, shows where the problem lies, says what it found and offers the
// repair.
#include "app/pertfm.h"

#include "core/messages.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "platform/messagebox.h"

#include <QScrollArea>

#include <string>

namespace {

int Inform(const char16_t* text) { return MessageBox(text, msg::CaptionWarning, MB_OK | MB_ICONWARNING); }

int Ask(const UnicodeString& text, unsigned buttons)
{
    return MessageBox(text, msg::CaptionWarning, buttons | MB_ICONQUESTION);
}

UnicodeString CountQuestion(std::size_t count, const char16_t* rest)
{
    const std::string digits = std::to_string(count);
    return msg::NetworkHas + UnicodeString(digits.begin(), digits.end()) + rest;
}

// Scrolls so that the plan point lies at the given distance from the visible
// area's top-left corner. The point is turned into pixels at the window's
// zoom first: plan units are pixels only at 100 %.
void ScrollToPlanPoint(Tpertfm& window, double x, double y, int left, int top)
{
    window.ModelToPixel(x, y);
    window.SetVertPosition(static_cast<int>(y - top));
    window.SetHorzPosition(static_cast<int>(x - left));
}

} // namespace

void Tpertfm::CentrePlanPoint(double x, double y)
{
    ScrollToPlanPoint(*this, x, y, scrollBox_->width() / 2, scrollBox_->height() / 2);
}

void Tpertfm::chkStartpopmClick()
{
    if (!plan_ || plan_->IsEmpty()) return;
    const std::vector<Tvertex*> starts = plan_->GetStartNodes();
    if (starts.size() < 2) {
        Inform(msg::SingleStartNode);
        return;
    }
    const TPosition2D p = starts.back()->GetPosition();
    CentrePlanPoint(p.x, p.y);
    if (Ask(CountQuestion(starts.size(), msg::AskMergeStartNodes), MB_YESNO) != IDYES) return;
    // Merged nodes are destroyed: nothing may keep pointing at them.
    ReleasePlan();
    plan_->MergeStartNodes();
    RecomputeAndRedraw();
}

void Tpertfm::chkEndpopmClick()
{
    if (!plan_ || plan_->IsEmpty()) return;
    const std::vector<Tvertex*> ends = plan_->GetEndNodes();
    if (ends.size() < 2) {
        Inform(msg::SingleEndNode);
        return;
    }
    const TPosition2D p = ends.front()->GetPosition();
    CentrePlanPoint(p.x, p.y);
    if (Ask(CountQuestion(ends.size(), msg::AskMergeEndNodes), MB_YESNO) != IDYES) return;
    ReleasePlan();
    plan_->MergeEndNodes();
    RecomputeAndRedraw();
}

void Tpertfm::chkWorklinepopmClick()
{
    if (!plan_) return;
    for (;;) {
        Tedge* w = plan_->FindOverlappingWorkLine();
        if (!w) {
            Inform(msg::NoOverlappingWorkLines);
            RecomputeAndRedraw();
            return;
        }
        const double x = (w->GetEndNode()->GetPosition().x + w->GetStartNode()->GetPosition().x) / 2;
        const double y = plan_->GetChartTop() + plan_->GetRowHeight() * w->GetRow();
        CentrePlanPoint(x, y);
        if (Ask(msg::AskRepairOverlap, MB_YESNO) != IDYES) return;
        // One row up; the plan picks the row and frees it when it is taken.
        plan_->MoveNodeToY(w, plan_->referencePoint.x, plan_->referencePoint.y,
                           static_cast<int>(y) - plan_->GetRowHeight());
        RecomputeAndRedraw();
    }
}

void Tpertfm::chkLogpopmClick()
{
    if (!plan_) return;
    const std::vector<Tedge*> redundant = plan_->FindRedundantDummyWorks();
    if (redundant.empty()) {
        Inform(msg::NoRedundantRelations);
        return;
    }
    for (Tedge* w : redundant) {
        const double x = w->GetStartNode()->GetPosition().x;
        const double y = plan_->GetChartTop() + plan_->GetRowHeight() * w->GetRow();
        ScrollToPlanPoint(*this, x, y, 0, scrollBox_->height() / 2);
        plan_->ClearSelection();
        plan_->AddToSelection(w);
        plan_->Refresh(PlainContext());
        RedrawDocument();
        RepaintPaintBox();
        const int answer = Ask(msg::AskRepairRedundantRelation, MB_YESNOCANCEL);
        plan_->ClearSelection();
        if (answer == IDNO) continue;
        if (answer == IDYES) {
            // The work goes, and with it perhaps its nodes: nothing may keep
            // pointing at them.
            ReleasePlan();
            plan_->DeleteWork(w);
        }
        plan_->Refresh(PlainContext());
        RedrawDocument();
        RepaintPaintBox();
        return;
    }
}
