// The end of a work's chain: from its end node along each node's first leaving
// work; a looped network must not keep the walk going round.
#include "network_fixture.h"

#include <gtest/gtest.h>

#include <utility>

TEST(ChainEnd, StopsAtTheLastNodeEvenOnALoop)
{
    const struct {
        const char* name;
        int nodes;
        std::vector<std::pair<int, int>> works; // the first one is asked
        int end;                                // -1: no node
    } cases[] = {
        {"no leaving work", 2, {{0, 1}}, 1},
        {"straight chain", 4, {{0, 1}, {1, 2}, {2, 3}}, 3},
        {"only first works count", 5, {{0, 1}, {1, 2}, {1, 3}, {3, 4}}, 2},
        {"loop on the end node", 2, {{0, 1}, {1, 1}}, 1},
        {"loop back to the start node", 3, {{0, 1}, {1, 2}, {2, 0}}, 0},
        {"loop further on", 4, {{0, 1}, {1, 2}, {2, 3}, {3, 2}}, 3},
        {"work without an end node", 3, {{0, 1}, {1, -1}}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestNetwork net;
        std::vector<Tvertex*> n;
        for (int i = 0; i < c.nodes; ++i) n.push_back(net.Node());
        std::vector<Tedge*> w;
        for (auto [from, to] : c.works) {
            Tedge* e = n[from]->AppendWork(std::make_unique<Tedge>());
            e->SetNodes(n[from], to < 0 ? nullptr : n[to]);
            w.push_back(e);
        }
        EXPECT_EQ(w[0]->GetChainEndNode(), c.end < 0 ? nullptr : n[c.end]);
    }
}
