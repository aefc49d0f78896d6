/*
 * Checks a single work: its fresh state, comparison and copying, kinds, time figures and file
 * records. The link tests build small networks, where the works leaving one node form a chain;
 * others use lone works and set the needed fields by hand. Time figures are day offsets from the
 * project start, which a calendar turns into dates by skipping rest time. The record tests write a
 * work or spell out its bytes and read them into a fresh work; for the older layouts they also
 * count the bytes left over, so that a reader taking too much or too little shows up.
 */
#include "calendar/project_calendar.h"
#include "core/zktime.h"
#include "model/work_kinds.h"
#include "network_fixture.h"
#include "styles/bar_style.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The four bytes as they lie in memory, so the layouts spelled out with it match the file only
// where both use the same byte order.
std::string Int(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

TEST(Work, FreshWork)
{
    Tedge w;
    ASSERT_NE(w.GetWorkdata(), nullptr);
    EXPECT_TRUE(w.GetWorkdata()->IsEqual(Tworkdata().Clone().get()));
    EXPECT_EQ(w.GetExpanded(), 1);
    EXPECT_EQ(w.GetLabelOffsetX(), 0);
    EXPECT_FALSE(w.IsLaterSegment());
    EXPECT_FALSE(w.GetPerSegmentDisplay());
    EXPECT_EQ(w.GetStartNode(), nullptr);
    EXPECT_EQ(w.GetNextWork(), nullptr);
    EXPECT_EQ(w.GetSubNetwork(), nullptr);
    EXPECT_EQ(w.GetParentWork(), nullptr);

    // Rows are whole numbers cut toward zero: 2.9 gives 2 and -0.5 gives 0, not -1.
    w.SetRow(2.9);
    EXPECT_EQ(w.GetRow(), 2);
    w.SetRow(-0.5);
    EXPECT_EQ(w.GetRow(), 0);
    // The shift moves rows from 4 on, row 4 included: 4 becomes 3 and 7 becomes 6, while 3 stays.
    for (auto [row, shifted] : {std::pair{4, 3}, {7, 6}, {3, 3}}) {
        w.SetRow(row);
        w.ShiftRow(4, -1);
        EXPECT_EQ(w.GetRow(), shifted);
    }
    // The logical point keeps its fraction; only the device point is scaled and cut, 10.6 x 2 =
    // 21.2 to 21.
    w.SetLineStartX(10.6, 2.0);
    EXPECT_EQ(w.GetLineStart().x, 10.6);
    EXPECT_EQ(w.GetLineStartDevice().x, 21);
}

TEST(Work, CompareAndCopy)
{
    TestNetwork net;
    Tvertex* a = net.Node();
    Tvertex* b = net.Node();
    Tvertex* b2 = net.Node();
    Tedge* w1 = net.Work(a, b);
    Tedge* w2 = net.Work(b, b2);
    EXPECT_FALSE(w1->IsEqual(nullptr));

    // End nodes are compared by number only; drawn points, start node and parent not at all.
    b2->SetNumber(b->GetNumber());
    w2->SetDrawnPoint(0, {5, 5});
    w2->SetParentWork(w1);
    EXPECT_TRUE(w1->IsEqual(w2));
    EXPECT_EQ(w2->GetEndNodeNumber(), b->GetNumber());

    // Next segments count only by their presence.
    Tedge other;
    // The two works now point at different segments and still compare equal. Once w2 has none,
    // they differ.
    w1->SetNextSegment(w2);
    w2->SetNextSegment(&other);
    EXPECT_TRUE(w1->IsEqual(w2));
    w2->SetNextSegment(nullptr);
    EXPECT_FALSE(w1->IsEqual(w2));
    w1->SetNextSegment(nullptr);

    // Assign keeps the target's links, takes the source's next-segment pointer.
    w1->SetNextSegment(&other);
    Tedge copy;
    copy.SetNodes(b, b2);
    copy.Assign(*w1);
    EXPECT_EQ(copy.GetStartNode(), b);
    EXPECT_EQ(copy.GetEndNode(), b2);
    EXPECT_EQ(copy.GetNextSegment(), &other);
    EXPECT_NE(copy.GetWorkdata(), w1->GetWorkdata());
    // Cleared so that the chain cloned below starts from a work without a next segment.
    w1->SetNextSegment(nullptr);

    // A clone of the head of a chain of three is a chain of three with own data.
    Tvertex* c = net.Node();
    net.Work(a, c);
    net.Work(a, c)->SetName("third");
    auto chain = a->GetFirstWork()->CloneWithChain();
    int n = 0;
    for (const Tedge* e = chain.get(); e; e = e->GetNextWork(), ++n) {
        EXPECT_EQ(e->GetStartNode(), nullptr);
        EXPECT_EQ(e->GetEndNode(), nullptr);
    }
    EXPECT_EQ(n, 3);
    EXPECT_EQ(chain->GetNextWork()->GetNextWork()->GetName(), "third");
    // Comparing two heads goes on through their next works, so a new name on the clone's third
    // work is enough to make the heads differ. The original's third work keeps its name, which
    // shows that the clone shares no data with it.
    EXPECT_TRUE(chain->IsEqual(a->GetFirstWork()));
    chain->GetNextWork()->GetNextWork()->SetName("changed");
    EXPECT_FALSE(chain->IsEqual(a->GetFirstWork()));
    EXPECT_EQ(a->GetFirstWork()->GetNextWork()->GetNextWork()->GetName(), "third");
}

TEST(Work, ChainsOfDifferentLengthsDifferBothWays)
{
    // Chains of 1 to 3 equal works leaving a node: equal only at equal length,
    // whichever side is asked.
    TestNetwork net;
    std::vector<Tvertex*> starts;
    for (int length = 1; length <= 3; ++length) {
        Tvertex* start = net.Node();
        Tvertex* end = net.Node();
        // End nodes are compared by number, so one number for all of them leaves the length as the
        // only difference between the chains.
        end->SetNumber(99);
        for (int i = 0; i < length; ++i) net.Work(start, end);
        starts.push_back(start);
    }
    for (std::size_t i = 0; i < starts.size(); ++i) {
        for (std::size_t j = 0; j < starts.size(); ++j) {
            EXPECT_EQ(starts[i]->GetFirstWork()->IsEqual(starts[j]->GetFirstWork()), i == j) << i << " with " << j;
        }
    }
}

TEST(Work, OwnGanttStyleGoesIntoTheWorkData)
{
    Tedge w;
    TGanttgraStyle style;
    style.Height = 9.5;
    w.SetOwnGanttStyle(true, style);
    EXPECT_TRUE(w.GetWorkdata()->HasOwnBarStyle());
    EXPECT_DOUBLE_EQ(w.GetWorkdata()->ownBarStyle.Get().Height, 9.5);
    // Without the flag the style is still replaced; only the flag says it is not used.
    style.Height = 3.0;
    w.SetOwnGanttStyle(false, style);
    EXPECT_FALSE(w.GetWorkdata()->HasOwnBarStyle());
    EXPECT_DOUBLE_EQ(w.GetWorkdata()->ownBarStyle.Get().Height, 3.0);
}

TEST(Work, Kinds)
{
    // Only dummy, milestone and auxiliary works are not ordinary; suspended works and gaps are
    // both their own kind and ordinary. The type must match as a whole: with a blank at its end,
    // the milestone text is no milestone and falls back to ordinary.
    const struct {
        const char* type;
        bool dummy, milestone, auxiliary, suspended, gap, ordinary;
    } cases[] = {
        {workkind::Real, false, false, false, false, false, true},
        {workkind::Dummy, true, false, false, false, false, false},
        {workkind::Milestone, false, true, false, false, false, false},
        {workkind::Auxiliary, false, false, true, false, false, false},
        {workkind::Suspended, false, false, false, true, false, true},
        {workkind::WorkGap, false, false, false, false, true, true},
        {workkind::Other, false, false, false, false, false, true},
        {"\xc0\xef\xb3\xcc\xb1\xae ", false, false, false, false, false, true}, // milestone and a blank
        {"\xd7\xdc\xb9\xa4\xc6\xda", false, false, false, false, false, true},  // 总工期
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Tedge w;
        w.GetWorkdata()->type = c.type;
        EXPECT_EQ(w.IsDummy(), c.dummy);
        EXPECT_EQ(w.IsMilestone(), c.milestone);
        EXPECT_EQ(w.IsAuxiliary(), c.auxiliary);
        EXPECT_EQ(w.IsSuspended(), c.suspended);
        EXPECT_EQ(w.IsWorkGap(), c.gap);
        EXPECT_EQ(w.IsOrdinaryWork(), c.ordinary);
    }
}

TEST(Work, TimeParametersInDays)
{
    TestNetwork net;
    Tvertex* a = net.Node(0);
    Tvertex* b = net.Node(9);
    Tvertex* c = net.Node(20);
    // Start 3 and duration 2. The earliest and latest starts are set by hand below, and the rest
    // follows from them: finishes 3 + 2 = 5 and 6 + 2 = 8, total float 6 - 3 = 3, free float 9 - 3
    // - 2 = 4 with the end node's time of 9.
    Tedge* w = net.Work(a, b, "", 3, 2);
    w->GetWorkdata()->earliestStart = 3;
    w->GetWorkdata()->latestStart = 6;
    EXPECT_EQ(w->GetEarliestStart(), 3);
    EXPECT_EQ(w->GetEarliestFinish(), 5);
    EXPECT_EQ(w->GetLatestStart(), 6);
    EXPECT_EQ(w->GetLatestFinish(), 8);
    EXPECT_EQ(w->GetTotalFloat(), 3);
    EXPECT_EQ(w->GetFreeFloat(), 9 - 3 - 2); // the end node's time: no work leaves it
    // As soon as a work leaves the end node, its earliest start of 7 takes the place of the node's
    // time and the free float drops from 4 to 2.
    Tedge* next = net.Work(b, c);
    next->GetWorkdata()->earliestStart = 7;
    net.Work(b, c)->GetWorkdata()->earliestStart = 1; // only the head of the chain counts
    EXPECT_EQ(w->GetFreeFloat(), 7 - 3 - 2);

    // Finish point: a day boundary becomes the last second before it.
    EXPECT_NEAR(w->GetFinishPoint(false), 5.0 - 1.0 / 86400, 1e-12);
    // 3 + 2.5 = 5.5 is no day boundary, so nothing is taken off.
    w->SetDuration(2.5);
    EXPECT_EQ(w->GetFinishPoint(false), 5.5);
    // Without a duration the finish stays on the start, although 3.0 is a day boundary; a second
    // taken off here would put the finish before the start.
    w->SetDuration(0);
    EXPECT_EQ(w->GetFinishPoint(false), 3.0);

    // Segmented durations.
    Tedge s1, s2, s3;
    s1.SetDuration(2);
    s2.SetDuration(3);
    s3.SetDuration(4);
    // The segments are locals linked by plain address, so the link must not own its target. With
    // true the durations from the asked segment onward are added: 2 + 3 + 4 = 9 from the first, 3
    // + 4 = 7 from the second. With false only its own counts.
    s1.SetNextSegment(&s2);
    s2.SetNextSegment(&s3);
    EXPECT_EQ(s1.GetSegmentedDuration(true), 9);
    EXPECT_EQ(s1.GetSegmentedDuration(false), 2);
    EXPECT_EQ(s2.GetSegmentedDuration(true), 7);

    Tedge p, q;
    // Starts that differ by rounding only, here by 0.000000001 of a day, count as equal; otherwise
    // the sign tells which work starts first.
    const struct {
        double a, b;
        int result;
    } starts[] = {{1.000000001, 1.000000002, 0}, {1.0, 2.0, -1}, {2.0, 1.0, 1}};
    for (const auto& s : starts) {
        p.SetStart(s.a);
        q.SetStart(s.b);
        EXPECT_EQ(p.CompareStart(q), s.result);
    }

    Tedge bare;
    bare.Assign(Tedge());
    EXPECT_EQ(Tedge().GetWorkNumber(), 0);
}

// ---- work record ----

TEST(WorkRecord, Version5AndEveryOlderVersion)
{
    TestNetwork net;
    Tvertex* a = net.Node();
    Tvertex* b = net.Node();
    b->SetNumber(7);
    Tedge* w = net.Work(a, b, "", 1, 2);
    w->SetRow(3);
    w->SetLabelOffset(4, -5);
    w->SetExpanded(0);
    w->SetPerSegmentDisplay(true);
    net.Work(a, b); // a next work follows in the chain
    // Work data and label write themselves, so their bytes are taken from their own writers, and
    // the string below pins down only the order and size of the work's own fields.
    const std::string workdata = WriteBytes([&](int h) { w->GetWorkdata()->SaveToFile(h); });
    const std::string label = WriteBytes([&](int h) { w->GetTimeData().SaveToFile(h); });
    const std::string expected = Int(5) + Int(1) + Int(7) + Int(1) + Int(3) + Int(1) + Int(0) + Bytes("00") + workdata +
                                 Int(4) + Int(-5) + label + Int(0) + Int(0) + Bytes("01");
    const std::string bytes = WriteBytes([&](int h) { w->SaveToFile(h); });
    EXPECT_EQ(Hex(bytes), Hex(expected));

    Tedge back;
    // ReadBytes answers false when the read went through and true when the reader gave up, as with
    // the damaged marker further down.
    EXPECT_FALSE(ReadBytes(bytes, [&](int h) { back.LoadFromFile(h); }));
    EXPECT_EQ(back.GetEndNodeMarker(), 1);
    EXPECT_EQ(back.GetEndNodeNumber(), 7);
    EXPECT_EQ(back.GetNextWorkMarker(), 1);
    EXPECT_EQ(back.GetNextSegmentMarker(), 0);
    EXPECT_EQ(back.GetEndNode(), nullptr); // markers never become links
    EXPECT_EQ(back.GetNextWork(), nullptr);
    EXPECT_EQ(back.GetRow(), 3);
    EXPECT_EQ(back.GetLabelOffsetY(), -5);
    EXPECT_EQ(back.GetExpanded(), 0);
    EXPECT_TRUE(back.GetPerSegmentDisplay());
    EXPECT_EQ(back.GetStart(), 1);

    // Version 4: no per-segment byte. Versions 2 and 3: drawn points and device row line.
    const std::string v4 = Int(4) + bytes.substr(4, bytes.size() - 5) + "z";
    std::string points;
    // Six points of 8 bytes each, (10, 11) to (60, 61). The old layout puts four of them, 32
    // bytes, before the row and two after it, so the fourth drawn point reads (40, 41) and the
    // line's end (60, 61).
    for (int i = 1; i <= 6; ++i) points += Int(10 * i) + Int(10 * i + 1);
    const std::string head = Int(1) + Int(7) + Int(1);
    auto v2body = [&](std::int32_t v) {
        return Int(v) + head + points.substr(0, 32) + Int(3) + points.substr(32) + Int(0) + Int(1) + Bytes("01") +
               workdata + Int(4) + Int(-5) + label;
    };
    // Version 2 ends with the label, so the expanded state keeps the 1 of a fresh work. Version 3
    // adds two numbers after it, and the zero stored there replaces that 1.
    const struct {
        const char* name;
        std::string bytes;
        bool perSegment;
        std::int32_t expanded;
        bool points;
    } cases[] = {
        {"version 4", v4, false, 0, false},
        {"version 3", v2body(3) + Int(0) + Int(0) + "z", false, 0, true},
        {"version 2", v2body(2) + "z", false, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tedge e;
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            c.bytes, [&](int h) { e.LoadFromFile(h); }, &left));
        EXPECT_EQ(left, 1);
        EXPECT_EQ(e.GetPerSegmentDisplay(), c.perSegment);
        EXPECT_EQ(e.GetExpanded(), c.expanded);
        EXPECT_EQ(e.GetRow(), 3);
        if (c.points) {
            EXPECT_EQ(e.GetDrawnPoints()[3], TPoint(40, 41));
            EXPECT_EQ(e.GetLineEndDevice(), TPoint(60, 61));
            EXPECT_EQ(e.GetNextSegmentMarker(), 1);
            EXPECT_TRUE(e.IsLaterSegment());
        }
    }
    // For these two versions the reader takes the version number and nothing more, so the four
    // bytes behind it stay unread.
    for (std::int32_t v : {0, 1}) {
        Tedge e;
        std::int64_t left = -1;
        ReadBytes(
            Int(v) + "abcd", [&](int h) { e.LoadFromFile(h); }, &left);
        EXPECT_EQ(left, 4);
    }
}

TEST(WorkRecord, OldestByProgramVersion)
{
    const std::string fontBody = Int(0) + Int(0) + Int(9);
    // The oldest layout has no version number of its own; the caller passes the program version
    // instead. The 0 that ends the next line and the 0x40000000 after it are the low and high
    // halves of one double, the duration of 2.0 checked below.
    const std::string oldData = Int(0) + fontBody + Bytes("00 00 00 00") + Int(1) + Int(0) + Int(0) + Int(0) + Int(0) +
                                Int(0x40000000) + Int(0) + Int(0) + Int(0) + Int(0) + Bytes("00") + Int(0) + Int(0) +
                                Int(0) + std::string(8, '\0') + Int(0) +           // group fields, unit
                                Int(0) +                                           // resource uses
                                Int(0) + Int(0) + std::string(16, '\0') + Int(0) + // texts, work number
                                std::string(8, '\0');                              // completion ratio
    std::string head = Int(1) + Int(2) + Int(1);
    for (int i = 0; i < 4; ++i) head += Int(i) + Int(i);
    head += Int(6) + Int(0) + Int(0) + Int(0) + Int(0) + Int(0) + Int(0) + Bytes("00");
    // The explicit length of 8 is needed because the literal starts with zero bytes, which would
    // otherwise end the string at once. These eight bytes are the double 8.0 expected in the
    // reserved field.
    std::string oldLabel = std::string(24, '\0') + std::string("\0\0\0\0\0\0\x20\x40", 8) + fontBody + Int(0) + Int(0);
    for (int i = 0; i < 6; ++i) oldLabel += Int(0);
    oldLabel += std::string(6, '\1');

    const struct {
        double v;
        std::string tail;
        std::int32_t offset;
    } cases[] = {{1.529, "", 0}, {1.53, Int(9) + Int(9) + oldLabel, 9}};
    // At 1.529 the record ends with the work data and the label keeps its fresh values. From 1.53
    // on, two offsets and a label follow. Nothing may be left over in either case, so a wrong
    // choice of layout shows up in the count too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        Tedge e;
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            head + oldData + c.tail, [&](int h) { e.LoadFromFileOld(h, c.v); }, &left));
        EXPECT_EQ(left, 0);
        EXPECT_EQ(e.GetEndNodeNumber(), 2);
        EXPECT_EQ(e.GetRow(), 6);
        EXPECT_EQ(e.GetDuration(), 2.0);
        EXPECT_EQ(e.GetLabelOffsetX(), c.offset);
        EXPECT_EQ(e.GetTimeData().reserved, c.v > 1.529 ? 8.0 : 0.0);
    }
}

TEST(WorkRecord, DamagedChildPlanMarkerStopsTheRead)
{
    // A child plan is announced, but none can be read here: the file is damaged.
    Tedge w;
    TestNetwork net;
    Tvertex* a = net.Node();
    Tvertex* b = net.Node();
    Tedge* e = net.Work(a, b);
    std::string bytes = WriteBytes([&](int h) { e->SaveToFile(h); });
    // The record ends with the 4-byte marker and the 1-byte per-segment flag, so size - 5 is the
    // marker's lowest byte, and setting it turns the marker from 0 to 1.
    bytes[bytes.size() - 5] = 1; // child-plan presence
    EXPECT_TRUE(ReadBytes(bytes, [&](int h) { w.LoadFromFile(h); }));
}

} // namespace

namespace {

// Project start 2024-03-04 00:00; optionally one rest day on calendar day 1.
TPrjCalendar Calendar(bool restDay)
{
    TPertTime_out rest;
    const int start = DateTimeToSeconds(EncodeDate(2024, 3, 4));
    // Intervals are in seconds, as the start is: the rest runs from 86400 to 172800 seconds after
    // it, which is the whole of 5 March.
    if (restDay) rest.Intervals.push_back(Ttimeintval(start + 86400, start + 2 * 86400));
    return TPrjCalendar(start, rest, 0, 0, 0);
}

TEST(Work, TimeParameterDates)
{
    Tedge w;
    w.SetStart(3);
    w.SetDuration(2);
    w.GetWorkdata()->earliestStart = 3;
    w.GetWorkdata()->latestStart = 4;
    const TDateTime day0 = EncodeDate(2024, 3, 4);
    // Offsets count working days only, so a rest day before the work moves each date one day on:
    // the start from 3 to 4, the earliest finish from 4 to 5. The earliest finish of 3 + 2 = 5 is
    // a day boundary and therefore belongs to day 4.
    const struct {
        bool rest;
        double es, ef, ls, lf, start, finish;
    } cases[] = {
        // A finish date is the date of the last working day.
        {false, 3, 4, 4, 5, 3, 5 - 1.0 / 86400},
        {true, 4, 5, 5, 6, 4, 6 - 1.0 / 86400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        const TPrjCalendar cal = Calendar(c.rest);
        EXPECT_NEAR(w.GetEarliestStartDate(cal), day0 + c.es, 1e-6);
        EXPECT_NEAR(w.GetEarliestFinishDate(cal), day0 + c.ef, 1e-6);
        EXPECT_NEAR(w.GetLatestStartDate(cal), day0 + c.ls, 1e-6);
        EXPECT_NEAR(w.GetLatestFinishDate(cal), day0 + c.lf, 1e-6);
        EXPECT_NEAR(w.GetStartDate(cal), day0 + c.start, 1e-6);
        EXPECT_NEAR(w.GetFinishDate(cal, true), day0 + c.finish, 1e-6);
        EXPECT_EQ(w.GetDurationInRange(cal), 2.0); // no display window
    }
    // A work of one day from offset 0 finishes on the date of offset 0.
    Tedge one;
    one.SetDuration(1);
    EXPECT_NEAR(one.GetEarliestFinishDate(Calendar(false)), day0, 1e-6);

    // Inside a display window, a work ending at a day boundary loses its last second;
    // outside it, nothing is left.
    const int start = DateTimeToSeconds(day0);
    // The work covers days 3 to 5. The first window, 30 days from the project start, holds all of
    // it; the second opens on day 10, after the work has ended.
    const TPrjCalendar window(start, TPertTime_out(), start, start + 30 * 86400, 0);
    EXPECT_NEAR(w.GetDurationInRange(window), 2.0 - 1.0 / 86400, 1e-9);
    const TPrjCalendar before(start, TPertTime_out(), start + 10 * 86400, start + 30 * 86400, 0);
    EXPECT_EQ(w.GetDurationInRange(before), 0.0);
}

} // namespace
