// Whether a node is drawn: the loose end of a milestone is not.
#include "model/vertex.h"

#include "model/edge.h"

bool Tvertex::HasLeavingMilestone() const
{
    for (Tedge* w = GetFirstWork(); w; w = w->GetNextWork())
        if (w->IsMilestone()) return true;
    return false;
}

bool Tvertex::HasIncomingMilestone() const
{
    for (const Tedge* w : incoming_)
        if (w->IsMilestone() && w->GetEndNode() == this) return true;
    return false;
}

bool Tvertex::IsDrawn() const
{
    if (inDegree_ == 1 && outDegree_ == 0 && HasIncomingMilestone()) return false;
    if (inDegree_ == 0 && outDegree_ == 1 && HasLeavingMilestone()) return false;
    return true;
}
