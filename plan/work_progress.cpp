// Progress of the works: the works under way (the progress line runs through
// them) and setting a work's completion ratio, which finishes everything before
// the work and resets everything after it.
#include "plan/pertgra.h"

#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr double kNotStarted = -0.01;

bool IsUnderWay(double ratio) { return ratio >= 0.0 && ratio < 1.0; }

// The nodes from which `from` is reached along works (forward, or backward over
// the works' end-to-start links), `from` included; sorted for lookups.
std::vector<Tvertex*> Reach(const std::vector<std::unique_ptr<Tvertex>>& nodes, Tvertex* from, bool forward)
{
    std::vector<Tvertex*> found;
    if (!from) return found;
    std::unordered_map<const Tvertex*, std::vector<Tvertex*>> back;
    if (!forward) {
        for (const auto& v : nodes)
            for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
                if (w->GetEndNode()) back[w->GetEndNode()].push_back(v.get());
    }
    std::unordered_set<const Tvertex*> seen{from};
    std::vector<Tvertex*> stack{from};
    auto visit = [&](Tvertex* n) {
        if (n && seen.insert(n).second) stack.push_back(n);
    };
    while (!stack.empty()) {
        Tvertex* v = stack.back();
        stack.pop_back();
        found.push_back(v);
        if (forward) {
            for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) visit(w->GetEndNode());
        } else if (auto it = back.find(v); it != back.end()) {
            for (Tvertex* n : it->second) visit(n);
        }
    }
    std::sort(found.begin(), found.end(), std::less<const Tvertex*>());
    return found;
}

} // namespace

std::vector<Tedge*> Tpertgra::GetWorksInProgress() const
{
    std::vector<Tedge*> list;
    for (const auto& v : nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            if (IsUnderWay(w->GetWorkdata()->completionRatio)) list.push_back(w);
    // A work moves in front of an earlier one only when its row is smaller:
    // a stable sort by row.
    std::stable_sort(list.begin(), list.end(),
                     [](const Tedge* a, const Tedge* b) { return a->GetRow() < b->GetRow(); });
    return list;
}

void Tpertgra::SetWorkProgress(Tedge* work, double ratio)
{
    if (!work) return;
    work->GetWorkdata()->completionRatio = ratio;
    if (!IsUnderWay(ratio)) return;
    Tvertex* start = work->GetStartNode();
    Tvertex* end = work->GetEndNode();
    // Nodes from which the work's start can be reached, and nodes reachable from
    // its end, each found once rather than by a path search per work.
    const std::vector<Tvertex*> before = Reach(nodes, start, false);
    const std::vector<Tvertex*> after = Reach(nodes, end, true);
    auto contains = [](const std::vector<Tvertex*>& set, const Tvertex* v) {
        return std::binary_search(set.begin(), set.end(), v, std::less<const Tvertex*>());
    };
    for (const auto& v : nodes) {
        for (Tedge* r = v->GetFirstWork(); r; r = r->GetNextWork()) {
            if (r == work) continue;
            if (r->GetEndNode() && contains(before, r->GetEndNode())) r->GetWorkdata()->completionRatio = 1.0;
            if (r->GetStartNode() && contains(after, r->GetStartNode()))
                r->GetWorkdata()->completionRatio = kNotStarted;
        }
    }
}
