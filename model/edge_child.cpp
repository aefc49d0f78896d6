// A work's child plan: creating it, linking it to its parent, and what the plan
// runs down the tree of child plans.
#include "model/edge.h"

#include "calendar/project_calendar.h"
#include "core/zktime.h"
#include "model/vertex.h"
#include "model/work_kinds.h"
#include "model/workdata.h"
#include "plan/pertgra.h"

// Manages the child plan that a work holds through its subnetwork pointer, and the tie between the
// two. Adding a copied work first gets or creates that plan, while adding a standalone work
// returns null when there is none. Works added either way are then linked to this work as their
// parent. Linking runs on into a work's own child plan, so links deeper in the tree follow.
Tpertgra* Tedge::GetOrCreateSubNetwork(Tpertgra* plan)
{
    const TPrjCalendar calendar = plan->GetCalendar();
    if (GetSubNetwork()) return GetSubNetwork();
    SetSubNetwork(std::make_unique<Tpertgra>());
    GetSubNetwork()->SetViewKind(0);
    // The child plan must already be set here, because the sync looks it up again and returns
    // without effect when there is none.
    SyncSubNetworkCalendar(calendar);
    GetSubNetwork()->SetParentLinks(plan, this);
    return GetSubNetwork();
}

void Tedge::LinkParent(Tedge* parent, Tpertgra* plan)
{
    parentWork_ = parent;
    if (Tpertgra* child = GetSubNetwork()) {
        child->LinkParentWork(this);
        child->SetParentLinks(plan, this);
    }
}

std::int32_t Tedge::CanAddChildWork() const
{
    if (IsMilestone()) return 0;
    if (GetType() == workkind::Dummy) return 0;
    // A work tied to an earlier or later segment is refused, just like milestones and dummies.
    if (laterSegment_) return 0;
    if (nextSegment_) return 0;
    return 1;
}

void Tedge::SetSubNetworkCopy(const Tpertgra* plan)
{
    // The old child plan goes first, so passing null simply leaves the work without one.
    DeleteSubNetwork();
    if (plan) SetSubNetwork(std::unique_ptr<Tpertgra>(plan->Clone()));
}

void Tedge::DeleteSubNetwork() { SetSubNetwork(nullptr); }

double Tedge::GetSubNetworkEnd() const { return GetSubNetwork() ? GetSubNetwork()->GetProjectEnd(false) : 0.0; }

void Tedge::SyncSubNetworkCalendar(const TPrjCalendar& calendar)
{
    Tpertgra* child = GetSubNetwork();
    if (!child) return;
    child->SetCalendar(calendar);
    // The start date is worked out with the same calendar the child has just received, so both
    // agree.
    child->SetProjectStart(TZkTime(GetStartDate(calendar)));
}

void Tedge::SortSubNetworkByStart(int flag)
{
    if (GetSubNetwork() && flag == 0) GetSubNetwork()->SortByStartTime(0);
}

Tedge* Tedge::AddChildWork(Tpertgra* plan, const Tedge* source)
{
    Tpertgra* child = GetOrCreateSubNetwork(plan);
    Tedge* added = child->CopyWorkAsNew(source);
    if (!added) return nullptr;
    added->LinkParent(this, child);
    return added;
}

Tedge* Tedge::AddStandaloneChildWork(Tworkdata* data, Tpertgra* /*plan*/)
{
    Tpertgra* child = GetSubNetwork();
    if (!child) return nullptr;
    Tedge* added = child->AddStandaloneWorkAtOrigin(data);
    added->LinkParent(this, child);
    return added;
}

void Tedge::RemoveCustomInfo(std::int32_t index)
{
    if (Tworkdata* data = GetWorkdata()) data->RemoveCustomInfo(index);
    if (Tpertgra* child = GetSubNetwork()) child->RemoveCustomInfo(index);
}
