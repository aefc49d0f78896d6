// Each node's incoming list follows the end nodes of the works: one setter
// changes a work's end node and both lists with it, so that the readers of a
// push (the finish of the works entering a node) look at a node's own works
// instead of walking the whole plan for each node the push reaches.
#include "model/edge.h"
#include "model/vertex.h"

#include <utility>

void Tedge::SetEndNode(Tvertex* n)
{
    if (n == endNode_) return;
    schedulestamp::Bump();
    layoutstamp::Bump();
    if (endNode_) endNode_->RemoveIncomingWork(this);
    endNode_ = n;
    if (n) n->AddIncomingWork(this);
}

void Tvertex::AddIncomingWork(Tedge* work)
{
    work->incomingSlot_ = static_cast<std::int32_t>(incoming_.size());
    incoming_.push_back(work);
}

void Tvertex::RemoveIncomingWork(Tedge* work)
{
    const auto slot = static_cast<std::size_t>(work->incomingSlot_);
    work->incomingSlot_ = -1;
    if (slot >= incoming_.size() || incoming_[slot] != work) return;
    // The works after it keep their order and move up by one.
    for (std::size_t i = slot + 1; i < incoming_.size(); ++i) {
        incoming_[i - 1] = incoming_[i];
        incoming_[i - 1]->incomingSlot_ = static_cast<std::int32_t>(i - 1);
    }
    incoming_.pop_back();
    if (orderedIncoming_ > slot) --orderedIncoming_;
}

void Tvertex::PlaceIncomingWork(Tedge* work)
{
    if (!work || work->endNode_ != this) return;
    const std::size_t next = orderedIncoming_;
    // A list in walk order already (every pass after the first) only counts
    // the work: its slot is the one it holds.
    if (next < incoming_.size() && incoming_[next] == work) {
        ++orderedIncoming_;
        return;
    }
    const auto slot = static_cast<std::size_t>(work->incomingSlot_);
    // A work placed already (walked twice) stays where it was put.
    if (next >= incoming_.size() || slot < next || incoming_[slot] != work) return;
    std::swap(incoming_[slot], incoming_[next]);
    incoming_[slot]->incomingSlot_ = static_cast<std::int32_t>(slot);
    work->incomingSlot_ = static_cast<std::int32_t>(next);
    ++orderedIncoming_;
}

void Tvertex::ForgetIncomingWorks()
{
    for (Tedge* w : incoming_) {
        w->endNode_ = nullptr;
        w->incomingSlot_ = -1;
    }
    incoming_.clear();
    orderedIncoming_ = 0;
}

std::int32_t Tvertex::PlaceInOrder(const std::vector<Tvertex*>& order, std::size_t count, const Tvertex* node)
{
    if (!node) return -1;
    auto holds = [&] {
        const auto place = static_cast<std::size_t>(node->orderPlace_);
        return node->orderPlace_ >= 0 && place < order.size() && order[place] == node;
    };
    if (!holds()) {
        // The order changed since the marks were made: mark it again, back to
        // front, so that a node listed twice keeps its first place.
        for (std::size_t i = order.size(); i-- > 0;)
            if (order[i]) order[i]->orderPlace_ = static_cast<std::int32_t>(i);
        if (!holds()) return -1;
    }
    return static_cast<std::size_t>(node->orderPlace_) < count ? node->orderPlace_ : -1;
}
