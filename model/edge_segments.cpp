// The chain of segments of a split work: links, flags and taking a segment out.
#include "model/edge.h"

#include "model/vertex.h"
#include "plan/pertgra.h"

#include <unordered_set>

void Tedge::SetShowPerSegment(std::uint8_t flag)
{
    for (Tedge* s = this; s; s = s->GetNextSegment()) s->perSegmentDisplay_ = flag;
}

Tedge* Tedge::GetPreviousSegment() const
{
    if (!laterSegment_ || !startNode_ || !startNode_->IsSegmentJoint()) return nullptr;
    for (Tedge* w : startNode_->IncomingWorks())
        if (w->GetNextSegment() == this) return w;
    return nullptr;
}

Tvertex* Tedge::GetChainEndNode() const
{
    // A looped network would lead back to a node already passed: the walk
    // stops there, at the last node it reached.
    std::unordered_set<const Tvertex*> passed;
    Tvertex* node = endNode_;
    while (node && node->GetFirstWork()) {
        passed.insert(node);
        Tvertex* next = node->GetFirstWork()->GetEndNode();
        if (passed.count(next)) break;
        node = next;
    }
    return node;
}

void Tedge::UnlinkFromPreviousSegment(Tpertgra* plan)
{
    if (!laterSegment_) return;
    if (Tedge* previous = plan->FindPreviousSegment(this)) previous->SetNextSegment(nullptr);
    if (startNode_) startNode_->SetSegmentJoint(0);
    laterSegment_ = 0;
}

void Tedge::UnlinkNextSegment()
{
    Tedge* next = nextSegment_;
    if (!next) return;
    nextSegment_ = nullptr;
    if (endNode_) endNode_->SetSegmentJoint(0);
    next->SetIsSegment(0);
}

void Tedge::RemoveFromSegmentChain(Tpertgra* plan)
{
    if (laterSegment_ && nextSegment_) {
        if (Tedge* previous = plan->FindPreviousSegment(this)) previous->SetNextSegment(nextSegment_);
        nextSegment_->SetIsSegment(1);
    } else if (laterSegment_) {
        if (Tedge* previous = plan->FindPreviousSegment(this)) previous->SetNextSegment(nullptr);
        if (startNode_) startNode_->SetSegmentJoint(0);
        laterSegment_ = 0;
    } else if (nextSegment_) {
        UnlinkNextSegment();
    }
}
