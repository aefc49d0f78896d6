// What every edit of the arrow diagram must leave behind, checked by recounting
// the plan the plain way: the degrees each node stores, the chains, the
// incoming lists, the end nodes, the node numbers, the selection and a clone.
// Tests run it after each operation, on small plans and generated ones.
#pragma once

#include "model/edge.h"
#include "model/vertex.h"
#include "plan/pertgra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace planinvariants {

// Every work of the plan, in node and chain order.
inline std::vector<Tedge*> AllWorks(const Tpertgra& plan)
{
    std::vector<Tedge*> works;
    for (const auto& v : plan.nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) works.push_back(w);
    return works;
}

} // namespace planinvariants

// Expects every invariant of the arrow diagram to hold; `where` names the step
// in the failure messages. Node numbers are checked only when `numbered` (a
// plan built by hand and not yet scheduled has none).
inline void ExpectPlanInvariants(const Tpertgra& plan, const std::string& where = "", bool numbered = true)
{
    const std::set<const Tvertex*> held = [&] {
        std::set<const Tvertex*> s;
        for (const auto& v : plan.nodes) s.insert(v.get());
        return s;
    }();
    EXPECT_EQ(held.size(), plan.nodes.size()) << where << ": a node listed twice";

    // The works ending at each node, found by walking every chain.
    std::map<const Tvertex*, std::multiset<const Tedge*>> ending;
    std::set<const Tedge*> works;
    for (const auto& v : plan.nodes) {
        int out = 0;
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            ++out;
            EXPECT_TRUE(works.insert(w).second) << where << ": a work in two chains";
            EXPECT_EQ(w->GetStartNode(), v.get())
                << where << ": a work in the chain of node " << v->GetNumber() << " starts elsewhere";
            const Tvertex* end = w->GetEndNode();
            EXPECT_NE(end, nullptr) << where << ": a work without end node";
            if (end) {
                EXPECT_TRUE(held.count(end)) << where << ": an end node outside the plan's nodes";
                EXPECT_NE(end, v.get()) << where << ": a work from a node to itself";
                ending[end].insert(w);
            }
        }
        EXPECT_EQ(v->GetOutDegree(), out) << where << ": stored out-degree of node " << v->GetNumber();
    }
    for (const auto& v : plan.nodes) {
        const std::multiset<const Tedge*>& found = ending[v.get()];
        EXPECT_EQ(v->GetInDegree(), static_cast<int>(found.size()))
            << where << ": stored in-degree of node " << v->GetNumber();
        const std::vector<Tedge*>& incoming = v->IncomingWorks();
        EXPECT_EQ(std::multiset<const Tedge*>(incoming.begin(), incoming.end()), found)
            << where << ": incoming list of node " << v->GetNumber();
    }
    for (const Tedge* w : works)
        if (const Tedge* next = w->GetNextSegment()) {
            EXPECT_TRUE(works.count(next)) << where << ": a next segment outside the plan";
        }

    if (numbered) {
        std::vector<int> numbers;
        for (const auto& v : plan.nodes) numbers.push_back(v->GetNumber());
        std::sort(numbers.begin(), numbers.end());
        for (std::size_t i = 0; i < numbers.size(); ++i)
            if (numbers[i] != static_cast<int>(i) + 1) {
                ADD_FAILURE() << where << ": node numbers are not 1.." << numbers.size();
                break;
            }
    }

    for (const Tedge* s : plan.selection) {
        EXPECT_TRUE(works.count(s)) << where << ": the selection holds a work that is not in the plan";
    }

    const std::unique_ptr<Tpertgra> copy(plan.Clone());
    EXPECT_TRUE(copy->IsEqual(&plan)) << where << ": a clone differs from the plan";
    EXPECT_TRUE(plan.IsEqual(copy.get())) << where << ": the plan differs from its clone";
}
