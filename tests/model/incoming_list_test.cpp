// A node's incoming list follows the end nodes of the works, and the finish of
// the entering works is decided by the first critical work of the walk order.
#include "tests/model/network_fixture.h"

#include <gtest/gtest.h>

TEST(IncomingList, FollowsEveryChangeOfAnEndNode)
{
    TestNetwork net;
    Tvertex* a = net.Node();
    Tvertex* b = net.Node();
    Tvertex* c = net.Node();
    Tedge* w1 = net.Work(a, b);
    Tedge* w2 = net.Work(a, b);
    Tedge* w3 = net.Work(a, b);
    EXPECT_EQ(b->GetIncomingWorks(), (std::vector<Tedge*>{w1, w2, w3}));
    // Moving an end: the others keep their order.
    w2->SetEndNode(c);
    EXPECT_EQ(b->GetIncomingWorks(), (std::vector<Tedge*>{w1, w3}));
    EXPECT_EQ(c->GetIncomingWorks(), (std::vector<Tedge*>{w2}));
    w2->SetNodes(a, b);
    EXPECT_EQ(b->GetIncomingWorks(), (std::vector<Tedge*>{w1, w3, w2}));
    // Destroying a work takes it off the list.
    a->DetachWork(w1).reset();
    EXPECT_EQ(b->GetIncomingWorks(), (std::vector<Tedge*>{w3, w2}));
    // A work that is made afresh has no end node any more.
    w3->Init();
    EXPECT_EQ(w3->GetEndNode(), nullptr);
    EXPECT_EQ(b->GetIncomingWorks(), (std::vector<Tedge*>{w2}));
    // A node that goes lets go of the works ending at it.
    net.nodes[1].reset();
    EXPECT_EQ(w2->GetEndNode(), nullptr);
    w2->SetEndNode(c);
    EXPECT_EQ(c->GetIncomingWorks(), (std::vector<Tedge*>{w2}));
}

TEST(IncomingList, PassOrderPutsWalkedWorksFirst)
{
    TestNetwork net;
    Tvertex* a = net.Node();
    Tvertex* b = net.Node();
    Tvertex* c = net.Node();
    Tedge* w1 = net.Work(a, c);
    Tedge* w2 = net.Work(b, c);
    Tedge* w3 = net.Work(a, c);
    c->BeginIncomingOrder();
    c->PlaceIncomingWork(w2);
    c->PlaceIncomingWork(w2); // walked twice: placed once
    c->PlaceIncomingWork(w3);
    c->PlaceIncomingWork(w1);
    EXPECT_EQ(c->GetIncomingWorks(), (std::vector<Tedge*>{w2, w3, w1}));
    w3->SetEndNode(nullptr);
    EXPECT_EQ(c->GetIncomingWorks(), (std::vector<Tedge*>{w2, w1}));
}

TEST(IncomingList, FirstCriticalWorkOfTheWalkDecides)
{
    TestNetwork net;
    Tvertex* a = net.Node(0);
    Tvertex* c = net.Node(0);
    Tvertex* b = net.Node(12);
    auto critical = [](Tedge* w, double es) {
        w->GetWorkdata()->critical = true;
        w->GetWorkdata()->earliestStart = es;
        return w;
    };
    Tedge* fromA = critical(net.Work(a, b, "", 0, 10), 0); // earliest finish 10
    Tedge* fromC = critical(net.Work(c, b, "", 0, 10), 1); // earliest finish 11
    Tedge* second = critical(net.Work(a, b, "", 0, 3), 6); // earliest finish 9, after fromA in a's chain
    const struct {
        std::vector<Tvertex*> order;
        const Tedge* excluded;
        double finish;
    } cases[] = {
        {{a, c, b}, nullptr, 10}, {{c, a, b}, nullptr, 11}, {{a, c, b}, fromA, 9},
        {{c, a, b}, fromC, 10},   {{b, c, a}, nullptr, 11}, {{a, c, b}, second, 10},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(b->GetIncomingFinish(k.order, 3, k.excluded), k.finish);
        // A node outside the walked part of the order does not count.
        EXPECT_EQ(b->GetIncomingFinish(k.order, 1, nullptr), k.order[0] == b ? 0.0 : (k.order[0] == a ? 10 : 11));
    }
}
