// The resources the works of a plan use, down through their child plans.
#include "plan/pertgra.h"

#include "model/edge.h"
#include "model/vertex.h"
#include "resources/resource_use.h"

// Gathers one resource use per number from the works leaving each node; a number's further uses
// are then reached through the chain that starts at that entry. Numbers already in the caller's
// list count as present, so the first use met stands for its number.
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

std::vector<Trecsource*> Tpertgra::SelectWorkResources(const std::string& number) const
{
    std::vector<Trecsource*> works;
    GetWorkResourceList(works);
    std::vector<Trecsource*> uses;
    // The list started empty and took each number once, so at most one entry starts a chain.
    for (Trecsource* entry : works)
        if (entry->GetNumber() == number)
            for (Trecsource* u = entry; u; u = u->GetNext()) uses.push_back(u);
    return uses;
}

std::vector<Trecsource*> Tpertgra::FindResourceUses(const std::string& number) const
{
    std::vector<Trecsource*> uses;
    FindCustomResourceUses(uses, number);
    const std::vector<Trecsource*> works = SelectWorkResources(number);
    // The works' uses go behind the custom ones, in chain order.
    uses.insert(uses.end(), works.begin(), works.end());
    return uses;
}
