#include "model/work_kinds.h"
#include "network_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// ---- node record ----

TEST(NodeRecord, WritesVersion4)
{
    TestNetwork net;
    Tvertex* n = net.Node(1.5);
    n->SetNumber(3);
    n->SetRow(2);
    n->SetInDegree(1);
    n->SetSegmentJoint(1);
    n->SetXOffset(7.0);
    const std::string expected = Bytes("04 00 00 00  03 00 00 00  00 00 c0 3f  02 00 00 00  01 00 00 00  00 00 00 00"
                                       "  00 00 00 00  01  00 00 00 00 00 00 1c 40");
    EXPECT_EQ(Hex(WriteBytes([&](int h) { n->SaveToFile(h); })), Hex(expected));

    // A node with leaving works writes the marker 1, never an address.
    Tvertex* m = net.Node();
    net.Work(n, m);
    const std::string bytes = WriteBytes([&](int h) { n->SaveToFile(h); });
    EXPECT_EQ(Hex(bytes.substr(24, 4)), "01 00 00 00");

    Tvertex back;
    EXPECT_FALSE(ReadBytes(bytes, [&](int h) { back.LoadFromFile(h); }));
    EXPECT_EQ(back.GetNumber(), 3);
    EXPECT_EQ(back.GetTime(), 1.5);
    EXPECT_EQ(back.GetRow(), 2);
    EXPECT_EQ(back.GetInDegree(), 1);
    EXPECT_EQ(back.GetOutDegree(), 1);
    EXPECT_EQ(back.GetFirstWorkMarker(), 1);
    EXPECT_EQ(back.GetFirstWork(), nullptr);
    EXPECT_TRUE(back.IsSegmentJoint());
    EXPECT_EQ(back.GetXOffset(), 7.0);
}

TEST(NodeRecord, ReadsOlderLayouts)
{
    // number 5, earliest 1.0, latest 2.0, time 3.0, row 4, x offset 7 (int32),
    // in 1, out 2, critical 1, 8 unused bytes, marker 9, joint 1.
    const std::string v2body = Bytes("05 00 00 00  00 00 80 3f  00 00 00 40  00 00 40 40  04 00 00 00  07 00 00 00"
                                     "  01 00 00 00  02 00 00 00  01  ff ff ff ff ff ff ff ff  09 00 00 00  01");
    ASSERT_EQ(v2body.size(), 46u);
    struct Case {
        const char* name;
        std::string bytes;
        bool old;
    } cases[] = {
        {"version 2", Bytes("02 00 00 00") + v2body, false},
        {"oldest", v2body, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tvertex n;
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            c.bytes, [&](int h) { c.old ? n.LoadFromFileOld(h) : n.LoadFromFile(h); }, &left));
        EXPECT_EQ(left, 0);
        EXPECT_EQ(n.GetNumber(), 5);
        EXPECT_EQ(n.GetEarliestTime(), 1.0);
        EXPECT_EQ(n.GetLatestTime(), 2.0);
        EXPECT_EQ(n.GetTime(), 3.0);
        EXPECT_EQ(n.GetRow(), 4);
        EXPECT_EQ(n.GetXOffset(), 7.0);
        EXPECT_EQ(n.GetOutDegree(), 2);
        EXPECT_TRUE(n.IsCritical());
        EXPECT_EQ(n.GetFirstWorkMarker(), 9);
        EXPECT_TRUE(n.IsSegmentJoint());
    }

    // Version 3 has no x offset; versions 0 and 1 are the version alone.
    Tvertex v3;
    std::int64_t left = -1;
    ReadBytes(
        Bytes("03 00 00 00  02 00 00 00  00 00 80 3f  01 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  00"
              "  aa"),
        [&](int h) { v3.LoadFromFile(h); }, &left);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(v3.GetNumber(), 2);
    EXPECT_EQ(v3.GetXOffset(), 0.0);
    for (const char* version : {"00 00 00 00", "01 00 00 00"}) {
        Tvertex n;
        ReadBytes(
            Bytes(version) + Bytes("07 00 00 00"), [&](int h) { n.LoadFromFile(h); }, &left);
        EXPECT_EQ(left, 4);
        EXPECT_EQ(n.GetNumber(), 0);
    }
}

// ---- copy and compare ----

TEST(Node, CloneAndCompare)
{
    TestNetwork net;
    Tvertex* a = net.Node(1.0 / 3.0);
    a->SetXOffset(0.1);
    a->SetEarliestTime(4.0);
    a->SetCritical(true);
    // The time is single precision.
    EXPECT_EQ(a->GetTime(), static_cast<double>(1.0f / 3.0f));
    EXPECT_NE(a->GetTime(), 1.0 / 3.0);

    auto c = a->Clone();
    EXPECT_TRUE(c->IsEqual(*a));
    EXPECT_EQ(c->GetEarliestTime(), 0.0);
    EXPECT_EQ(c->GetFirstWork(), nullptr);
    EXPECT_TRUE(c->IsCritical());

    c->SetXOffset(0.1000000001);
    EXPECT_FALSE(c->IsEqual(*a)); // offsets compare exactly
    c->SetXOffset(0.1);
    c->SetTimeValue(a->GetTime() + 1e-9);
    EXPECT_TRUE(c->IsEqual(*a)); // times to 8 decimals

    // Same fields, but only one node has a leaving work.
    Tvertex* b = net.Node();
    net.Work(a, b);
    a->SetOutDegree(0);
    EXPECT_FALSE(c->IsEqual(*a));
}

TEST(Node, ChainOwnership)
{
    TestNetwork net;
    Tvertex* a = net.Node();
    Tvertex* b = net.Node();
    Tedge* w1 = net.Work(a, b);
    Tedge* w2 = net.Work(a, b);
    Tedge* w3 = net.Work(a, b);
    EXPECT_EQ(w1->GetStartNode(), a);
    auto taken = a->DetachWork(w2);
    ASSERT_EQ(taken.get(), w2);
    EXPECT_EQ(taken->GetNextWork(), nullptr);
    EXPECT_EQ(a->GetFirstWork(), w1);
    EXPECT_EQ(w1->GetNextWork(), w3);
    EXPECT_EQ(a->DetachWork(w2), nullptr);

    // A long chain is destroyed without deep recursion.
    Tvertex big;
    Tedge* last = big.AppendWork(std::make_unique<Tedge>());
    for (int i = 0; i < 200000; ++i) {
        (void)last->SetNextWork(std::make_unique<Tedge>());
        last = last->GetNextWork();
    }
}

// ---- graph queries ----

TEST(NodeGraph, ReachAndWorkTo)
{
    TestNetwork net;
    Tvertex* a = net.Node(10);
    Tvertex* b = net.Node(9);
    net.Work(a, b);
    EXPECT_FALSE(a->HasWorkTo(b)); // later node: pruned at once
    EXPECT_FALSE(a->CanReach(b, nullptr));

    Tvertex* c = net.Node(10);
    Tvertex* d = net.Node(10);
    net.Work(a, c);
    Tedge* cd = net.Work(c, d);
    EXPECT_TRUE(a->HasWorkTo(c));
    EXPECT_FALSE(a->HasWorkTo(d));
    EXPECT_TRUE(a->CanReach(d, nullptr)); // equal times are followed
    EXPECT_FALSE(a->CanReach(d, cd));
}

TEST(NodeGraph, LadderOfDiamondsAnsweredAtOnce)
{
    // 40 diamonds in a row, all at the same time, so nothing is pruned: the
    // number of paths is 2^40, the number of nodes 121.
    TestNetwork net;
    Tvertex* first = net.Node();
    Tvertex* at = first;
    for (int i = 0; i < 40; ++i) {
        Tvertex* up = net.Node();
        Tvertex* down = net.Node();
        Tvertex* next = net.Node();
        net.Work(at, up);
        net.Work(at, down);
        net.Work(up, next);
        net.Work(down, next);
        at = next;
    }
    Tvertex* elsewhere = net.Node();
    EXPECT_TRUE(first->CanReach(at, nullptr));
    EXPECT_FALSE(first->CanReach(elsewhere, nullptr));
    EXPECT_FALSE(at->CanReach(first, nullptr));
}

TEST(NodeGraph, RedundantDummies)
{
    TestNetwork net;
    // The only work leaving its start node.
    Tvertex* a = net.Node();
    Tvertex* b = net.Node();
    Tedge* only = net.Work(a, b, workkind::Dummy);

    // Parallel to a path of two real works.
    Tvertex* s = net.Node(0);
    Tvertex* m = net.Node(1);
    Tvertex* e = net.Node(2);
    net.Work(s, m);
    Tedge* parallel = net.Work(s, e, workkind::Dummy);
    net.Work(m, e);

    std::vector<Tedge*> out;
    a->CollectRedundantDummies(out);
    s->CollectRedundantDummies(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], only);
    EXPECT_EQ(out[1], parallel);

    // The only link between nodes with several works out and in.
    TestNetwork net2;
    Tvertex* f = net2.Node();
    Tvertex* g = net2.Node();
    Tvertex* h = net2.Node();
    Tvertex* i = net2.Node();
    net2.Work(h, g);
    net2.Work(f, i);
    net2.Work(f, g, workkind::Dummy);
    std::vector<Tedge*> none;
    f->CollectRedundantDummies(none);
    EXPECT_TRUE(none.empty());
}

TEST(NodeGraph, SuccessorsThroughDummies)
{
    TestNetwork net;
    Tvertex* a = net.Node();
    Tvertex* b = net.Node();
    Tvertex* c = net.Node();
    net.Work(a, b, workkind::Dummy);
    Tedge* wa = net.Work(b, c);
    Tedge* wb = net.Work(b, c);
    std::vector<Tedge*> out;
    a->CollectSuccessorWorks(out);
    EXPECT_EQ(out, (std::vector<Tedge*>{wa, wb}));

    EXPECT_TRUE(a->HasSameSuccessorsAs({b}));
    EXPECT_FALSE(a->HasSameSuccessorsAs({b, b}));
    EXPECT_TRUE(c->HasSameSuccessorsAs({})); // two empty lists
}

TEST(NodeGraph, MinimalLatestStartAndLatestFinish)
{
    TestNetwork net;
    Tvertex* a = net.Node();
    Tvertex* b = net.Node();
    const struct {
        const char* type;
        double ls;
    } works[] = {{workkind::Dummy, 2}, {"", 5}, {"", 7}, {"", 5}};
    std::vector<Tedge*> made;
    for (const auto& w : works) {
        made.push_back(net.Work(a, b, w.type));
        made.back()->GetWorkdata()->latestStart = w.ls;
    }
    std::vector<Tedge*> out;
    a->GetWorksWithMinLatestStart(out);
    EXPECT_EQ(out, (std::vector<Tedge*>{made[1], made[3]}));

    // Two entering works with the same finish: the first appended wins.
    Tvertex* c = net.Node();
    Tvertex* d = net.Node();
    Tedge* first = net.Work(c, d, "", 2, 3);
    net.Work(c, d, "", 1, 4);
    net.Work(c, d, "", 0, 1);
    EXPECT_EQ(d->GetLatestFinishingIncomingWork(), first);
    EXPECT_EQ(c->GetLatestFinishingIncomingWork(), nullptr);
}

TEST(NodeGraph, IncomingFinish)
{
    TestNetwork net;
    Tvertex* a = net.Node(0);
    Tvertex* b = net.Node(12);
    Tvertex* c = net.Node(3);
    net.Work(a, b, "", 0, 12);
    Tedge* critical = net.Work(c, b, "", 3, 5);
    critical->GetWorkdata()->critical = true;
    critical->GetWorkdata()->earliestStart = 5; // earliest finish 10
    std::vector<Tvertex*> order{a, c, b};
    EXPECT_EQ(b->GetIncomingFinish(order, 3, nullptr), 10.0);
    // Without the critical work the latest finish decides.
    EXPECT_EQ(b->GetIncomingFinish(order, 3, critical), 12.0);
    // The node count bounds the walk.
    EXPECT_EQ(b->GetIncomingFinish(order, 1, critical), 12.0);
    EXPECT_EQ(b->GetIncomingFinish(order, 1, nullptr), 12.0);
    // No entering works: the node's own time, whatever is excluded.
    EXPECT_EQ(a->GetIncomingFinish(order, 3, critical), 0.0);
}

} // namespace
