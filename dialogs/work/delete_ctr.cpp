/*
 * Carries out the ticked choice on a network plan or on a Gantt row and reports whether anything
 * changed. Ok() picks the way by RowIndex, and on both ways deletion goes before the link cuts if
 * both are ticked. A deleted work leaves Work null, so a second Ok() does nothing. The modified
 * mark is set only after a real change.
 */
#include "dialogs/work/delete_ctr.h"

#include "commands/delete_cmd.h"
#include "file/plan_file.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/work_kinds.h"
#include "plan/pertgra.h"
#include "platform/text.h"

TDeletefmCtr::TDeletefmCtr(Tpertgra* plan, Tedge* work) : Work(work), Plan(plan) {}

TDeletefmCtr::TDeletefmCtr(TPertHeader* header, Tedge* work, std::int32_t rowIndex)
    : Header(header), RowIndex(rowIndex), Work(work)
{
}

UnicodeString TDeletefmCtr::GetWorkCaption() const
{
    return Work ? platform::GbkToUtf16(Work->GetName()) : UnicodeString(u"工作名称");
}

void TDeletefmCtr::PressWorkBox()
{
    CutSuccessorsChecked = false;
    CutPredecessorsChecked = false;
}

void TDeletefmCtr::PressLinkBox() { DeleteWorkChecked = false; }

// The network constructor leaves RowIndex at its default of -1, so the Gantt one needs a real row.
bool TDeletefmCtr::Ok() { return RowIndex == -1 ? OkInNetwork() : OkInGantt(); }

namespace {

// The number of works at a node, both ways: a cut changes the plan only where
// the work shares a node with another work.
int WorksAt(const Tvertex* node) { return node ? node->GetInDegree() + node->GetOutDegree() : 0; }

bool CutLinks(Tpertgra& plan, Tedge* work, bool successors, bool predecessors)
{
    bool changed = false;
    // Successor links are cut before predecessor links.
    if (successors) {
        const Tvertex* end = work->GetEndNode();
        // Judged before the cut, while the node still shows its links: one work in and none out
        // gives false, a second work in or a following work gives true.
        changed |= end && (end->GetInDegree() > 1 || end->GetFirstWork());
        plan.CutSuccessorLinks(work);
    }
    if (predecessors) {
        // The work itself counts as 1, so a start node with one predecessor gives 2 and counts as
        // a change.
        changed |= WorksAt(work->GetStartNode()) > 1;
        plan.CutPredecessorLinks(work);
    }
    return changed;
}

} // namespace

bool TDeletefmCtr::OkInNetwork()
{
    if (!Plan || !Work) return false;
    if (DeleteWorkChecked) {
        Plan->ClearSelection();
        Plan->DeleteWork(Work);
        Work = nullptr;
        Plan->CompactOrderNumbers();
        if (LayoutFollows) Plan->UpdateNodeRows();
        else Plan->Refresh(TPertDrawMode());
        Plan->SetModified(true);
        return true;
    }
    // A milestone's links are not cut from the network view.
    if (Work->GetType() == workkind::Milestone) return false;
    if (!CutSuccessorsChecked && !CutPredecessorsChecked) return false;
    Plan->ClearSelection();
    const bool changed = CutLinks(*Plan, Work, CutSuccessorsChecked, CutPredecessorsChecked);
    if (changed) Plan->SetModified(true);
    return changed;
}

bool TDeletefmCtr::OkInGantt()
{
    if (!Header || !Work) return false;
    if (DeleteWorkChecked) {
        // When the row's deletion is refused, Work stays set and the document is not marked.
        if (!TDelGanttCmd().DeleteRowWork(Header, RowIndex, Work)) return false;
        Work = nullptr;
        Header->SetModified(true);
        return true;
    }
    if (!CutSuccessorsChecked && !CutPredecessorsChecked) return false;
    Tpertgra* holder = Header->GetOwningPlan(Work);
    if (!holder) return false;
    // The cut is made in the plan that owns the work, perhaps a child plan, but the modified mark
    // goes to the row's document.
    const bool changed = CutLinks(*holder, Work, CutSuccessorsChecked, CutPredecessorsChecked);
    if (changed) Header->SetModified(true);
    return changed;
}
