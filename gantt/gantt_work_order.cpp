// The works of the Gantt rows in work order, with the order by number of the
// rebuild before kept for the next one.
#include "gantt/gantt.h"

#include "gantt/work_prefetch.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "plan/pertgra.h"

namespace {

// Both walks below read each work and its data once, in an order of their own:
// they are read ahead, far enough for loops this short.
constexpr std::size_t kAhead = 24;

} // namespace

std::vector<Tedge*> Tgantt::GetWorksInOrder(const Tpertgra& plan)
{
    const std::vector<Tedge*>& sorted = GetWorksByNumber(plan);
    // Tpertgra::FilterListedWorks, reading ahead.
    std::vector<Tedge*> listed;
    listed.reserve(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        PrefetchWorkAhead(sorted, i, kAhead);
        if (Tpertgra::IsListedWork(sorted[i])) listed.push_back(sorted[i]);
    }
    return listed;
}

const std::vector<Tedge*>& Tgantt::GetWorksByNumber(const Tpertgra& plan)
{
    std::vector<Tedge*> works;
    works.reserve(orderInput_.size());
    plan.GetWorks(works);
    // The sorted order depends on nothing but the listed works and their
    // numbers: while both stand, the order kept is the one a sort would give.
    bool same = works == orderInput_;
    for (std::size_t i = 0; same && i < works.size(); ++i) {
        PrefetchWorkAhead(works, i, kAhead);
        same = works[i]->GetWorkNumber() == orderNumbers_[i];
    }
    if (!same) {
        orderSorted_ = Tpertgra::SortWorksByOrderNumber(works);
        orderNumbers_.resize(works.size());
        for (std::size_t i = 0; i < works.size(); ++i) orderNumbers_[i] = works[i]->GetWorkNumber();
        orderInput_ = std::move(works);
    }
    return orderSorted_;
}
