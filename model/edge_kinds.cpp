// Where a work of each kind may stand: milestones only at a free end of the
// network, auxiliary works only where another path joins their nodes.
#include "model/edge.h"

#include "calendar/project_calendar.h"
#include "core/messages.h"
#include "model/vertex.h"
#include "model/work_kinds.h"
#include "model/workdata.h"
#include "plan/flat_schedule.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"

#include <vector>

bool Tedge::PrecedesWork(const Tedge* other) const
{
    if (endNode_ == other->GetStartNode()) return true;
    return endNode_->CanReach(other->GetStartNode(), nullptr);
}

bool Tedge::HasLinks() const
{
    return startNode_->GetInDegree() >= 1 || startNode_->GetOutDegree() > 1 || endNode_->GetOutDegree() >= 1 ||
           endNode_->GetInDegree() > 1;
}

bool Tedge::CanBeMilestone() const
{
    if (GetSubNetwork()) return false;
    const std::int32_t a = startNode_->GetInDegree(), b = startNode_->GetOutDegree();
    const std::int32_t c = endNode_->GetInDegree(), d = endNode_->GetOutDegree();
    return (a == 0 && b == 1 && c + d > 1) || (d == 0 && c == 1 && a + b > 1) || (a == 0 && b == 1 && c == 1 && d == 0);
}

bool Tedge::ApplyWorkdata(const Tworkdata& data, Tpertgra* plan)
{
    // Whether the network the passes gathered is the plan's before the copy's
    // setters below move the stamp.
    const bool gathered = flatschedule::Holds(*plan);
    Tworkdata copy(data);
    copy.SetDuration(GetDuration());
    copy.SetStart(GetStart());
    double duration = data.GetDuration();
    const std::string type = copy.GetType();
    if (type == workkind::Auxiliary) {
        if (!plan->PathExists(startNode_, endNode_, this)) {
            MessageBox(msg::AuxiliaryNeedsOtherPath, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
            GetWorkdata()->SetType(workkind::Real);
            return false;
        }
        GetWorkdata()->Assign(data);
        GetWorkdata()->SetType(workkind::Real);
        ChangeDurationAndStart(data.GetStart() < 0 ? 0.0 : data.GetStart(), 0.0, plan);
        plan->SortTopologically();
        plan->CalculateTimes();
        GetWorkdata()->SetType(workkind::Auxiliary);
        SetStart(startNode_->GetTime());
        SetDuration(endNode_->GetTime() - startNode_->GetTime());
        plan->CalculateTimes();
        return true;
    }
    if (type == workkind::Milestone) {
        if (!CanBeMilestone()) {
            MessageBox(msg::NotAMilestone, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
            return false;
        }
        if (data.GetName().empty()) copy.SetName(workkind::Milestone);
        duration = 0.0;
    }
    GetWorkdata()->Assign(copy);
    if (gathered) flatschedule::TakeWorkDuration(*plan, this);
    ChangeDurationAndStart(data.GetStart(), duration, plan);
    return true;
}

namespace {

// Only these kinds of data may be refused by ApplyWorkdata; any other is
// always applied.
bool MayBeRefused(const Tworkdata& data)
{
    const std::string type = data.GetType();
    return type == workkind::Auxiliary || type == workkind::Milestone;
}

} // namespace

bool Tedge::SwapWith(Tedge* other, Tpertgra* plan)
{
    // Everything the two applications may change, to undo a refused exchange.
    // Works of other kinds are never refused: then no times are kept, which
    // in a big plan costs a walk over every node and work.
    const Tworkdata originalA(*GetWorkdata());
    const Tworkdata originalB(*other->GetWorkdata());
    const bool mayBeRefused = MayBeRefused(originalA) || MayBeRefused(originalB);
    const std::int32_t projectStart = plan->GetProjectStart();
    Tedge* parentWork = plan->GetParentWork();
    const double parentDuration = parentWork ? parentWork->GetDuration() : 0.0;
    std::vector<Tvertex*> nodes;
    std::vector<double> nodeTimes;
    std::vector<Tedge*> works;
    std::vector<double> starts;
    if (mayBeRefused) {
        nodes = plan->GetNodes();
        for (Tvertex* v : nodes) nodeTimes.push_back(v->GetTime());
        plan->GetWorks(works);
        for (Tedge* w : works) starts.push_back(w->GetStart());
    }

    std::unique_ptr<Tpertgra> mine = ReleaseSubNetwork();
    SetSubNetwork(other->ReleaseSubNetwork());
    other->SetSubNetwork(std::move(mine));

    // Each work keeps its own start; the applied data carries it in calendar days.
    const TPrjCalendar calendar = plan->GetCalendar();
    Tworkdata copyA(originalA);
    Tworkdata copyB(originalB);
    copyB.SetStart(calendar.StartToCalendarOffset(GetStart()));
    const bool firstApplied = ApplyWorkdata(copyB, plan);
    copyA.SetStart(calendar.StartToCalendarOffset(other->GetStart()));
    const bool secondApplied = firstApplied && other->ApplyWorkdata(copyA, plan);
    if (firstApplied && secondApplied) return true;

    std::unique_ptr<Tpertgra> back = ReleaseSubNetwork();
    SetSubNetwork(other->ReleaseSubNetwork());
    other->SetSubNetwork(std::move(back));
    GetWorkdata()->Assign(originalA);
    other->GetWorkdata()->Assign(originalB);
    for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i]->SetTimeValue(nodeTimes[i]);
    for (std::size_t i = 0; i < works.size(); ++i) works[i]->SetStart(starts[i]);
    plan->SetProjectStartSeconds(projectStart);
    plan->SortTopologically();
    plan->CalculateTimes();
    // A span that reached the parent work in between goes back as well.
    if (parentWork) plan->PropagateStartToParent(parentDuration);
    return false;
}

bool Tedge::UpdateAuxiliaryWork(Tpertgra* plan)
{
    if (plan->PathExists(startNode_, endNode_, this)) {
        if (!GetWorkdata()) return false;
        GetWorkdata()->SetType(workkind::Auxiliary);
        SetStart(startNode_->GetTime());
        SetDuration(endNode_->GetTime() - startNode_->GetTime());
        return true;
    }
    GetWorkdata()->SetType(workkind::Real);
    MessageBox(msg::AuxiliaryTurnedReal, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
    return false;
}
