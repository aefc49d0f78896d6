// The resources the works of a plan use, down through their child plans.
#include "plan/pertgra.h"

#include "model/edge.h"
#include "model/vertex.h"
#include "resources/resource_use.h"

void Tpertgra::GetWorkResourceList(std::vector<Trecsource*>& list) const
{
    for (const auto& v : nodes) {
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            std::vector<Trecsource*> uses;
            w->CollectResourceUses(uses);
            for (Trecsource* u : uses)
                if (IndexOfResourceNumber(list, u->GetNumber()) < 0) list.push_back(u);
        }
    }
}
