// What lies under the mouse in the network views: the kind, the object and the
// cursor under points on nodes, the thirds of work lines, time-parameter
// labels, notes cells and divider lines, annotation handles and empty space;
// and the indexed hit tests against a plain walk of the plan on generated plans.
#include "bench/plan_generator.h"
#include "calendar/chart_frame.h"
#include "core/globals.h"
#include "gantt/gantt.h"
#include "model/work_kinds.h"
#include "plan/biaozhu.h"
#include "platform/cursor.h"
#include "platform/recording_canvas.h"
#include "platform/saturate.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Checks what the plan reports under a point in two ways. The fixtures with hand-placed objects
// compare tables of exact coordinates with expected answers, while the generated plans take their
// expected answers from PlainScan, or for labels from asking each work in turn. Several tests
// move, add or destroy objects between two questions without a layout, so whatever the plan keeps
// between calls has to follow such changes. The screen cursor is state shared by all tests: each
// check of UpdateCursor first sets it to this number, which tells a cursor left alone from one set
// to crDefault.
constexpr int kUnchanged = 12345; // a cursor number no setter uses

// The hit tests as the rules read: every node and every chain walked in list
// order, nothing kept between calls.
struct PlainScan {
    // Held by reference, so a scan reads the nodes and lines as they stand at the call and must
    // not outlive the plan.
    const Tpertgra& plan;

    // Runs through the whole list without stopping, so where several drawn nodes are in reach the
    // last one in list order wins. Work does the opposite and returns its first match; an indexed
    // search has to keep both orders.
    Tvertex* Node(const TPosition2D& p) const
    {
        if (plan.nodes.empty() || !plan.IsNearRowLine(p.y, 8.0)) return nullptr;
        Tvertex* found = nullptr;
        for (const auto& v : plan.nodes) {
            const TPosition2D at = v->GetPosition();
            // The reach is strict on both axes: 7.9 off is a hit, 8 off is not. A node that is not
            // drawn is passed over, which leaves the point to the work line beneath it.
            if (std::fabs(p.x - at.x) < 8.0 && std::fabs(p.y - at.y) < 8.0 && v->IsDrawn()) found = v.get();
        }
        return found;
    }
    // Returns the first work whose row section, from drawn point 1 to point 2, is in reach. The
    // outer points 0 and 3 are not looked at, so the connectors to the nodes never count as a hit.
    Tedge* Work(const TPosition2D& p) const
    {
        if (!plan.IsNearRowLine(p.y, 6.0)) return nullptr;
        // Fractions are cut off before comparing with the whole-number drawn points. On a line
        // ending at x 190 the point 190.9 becomes 190 and still hits, while 191 misses; a y of
        // 153.9 against a line at 150 counts as 3 away.
        const long long xi = TruncateToInt(p.x), yi = TruncateToInt(p.y);
        for (const auto& v : plan.nodes)
            for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
                const TPoint* d = w->GetDrawnPoints();
                if (std::llabs(d[1].y - yi) < 6 && xi >= d[1].x && xi <= d[2].x) return w;
            }
        return nullptr;
    }
    // Gives the order of precedence: the notes column hides everything under it, and outside it a
    // node beats a work. For a work the answer is the one letter HitPart returns, which can be "n"
    // when the line is hit but no part of it is.
    std::string Kind(const TPosition2D& p) const
    {
        if (!plan.IsNetworkView()) return "";
        if (!plan.HitGroupColumn(p)) {
            if (Node(p)) return "node";
            if (const Tedge* w = Work(p)) return std::string(1, w->HitPart(p, plan));
            return "";
        }
        // The divider is asked before the cell because its reach extends into the cells on both
        // sides; the other way round, a point just above a divider would answer "fenzu".
        if (plan.GroupLineAt(p) >= 0) return "fenzuline";
        return plan.GroupCellAt(p) >= 0 ? "fenzu" : "";
    }
};

// Hand-placed nodes and work lines in the time-scaled view without chart frame,
// so that row r lies at y = 50 r and every position is the test's own.
struct HandPlan : ::testing::Test {
    Tpertgra plan;
    PlanBuilder b{plan};
    Tedge* line = nullptr;      // row 3, x 100 to 190
    Tedge* milestone = nullptr; // row 5, x 300 to 390, from a source to a sink
    Tedge* shortLine = nullptr; // row 7, x 400 to 402
    Tedge* earlier = nullptr;   // row 9, x 500 to 600
    Tedge* later = nullptr;     // row 9, x 550 to 650, from a node later in the list
    // Must equal the row height given to the plan in SetUp, since Place and Line work out y from
    // it; row 3 then lies at 150.
    static constexpr double h = 50.0;

    // The origin is set to zero and the chart frame turned off so that no offset enters the
    // coordinates. Nodes and lines are then placed by hand, and no layout may run afterwards, as
    // it could overwrite these positions.
    void SetUp() override
    {
        b.Calendar();
        plan.SetViewKind(1);
        plan.showGrid = false;
        plan.SetOrigin(0.0, 0.0);
        plan.metrics.rowHeight = static_cast<std::int32_t>(h);
        b.Nodes(10);
        line = b.Work(0, 1, 5.0);
        milestone = b.Work(2, 3, 0.0, workkind::Milestone);
        shortLine = b.Work(4, 5, 1.0);
        earlier = b.Work(6, 7, 4.0);
        later = b.Work(8, 9, 4.0);
        // Most nodes stand 18 or 20 units clear of their own line's ends, beyond the node reach of
        // 8. Nodes 2 and 3 sit exactly on the milestone's ends. In row 9, nodes 8 (x 530) and 7 (x
        // 620) lie on the other work's line, so test points there must keep 8 or more away from
        // them.
        Place(0, 80, 3);
        Place(1, 210, 3);
        Place(2, 300, 5);
        Place(3, 390, 5);
        Place(4, 380, 7);
        Place(5, 420, 7);
        Place(6, 480, 9);
        Place(7, 620, 9);
        Place(8, 530, 9);
        Place(9, 670, 9);
        Line(line, 100, 190, 3);
        Line(milestone, 300, 390, 5);
        Line(shortLine, 400, 402, 7);
        Line(earlier, 500, 600, 9);
        Line(later, 550, 650, 9);
    }
    void Place(int node, double x, int row)
    {
        b.n[static_cast<std::size_t>(node)]->SetRow(row);
        b.n[static_cast<std::size_t>(node)]->SetPosition(TPosition2D(x, row * h));
    }
    // Sets all four drawn points at one height, the outer two 8 units beyond the row section, so
    // that x1 and x2 are exactly the limits the hit test sees.
    static void Line(Tedge* w, int x1, int x2, int row)
    {
        const int y = static_cast<int>(row * h);
        w->SetDrawnPoint(0, TPoint{x1 - 8, y});
        w->SetDrawnPoint(1, TPoint{x1, y});
        w->SetDrawnPoint(2, TPoint{x2, y});
        w->SetDrawnPoint(3, TPoint{x2 + 8, y});
    }
};

// The 90 units from 100 to 190 split into thirds of 30: 100 to 129 is the front, 130 to 160 the
// middle, 161 to 190 the back. A part is named only up to 3 whole units from the line, though the
// work itself is hit up to 5; in between the kind is "n" and the cursor stays as it was.
TEST_F(HandPlan, KindObjectAndCursorUnderPoints)
{
    const double y3 = 3 * h, y5 = 5 * h, y7 = 7 * h, y9 = 9 * h;
    struct Case {
        const char* what;
        TPosition2D p;
        const char* kind;
        const Tvertex* node;
        const Tedge* work;
        int cursor;
    } cases[] = {
        {"a node's centre", {80, y3}, "node", b.n[0], line, crHandPoint},
        {"7.9 from a node in x and y", {87.9, y3 + 7.9}, "node", b.n[0], line, crHandPoint},
        {"8 right of a node, on its work line", {218, y3}, "", nullptr, nullptr, crDefault},
        {"3 below the line's end", {190, y3 + 3}, "b", nullptr, line, crSizeNESW},
        {"first unit of the line", {100, y3}, "f", nullptr, line, crSizeNWSE},
        {"last unit of the front third", {129, y3}, "f", nullptr, line, crSizeNWSE},
        {"first unit of the middle", {130, y3}, "m", nullptr, line, crVSplit},
        {"last unit of the middle", {160, y3}, "m", nullptr, line, crVSplit},
        {"first unit of the back third", {161, y3}, "b", nullptr, line, crSizeNESW},
        {"the line's end", {190.9, y3}, "b", nullptr, line, crSizeNESW},
        {"one past the line's end", {191, y3}, "", nullptr, nullptr, crDefault},
        {"3.9 below the line", {145, y3 + 3.9}, "m", nullptr, line, crVSplit},
        {"4 below the line: the work, no part", {145, y3 + 4}, "n", nullptr, line, kUnchanged},
        {"5 below the line: the work, no part", {145, y3 + 5}, "n", nullptr, line, kUnchanged},
        {"5 above the line", {145, y3 - 5}, "n", nullptr, line, kUnchanged},
        {"6 below the line", {145, y3 + 6}, "", nullptr, nullptr, crDefault},
        {"between rows, under a connector", {100, y3 + 25}, "", nullptr, nullptr, crDefault},
        {"milestone from a source: front third", {310, y5}, "n", nullptr, milestone, kUnchanged},
        {"milestone's loose start is no node", {300, y5}, "n", nullptr, milestone, kUnchanged},
        {"milestone: middle", {345, y5}, "m", nullptr, milestone, crVSplit},
        {"milestone into a sink: back third", {380, y5}, "n", nullptr, milestone, kUnchanged},
        {"a line of 2 units: start", {400, y7}, "m", nullptr, shortLine, crVSplit},
        {"a line of 2 units: end", {402, y7}, "m", nullptr, shortLine, crVSplit},
        {"two lines: the earlier node's work", {575, y9}, "b", nullptr, earlier, crSizeNESW},
        {"two lines: the earlier wins in the later's front", {560, y9}, "m", nullptr, earlier, crVSplit},
        {"past the first, on the later one", {640, y9}, "b", nullptr, later, crSizeNESW},
        {"empty space", {1000, 1000}, "", nullptr, nullptr, crDefault},
        {"above the chart", {145, -40}, "", nullptr, nullptr, crDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::SetScreenCursor(kUnchanged);
        EXPECT_EQ(plan.UpdateCursor(c.p), c.kind);
        EXPECT_EQ(platform::GetScreenCursor(), c.cursor);
        EXPECT_EQ(plan.HitKindAt(c.p), c.kind);
        EXPECT_EQ(plan.NodeAtPoint(c.p), c.node);
        // A node takes precedence over a work, so the work is compared only in rows that expect no
        // node; the work named in the node rows has no effect on the result.
        if (!c.node) {
            EXPECT_EQ(plan.WorkAtPoint(c.p), c.work);
        }
    }
}

// Each change follows a hit test that has already been answered, so a search that keeps an index
// must notice the change by itself. Asking before the change is part of the test: without it the
// index might first be built afterwards and the test would prove nothing.
TEST_F(HandPlan, FollowsMovesWithoutALayout)
{
    const TPosition2D old(80, 3 * h), moved(700, 3 * h);
    EXPECT_EQ(plan.NodeAtPoint(old), b.n[0]);
    b.n[0]->SetPosition(moved);
    EXPECT_EQ(plan.NodeAtPoint(old), nullptr);
    EXPECT_EQ(plan.NodeAtPoint(moved), b.n[0]);
    Line(line, 800, 890, 3);
    EXPECT_EQ(plan.WorkAtPoint({145, 3 * h}), nullptr);
    EXPECT_EQ(plan.WorkAtPoint({845, 3 * h}), line);
    // A work taken out of its chain and destroyed is never found again.
    std::unique_ptr<Tedge> gone = b.n[6]->DetachWork(earlier);
    // Destroying the work leaves any remembered pointer to it dangling. Of the two points asked
    // next, x 520 lay on the destroyed line only, and x 575 lay on both, so the later work now
    // answers there.
    gone.reset();
    EXPECT_EQ(plan.WorkAtPoint({520, 9 * h}), nullptr);
    EXPECT_EQ(plan.WorkAtPoint({575, 9 * h}), later);
    // A node added after a hit test is found by the next one.
    auto extra = std::make_unique<Tvertex>();
    extra->SetPosition(TPosition2D(1000, 11 * h));
    // Asked while the node is still outside the plan, so that the empty answer is already known
    // when AddNode takes the node over.
    EXPECT_EQ(plan.NodeAtPoint({1000, 11 * h}), nullptr);
    Tvertex* added = plan.AddNode(std::move(extra));
    EXPECT_EQ(plan.NodeAtPoint({1000, 11 * h}), added);
}

TEST_F(HandPlan, GanttChartAnswersNothingButItsRows)
{
    plan.SetViewKind(0);
    platform::SetScreenCursor(kUnchanged);
    EXPECT_EQ(plan.UpdateCursor({80, 3 * h}), "");
    EXPECT_EQ(platform::GetScreenCursor(), crDefault);
    EXPECT_EQ(plan.PlanAtPoint({80, 3 * h}), &plan); // no rows: the plan itself
    for (int kind : {1, 2, 3}) {
        plan.SetViewKind(kind);
        EXPECT_EQ(plan.PlanAtPoint({80, 3 * h}), &plan) << kind;
    }
}

// Finding a work and naming a kind are separate in the Gantt view: WorkAtPoint and PlanAtPoint
// answer from the rows, while UpdateCursor still gives an empty kind and the default cursor.
TEST(HitTests, GanttRowsAnswerForWorksAndPlans)
{
    testsupport::EnsureQtApp();
    gantttest::GanttPlan g;
    Tpertgra& plan = *g.plan;
    plan.RebuildGanttRows();
    const Tgantt& gantt = *plan.GetGantt();
    // Row r has its middle at top + (r + 0.5) * h, which is why the cases use 0.5, 2.5 and 3.5. A
    // point 100 above the top meets no row: it has no work, and the plan itself is the owner.
    const double x = gantt.originX + 5, top = gantt.GetChartTop(), h = gantt.rowHeight;
    // Row 3 belongs to the child plan of C; row 2 is C's own.
    const struct {
        double y;
        const Tedge* work;
        const Tpertgra* owner;
    } cases[] = {
        {top + 3.5 * h, g.c1, g.c->GetSubNetwork()},
        {top + 2.5 * h, g.c, &plan},
        {top + 0.5 * h, g.a, &plan},
        {top - 100, nullptr, &plan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(plan.WorkAtPoint({x, c.y}), c.work);
        EXPECT_EQ(plan.PlanAtPoint({x, c.y}), c.owner);
        platform::SetScreenCursor(kUnchanged);
        EXPECT_EQ(plan.UpdateCursor({x, c.y}), "");
        EXPECT_EQ(platform::GetScreenCursor(), crDefault);
    }
}

TEST_F(HandPlan, AnnotationHandlesAreTheirCommandsBusiness)
{
    // An annotation in empty space: the hit kinds do not know annotations, so the
    // select command sees empty space; the plan's annotation search finds it.
    plan.annotations.push_back(std::make_unique<TBiaoZhu>(plan, 40.0, 11.2, 0.0, TPosition2D(0, 0)));
    TBiaoZhu& note = *plan.annotations.back();
    note.width = 120;
    note.height = 60;
    const TPosition2D topLeft = note.GetTopLeft(plan);
    // One unit inside the bottom right corner of the 120 by 60 box, within the tolerance of 4
    // passed to HitSizeHandle. The loop's second point, 60 and 30 from the top left, is the middle
    // of the box.
    const TPosition2D handle(topLeft.x + note.width - 1, topLeft.y + note.height - 1);
    ASSERT_TRUE(note.HitSizeHandle(plan, handle, 4.0));
    for (const TPosition2D& p : {handle, TPosition2D(topLeft.x + 60, topLeft.y + 30)}) {
        platform::SetScreenCursor(kUnchanged);
        EXPECT_EQ(plan.UpdateCursor(p), "");
        EXPECT_EQ(platform::GetScreenCursor(), crDefault);
        EXPECT_EQ(plan.FindAnnotationAt(p), &note);
    }
}

// The notes column, 80 wide at (50, 100), in the time-scaled view with its
// chart frame: cells of 100, 60 and 40 units.
struct NotesPlan : ::testing::Test {
    Tpertgra plan;
    PlanBuilder b{plan};

    // The column covers x 50 to 130 from y 100 downwards. The cells' heights add up from there,
    // putting the dividers at 200, 260 and 300, the last one at the foot of the last cell.
    void SetUp() override
    {
        b.Calendar();
        plan.SetViewKind(1);
        plan.showGrid = true;
        plan.SetOrigin(50.0, 100.0);
        plan.SetGroupColumnWidth(80.0);
        b.Nodes(2);
        b.Work(0, 1, 5.0)->SetRow(8);
        for (double height : {100.0, 60.0, 40.0}) {
            Tfenzu cell;
            cell.height = height;
            plan.AddGroupCell(cell);
        }
    }
};

// A divider reaches less than 3 units to either side, so 202.9 is still the line and 203 is the
// next cell. The column's left and top edges do not belong to it, and below y 300 the column has
// neither cell nor divider and answers an empty kind.
TEST_F(NotesPlan, CellsAndDividerLinesHideWhatLiesUnder)
{
    // A node laid into the column is hidden by it.
    b.n[0]->SetPosition(TPosition2D(90, 150));
    struct Case {
        const char* what;
        TPosition2D p;
        const char* kind;
        int cursor;
    } cases[] = {
        {"inside the first cell, over a node", {90, 150}, "fenzu", crIBeam},
        {"2.9 above the first divider", {90, 197.1}, "fenzuline", crVSplit},
        {"on the first divider", {90, 200}, "fenzuline", crVSplit},
        {"2.9 below the first divider", {90, 202.9}, "fenzuline", crVSplit},
        {"3 below the first divider", {90, 203}, "fenzu", crIBeam},
        {"the last divider", {60, 300.5}, "fenzuline", crVSplit},
        {"in the column below the cells", {90, 330}, "", crDefault},
        {"on the column's left edge", {50, 150}, "", crDefault},
        {"on the column's top edge", {90, 100}, "", crDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::SetScreenCursor(kUnchanged);
        EXPECT_EQ(plan.UpdateCursor(c.p), c.kind);
        EXPECT_EQ(platform::GetScreenCursor(), c.cursor);
    }
    // Without the column the node is there.
    plan.showGrid = false;
    // The node was in reach all along; only the precedence of the column had kept it from being
    // reported.
    EXPECT_EQ(plan.HitKindAt({90, 150}), "node");
}

TEST_F(NotesPlan, ForwardersAskForTheViewAndTheFrame)
{
    const TPosition2D inCell(90, 150), onLine(90, 200);
    EXPECT_TRUE(plan.HitGroupColumn(inCell));
    EXPECT_EQ(plan.GroupCellAt(inCell), 0);
    EXPECT_EQ(plan.GroupLineAt(onLine), 0);
    plan.showGrid = false;
    EXPECT_FALSE(plan.HitGroupColumn(inCell));
    EXPECT_EQ(plan.GroupCellAt(inCell), -1);
    // GroupLineAt answers by position alone, even with the column not shown. A caller has to ask
    // HitGroupColumn first, as PlainScan::Kind does, or it would report dividers nobody sees.
    EXPECT_EQ(plan.GroupLineAt(onLine), 0); // no view condition
    plan.showGrid = true;
    plan.SetViewKind(0);
    EXPECT_FALSE(plan.HitGroupColumn(inCell));
    EXPECT_EQ(plan.GroupCellAt(inCell), -1);
    EXPECT_EQ(plan.HitKindAt(inCell), "");
}

TEST(HitTests, TimeParameterLabelUnderAPoint)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    plan.SetViewKind(1);
    plan.showGrid = false;
    b.Nodes(3);
    Tedge* first = b.Named(b.Work(0, 1, 10.0), "A");
    Tedge* second = b.Named(b.Work(1, 2, 6.0), "B");
    plan.RenumberAndRecalculate();
    plan.Refresh(TPertDrawMode());
    plan.showWorkTimeData = 1;
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    // The offset has to be set before the labels are drawn, because the centres used as test
    // points are read after drawing.
    second->SetLabelOffset(0, 80); // away from its line
    for (Tedge* w : {first, second}) w->DrawNameAndTimeData(mode, plan);
    TPertDrawMode dm(mode);
    const TPoint a = first->GetTimeData().GetCenter(dm), c = second->GetTimeData().GetCenter(dm);
    struct Case {
        const char* what;
        TPosition2D p;
        bool shown;
        int viewKind;
        const Tedge* work;
    } cases[] = {
        {"the first label", {double(a.x), double(a.y)}, true, 1, first},
        {"the moved label", {double(c.x), double(c.y)}, true, 1, second},
        {"labels hidden", {double(a.x), double(a.y)}, false, 1, nullptr},
        {"the logical view", {double(a.x), double(a.y)}, true, 2, first},
        {"the Gantt chart", {double(a.x), double(a.y)}, true, 0, nullptr},
        {"empty space", {-300, -300}, true, 1, nullptr},
    };
    // The view and the flag are switched without drawing or laying out again, so the centres taken
    // above stay valid in each case.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        plan.showWorkTimeData = k.shown;
        plan.SetViewKind(k.viewKind);
        EXPECT_EQ(plan.WorkTimeDataAt(k.p, mode), k.work);
    }
    // Without a canvas the screen measures stand in.
    plan.SetViewKind(1);
    plan.showWorkTimeData = 1;
    EXPECT_EQ(plan.WorkTimeDataAt({double(c.x), double(c.y)}, TPertDrawMode()), second);
}

// Generated plans with random rows, laid out in a view, with a notes column:
// the plan's hit tests and the plain walk agree on a table of random points,
// before and after nodes and lines move and works go.
struct GeneratedCase {
    int works;
    unsigned seed;
    int viewKind;
};

class IndexedHits : public ::testing::TestWithParam<GeneratedCase> {};

// Spreads the points over three kinds in turn: near a node, near a work line, and anywhere in the
// plan's extent plus 50 units. Purely random points would mostly meet empty space. The plan must
// have at least one node and one work, since the remainder by an empty list's size is undefined.
std::vector<TPosition2D> RandomPoints(const Tpertgra& plan, std::mt19937& rng, int count)
{
    std::vector<TPosition2D> nodes;
    std::vector<const Tedge*> works;
    double right = 0, bottom = 0;
    for (const auto& v : plan.nodes) {
        nodes.push_back(v->GetPosition());
        right = std::max(right, v->GetPosition().x);
        bottom = std::max(bottom, v->GetPosition().y);
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) works.push_back(w);
    }
    std::uniform_real_distribution<double> near(-10.0, 10.0), unit(0.0, 1.0);
    std::vector<TPosition2D> points;
    for (int i = 0; i < count; ++i) {
        switch (i % 3) {
        case 0: {
            const TPosition2D at = nodes[rng() % nodes.size()];
            // Up to 10 units off on each axis against a reach of 8, so points fall on both sides
            // of the limit. The braces fix the order of the two draws, x before y, so a seed gives
            // the same points each time.
            points.push_back({at.x + near(rng), at.y + near(rng)});
            break;
        }
        case 1: {
            const TPoint* d = works[rng() % works.size()]->GetDrawnPoints();
            // Runs from 3 units before the line's start to 3 past its end; with the height varied
            // by up to 8 against a reach of 6, both limits of the work test get crossed.
            const double x = d[1].x - 3 + unit(rng) * (d[2].x - d[1].x + 6);
            points.push_back({x, d[1].y + near(rng) * 0.8});
            break;
        }
        default: points.push_back({unit(rng) * (right + 50), unit(rng) * (bottom + 50)});
        }
    }
    return points;
}

// An ASSERT that fails here leaves only this function, so the calling test goes on to its next
// step. The two counts guard against a comparison that passes because nearly all points hit
// nothing: of 6000 points, more than 600 must meet a node and more than 600 a work.
void ExpectSameAsPlainWalk(const Tpertgra& plan, const std::vector<TPosition2D>& points)
{
    const PlainScan plain{plan};
    int nodes = 0, works = 0;
    for (const TPosition2D& p : points) {
        const Tvertex* node = plain.Node(p);
        const Tedge* work = plain.Work(p);
        nodes += node != nullptr;
        works += work != nullptr;
        ASSERT_EQ(plan.NodeAtPoint(p), node) << p.x << ", " << p.y;
        ASSERT_EQ(plan.WorkAtPoint(p), work) << p.x << ", " << p.y;
        ASSERT_EQ(plan.HitKindAt(p), plain.Kind(p)) << p.x << ", " << p.y;
    }
    // The table must reach both kinds of object often enough to mean something.
    EXPECT_GT(nodes, static_cast<int>(points.size()) / 10);
    EXPECT_GT(works, static_cast<int>(points.size()) / 10);
}

// Compares once after a layout and once after changes made behind its back. The second set of
// points is drawn from the changed plan, so it gathers around the new positions.
TEST_P(IndexedHits, AgreeWithThePlainWalk)
{
    testsupport::EnsureQtApp();
    const GeneratedCase g = GetParam();
    auto plan = GenerateLayeredPlan(g.works, g.seed);
    std::mt19937 rng(g.seed);
    std::vector<Tedge*> all;
    plan->GetWorks(all);
    // Scatters the works over rows 0 to 29; the node rows are brought up to date from them before
    // the refresh places anything.
    for (Tedge* w : all) w->SetRow(static_cast<std::int32_t>(rng() % 30));
    plan->UpdateNodeRows();
    plan->SetViewKind(g.viewKind);
    plan->SetGroupColumnWidth(60.0);
    for (double height : {120.0, 75.0, 200.0}) {
        Tfenzu cell;
        cell.height = height;
        plan->AddGroupCell(cell);
    }
    plan->Refresh(TPertDrawMode());
    plan->groups.LayoutCells();
    ExpectSameAsPlainWalk(*plan, RandomPoints(*plan, rng, 6000));

    // Nodes and lines move, works go: no layout runs in between.
    std::vector<Tvertex*> nodes = plan->GetNodes();
    // A shift of 13 in x is more than the node reach of 8, so a moved node no longer answers at
    // its old centre. Every second moved node also goes down by 50.
    for (std::size_t i = 0; i < nodes.size(); i += 3)
        nodes[i]->SetPosition(nodes[i]->GetPosition() + TPosition2D(13.0, i % 2 ? 50.0 : 0.0));
    // Has to come before works are destroyed in the next loop: afterwards some pointers in this
    // list are dangling, and the list is not used again. RandomPoints collects its works anew from
    // the plan.
    for (std::size_t i = 0; i < all.size(); i += 5) {
        const TPoint* d = all[i]->GetDrawnPoints();
        all[i]->SetDrawnPoint(1, TPoint{d[1].x - 20, d[1].y});
        all[i]->SetDrawnPoint(2, TPoint{d[2].x + 9, d[2].y});
    }
    // Takes the first work from every seventh node. The owner is declared inside the if statement,
    // so the work is destroyed at once, before the next comparison.
    for (std::size_t i = 0; i < nodes.size(); i += 7)
        if (Tedge* w = nodes[i]->GetFirstWork()) std::unique_ptr<Tedge> gone = nodes[i]->DetachWork(w);
    ExpectSameAsPlainWalk(*plan, RandomPoints(*plan, rng, 6000));
}

// Labels laid out by drawing, some moved off their lines: the search with its
// remembered measures answers as every label measured anew does.
TEST(HitTests, TimeParameterLabelsAsThePlainWalk)
{
    testsupport::EnsureQtApp();
    auto plan = GenerateLayeredPlan(400, 5);
    plan->SetViewKind(1);
    plan->Refresh(TPertDrawMode());
    plan->showWorkTimeData = 1;
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    std::mt19937 rng(9);
    // Moves every fourth label by -30 to 29 units on each axis before drawing, so that labels also
    // lie away from their lines and may cover one another.
    for (std::size_t i = 0; i < works.size(); i += 4)
        works[i]->SetLabelOffset(static_cast<std::int32_t>(rng() % 60) - 30,
                                 static_cast<std::int32_t>(rng() % 60) - 30);
    for (Tedge* w : works) w->DrawNameAndTimeData(mode, *plan);
    std::uniform_real_distribution<double> near(-25.0, 25.0);
    int found = 0;
    for (int i = 0; i < 3000; ++i) {
        TPertDrawMode dm(mode);
        const TPoint c = works[rng() % works.size()]->GetTimeData().GetCenter(dm);
        // Up to 25 units sideways and 12.5 up or down from a label's centre, so that some points
        // land on the label and others beside it.
        const TPosition2D p(c.x + near(rng), c.y + near(rng) * 0.5);
        const Tedge* plain = nullptr;
        for (const Tedge* w : works) // node-list and chain order, as GetWorks gives them
            if (!plain && w->TimeDataLabelHitTest(p.x, p.y, *plan, mode) == 1) plain = w;
        found += plain != nullptr;
        ASSERT_EQ(plan->WorkTimeDataAt(p, mode), plain) << p.x << ", " << p.y;
    }
    // More than a third of the 3000 points must hit a label, or the agreement would rest mainly on
    // empty answers.
    EXPECT_GT(found, 1000);
}

// The values are the number of works, the seed and the view kind: two plans in the time-scaled
// view (1) and one in the logical view (2).
INSTANTIATE_TEST_SUITE_P(Generated, IndexedHits,
                         ::testing::Values(GeneratedCase{300, 1, 1}, GeneratedCase{2000, 2, 1},
                                           GeneratedCase{2000, 3, 2}));

} // namespace
