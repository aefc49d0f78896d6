// The works of the Gantt rows in work order, with the order by number of the
// rebuild before kept for the next one.
#include "gantt/gantt.h"

#include "model/edge.h"
#include "plan/pertgra.h"

std::vector<Tedge*> Tgantt::GetWorksInOrder(const Tpertgra& plan)
{
    std::vector<Tedge*> works;
    works.reserve(orderInput_.size());
    plan.GetWorks(works);
    // The sorted order depends on nothing but the listed works and their
    // numbers: while both stand, the order kept is the one a sort would give.
    bool same = works == orderInput_;
    for (std::size_t i = 0; same && i < works.size(); ++i) same = works[i]->GetWorkNumber() == orderNumbers_[i];
    if (!same) {
        orderSorted_ = Tpertgra::SortWorksByOrderNumber(works);
        orderNumbers_.resize(works.size());
        for (std::size_t i = 0; i < works.size(); ++i) orderNumbers_[i] = works[i]->GetWorkNumber();
        orderInput_ = std::move(works);
    }
    return Tpertgra::FilterListedWorks(orderSorted_);
}
