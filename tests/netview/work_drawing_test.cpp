// Drawing of single works on the recording canvas: pens by kind and output,
// the row line and its solid extent, float lines, connectors with their bridges,
// the double line of critical works, arrow heads, rest-day gaps and milestone
// boxes, at equal and unequal x and y scales. Expected coordinates are worked
// out in the tests from the placed points by the drawing rules.
#include "core/draw_mode.h"
#include "core/line_shapes.h"
#include "core/record_io.h"
#include "model/work_kinds.h"
#include "model/workdata.h"
#include "platform/recording_canvas.h"
#include "platform/saturate.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Texts for a work's own lineStyle, written as escapes so that the encoding of the source file
// cannot change the bytes. In the pen cases below kDotted gives psDot, while kSolid and an unknown
// text give psSolid.
constexpr char kDotted[] = "\xd0\xe9\xcf\xdf"; // 虚线
constexpr char kSolid[] = "\xca\xb5\xcf\xdf";  // 实线
constexpr TColor kBlue = 0xFF0000;

// Expected coordinates must be truncated at the same steps as the drawing does it, so nested calls
// such as T(T(a) + b) are not to be merged into one.
int T(double v) { return TruncateToInt(v); }

// Nodes and works placed by hand: node i at (x, row × 50) in plan units, each
// work's polyline and row line as the time-scaled placement leaves them at the
// layout scale (device points are plan units times that scale).
struct Scene {
    Tpertgra plan;
    // Built on plan, so it has to be declared after it: members are initialised in the order of
    // declaration.
    PlanBuilder b{plan};
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    // The scale Place uses for both axes of the polyline; it follows ScaleX.
    double layoutScale = 1.0;

    explicit Scene(int nodes)
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        plan.showGrid = false;
        plan.SetOrigin(0.0, 0.0);
        b.Nodes(nodes);
        mode.Canvas = &canvas;
        plan.UseScreenColors();
    }
    // Call this before Work or Place, which read layoutScale. The polyline takes the x scale for
    // its y values too, so with scales (1, 2) a bend on row 1 lies at device y 50 while the row
    // line is drawn at 100. That is why the tests below use T(50 * sc.xs) in some places and T(50
    // * sc.ys) in others.
    void Scales(double xs, double ys)
    {
        mode.ScaleX = xs;
        mode.ScaleY = ys;
        layoutScale = xs;
    }
    // Place both nodes of a work before creating it, since Work reads their positions and rows at
    // once. The time is what a work's start and finish are measured against when delay and float
    // are decided.
    void Node(int i, double x, int row, double time)
    {
        b.n[i]->SetRow(row);
        b.n[i]->SetPosition(TPosition2D(x, row * plan.GetRowHeight()));
        b.n[i]->SetTimeValue(time);
    }
    // The row must be set before Place, which reads it back to find the bends. lineStartX and
    // lineEndX are plan units and independent of start and duration, so a test has to keep the two
    // in step itself.
    Tedge* Work(int from, int to, int row, double start, double duration, double lineStartX, double lineEndX,
                const char* type = nullptr)
    {
        Tedge* w = b.Work(from, to, duration, type);
        w->SetStart(start);
        w->SetRow(row);
        Place(w, lineStartX, lineEndX);
        return w;
    }
    // Lays the four points: start node, bend below or above it on the work's row, bend at the end
    // node's x, end node. On a node's own row the bend falls onto the node. A start node at x 100
    // on row 0 and a work on row 3 give, at layout scale 1.5, the points (150, 0) and (150, 225).
    void Place(Tedge* w, double lineStartX, double lineEndX)
    {
        const double s = layoutScale;
        const int row = static_cast<int>(w->GetRow());
        const double y = row * plan.GetRowHeight();
        auto dev = [s](const TPosition2D& p) { return TPoint{T(p.x * s), T(p.y * s)}; };
        const TPoint p0 = dev(w->GetStartNode()->GetPosition());
        const TPoint p3 = dev(w->GetEndNode()->GetPosition());
        const TPoint p1 = row == w->GetStartNode()->GetRow() ? p0 : TPoint{p0.x, T(y * s)};
        const TPoint p2 = row == w->GetEndNode()->GetRow() ? p3 : TPoint{p3.x, T(y * s)};
        w->SetDrawnPoint(0, p0);
        w->SetDrawnPoint(1, p1);
        w->SetDrawnPoint(2, p2);
        w->SetDrawnPoint(3, p3);
        w->SetLineStartX(lineStartX, s);
        w->SetLineEndX(lineEndX, s);
        w->SetLineStartY(y, s);
        w->SetLineEndY(y, s);
    }
    TPertWorkStyle Style(const Tedge* w) const
    {
        TPertWorkStyle style;
        w->GetWorkStyle(style);
        return style;
    }
    // Filters by the pen colour recorded with each call, which tells lines of different purpose
    // apart after one drawing.
    std::vector<const TCanvasCall*> LinesIn(TColor color) const
    {
        std::vector<const TCanvasCall*> out;
        for (const TCanvasCall* c : canvas.Find("LineTo"))
            if (c->Pen.Color == color) out.push_back(c);
        return out;
    }
};

// ---- pens ----

TEST(WorkPen, ColourAndWidthByKindAndOutput)
{
    struct Case {
        const char* type;
        bool critical;
        int output;
        TColor color;
        int width; // at a y scale of 2
    };
    // Ordinary lines are 1 wide and critical ones 3, hence 2 and 6 at the y scale of 2. The
    // critical mark changes neither colour nor width for the auxiliary work and the milestone
    // listed here, and drag feedback turns auxiliary and suspended works blue.
    const Case cases[] = {
        {nullptr, false, kOutputScreen, 0xFFFFFF, 2},
        {nullptr, false, kOutputPrintPreview, 0x000000, 2},
        {nullptr, true, kOutputScreen, 0x0000FF, 6},
        {nullptr, true, kOutputPicture, 0x0000FF, 6},
        {workkind::Auxiliary, false, kOutputScreen, 0x808000, 2},
        {workkind::Auxiliary, true, kOutputPrinter, 0x000000, 2},
        {workkind::Auxiliary, false, kOutputDragFeedback, kBlue, 2},
        {workkind::Suspended, false, kOutputScreen, 0x00FFFF, 2},
        {workkind::Suspended, false, kOutputScreenPrintColors, 0x000000, 2},
        {workkind::Suspended, false, kOutputDragFeedback, kBlue, 2},
        {workkind::Milestone, true, kOutputScreen, 0x008080, 2},
        {workkind::Milestone, false, kOutputPrintPreview, 0x000000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type ? c.type : "ordinary") + " output " + std::to_string(c.output));
        Scene s(2);
        s.Scales(1.0, 2.0);
        Tedge* w = s.Work(0, 1, 0, 0, 5, 0, 100, c.type);
        w->GetWorkdata()->critical = c.critical;
        s.mode.OutputKind = c.output;
        // The scene starts with the screen colours, so print kinds need the plan's colours
        // switched as well as the mode's output kind.
        if (TPertDrawMode::IsPrintKind(c.output)) s.plan.UsePrintColors();
        // A pen left dotted and in xor mode shows that SetWorkPen sets style and mode itself and
        // does not inherit them from earlier drawing.
        s.canvas.Pen.Style = psDot;
        s.canvas.Pen.Mode = pmXor;
        w->SetWorkPen(s.mode, s.plan, s.Style(w));
        EXPECT_EQ(s.canvas.Pen.Color, c.color);
        EXPECT_EQ(s.canvas.Pen.Width, c.width);
        EXPECT_EQ(s.canvas.Pen.Style, psSolid);
        EXPECT_EQ(s.canvas.Pen.Mode, pmCopy);
    }
}

TEST(WorkPen, OwnLineSettingsComeLast)
{
    struct Case {
        bool width, color, style;
        std::string styleText;
        int expectWidth;
        TColor expectColor;
        TPenStyle expectStyle;
    };
    // x scale 3, y scale 2: the plan's width goes by y, the work's own by x.
    const Case cases[] = {
        {false, false, false, kDotted, 2, 0xFFFFFF, psSolid}, {true, false, false, "", 12, 0xFFFFFF, psSolid},
        {false, true, false, "", 2, 0x123456, psSolid},       {false, false, true, kDotted, 2, 0xFFFFFF, psDot},
        {false, false, true, kSolid, 2, 0xFFFFFF, psSolid},   {false, false, true, "other", 2, 0xFFFFFF, psSolid},
        {true, true, true, kDotted, 12, 0x123456, psDot},
    };
    for (const Case& c : cases) {
        Scene s(2);
        s.Scales(3.0, 2.0);
        Tedge* w = s.Work(0, 1, 0, 0, 5, 0, 100);
        Tworkdata* d = w->GetWorkdata();
        // The values below are filled in for every case and the three flags alone decide. The
        // first case carries the dotted text without its flag and stays solid. With its flag the
        // width 4 becomes 4 * 3 = 12; without it the plan's width 1 becomes 1 * 2 = 2.
        d->customLineWidth = c.width;
        d->customLineColor = c.color;
        d->customLineStyle = c.style;
        d->lineWidth = 4;
        d->lineColor = 0x123456;
        d->lineStyle = c.styleText;
        w->SetWorkPen(s.mode, s.plan, s.Style(w));
        EXPECT_EQ(s.canvas.Pen.Width, c.expectWidth);
        EXPECT_EQ(s.canvas.Pen.Color, c.expectColor);
        EXPECT_EQ(s.canvas.Pen.Style, c.expectStyle);
    }
}

TEST(WorkPen, GanttLinkPens)
{
    Scene s(2);
    s.Scales(1.0, 2.5);
    Tedge* w = s.Work(0, 1, 0, 0, 5, 0, 100);
    struct Case {
        int output;
        bool critical;
        TColor color;
    };
    // Every case expects width 2, which is T(1 * 2.5): critical links differ from plain ones by
    // colour, not by width. Drag feedback gives black here, unlike the blue of the work pen.
    const Case cases[] = {{kOutputScreen, false, 0xFFFFFF},
                          {kOutputScreen, true, 0x0000FF},
                          {kOutputPrintPreview, false, 0x000000},
                          {kOutputDragFeedback, false, 0x000000}};
    for (const Case& c : cases) {
        s.mode.OutputKind = c.output;
        s.canvas.Pen.Style = psDot;
        // The work itself is not marked critical; the colour follows from which of the two methods
        // is called.
        if (c.critical) w->SetCriticalLinkPen(s.plan, s.mode);
        else w->SetLinkPen(s.plan, s.mode);
        EXPECT_EQ(s.canvas.Pen.Color, c.color) << c.output;
        EXPECT_EQ(s.canvas.Pen.Width, 2);
        EXPECT_EQ(s.canvas.Pen.Style, psSolid);
        EXPECT_EQ(s.canvas.Pen.Mode, pmCopy);
    }
}

// ---- row line ----

struct ScaleCase {
    double xs, ys;
};
// Unequal scales reveal which axis a measure follows. The last pair also gives fractions to
// truncate: row 1 at 50 * 0.75 = 37.5 is drawn at 37.
const ScaleCase kScales[] = {{1.0, 1.0}, {2.0, 1.0}, {1.0, 2.0}, {1.5, 0.75}};

TEST(WorkLine, SolidExtentFromTheNodeGapsAndTheRowLine)
{
    struct Case {
        double start;
        double lineStart, lineEnd;
        double x1, x2;
    };
    // Nodes at x 100 and 300 (times 0 and 10), connector offset 3.
    const Case cases[] = {
        {0.0, 100, 300, 103, 297}, // starts at its node: from the node's gap
        {2.0, 140, 300, 140, 297}, // starts later: from its own start
        {2.0, 101, 300, 103, 297}, // its start inside the gap: the gap wins
        {0.0, 140, 250, 103, 250}, // at its node's time the row line's start is ignored
        {2.0, 140, 120, 140, 140}, // an end before the start collapses onto it
    };
    for (const ScaleCase& sc : kScales) {
        for (const Case& c : cases) {
            Scene s(2);
            s.Scales(sc.xs, sc.ys);
            s.Node(0, 100, 1, 0);
            s.Node(1, 300, 1, 10);
            // The duration fills the time up to 10, the end node's time, so the row line's end is
            // varied through lineEnd alone.
            Tedge* w = s.Work(0, 1, 1, c.start, 10 - c.start, c.lineStart, c.lineEnd);
            double x1 = 0, x2 = 0;
            // The extent is in plan units and so the same at every scale; scaling comes with the
            // drawing. For 103 to 297 at x scale 1.5 the line runs from T(154.5) = 154 to T(445.5)
            // = 445.
            w->GetSolidExtent(x1, x2, s.plan);
            EXPECT_DOUBLE_EQ(x1, c.x1);
            EXPECT_DOUBLE_EQ(x2, c.x2);
            w->DrawHorizontalLine(s.mode, s.plan, s.Style(w));
            const auto lines = s.canvas.Find("LineTo");
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0]->Args,
                      (std::vector<int>{T(c.x1 * sc.xs), T(50 * sc.ys), T(c.x2 * sc.xs), T(50 * sc.ys)}))
                << sc.xs << " " << sc.ys;
        }
    }
}

TEST(WorkLine, DottedForDummiesSuspendedWorksAndOwnDottedStyle)
{
    struct Case {
        const char* type;
        bool ownDotted;
        bool drawn;
    };
    const Case cases[] = {{workkind::Dummy, false, true},
                          {workkind::Suspended, false, true},
                          {nullptr, true, true},
                          {nullptr, false, true}};
    for (const ScaleCase& sc : kScales) {
        for (const Case& c : cases) {
            Scene s(2);
            s.Scales(sc.xs, sc.ys);
            s.Node(0, 100, 1, 0);
            s.Node(1, 300, 1, 10);
            // The type is compared as a pointer, which works because the table holds the workkind
            // constant itself. A dummy gets no duration.
            Tedge* w = s.Work(0, 1, 1, 0, c.type == workkind::Dummy ? 0 : 10, 100, 300, c.type);
            if (c.ownDotted) {
                w->GetWorkdata()->customLineStyle = true;
                w->GetWorkdata()->lineStyle = kDotted;
            }
            w->DrawHorizontalLine(s.mode, s.plan, s.Style(w));
            const auto lines = s.canvas.Find("LineTo");
            const bool dotted = c.type || c.ownDotted;
            // The plain work is the counter-check: one unbroken line instead of dashes.
            if (!dotted) {
                ASSERT_EQ(lines.size(), 1u);
                continue;
            }
            // Dashes along one row within the gaps of the two nodes (a dummy:
            // from its bends, the others: from their solid extent).
            ASSERT_GT(lines.size(), 5u);
            // A dummy starts from its truncated drawn point, the others from the solid extent
            // scaled as a whole. Its y likewise comes from the polyline at the x scale: with
            // scales (1, 2) the dummy is expected at 50, the others at 100.
            const double from = c.type == workkind::Dummy ? T(100 * sc.xs) + 3 * sc.xs : 103 * sc.xs;
            const double to = c.type == workkind::Dummy ? T(300 * sc.xs) - 3 * sc.xs : 297 * sc.xs;
            const int y = c.type == workkind::Dummy ? T(50 * sc.xs) : T(50 * sc.ys);
            // A pen p wide is drawn as p rows of one unit centred on the line.
            const int p = std::max(1, T(sc.ys));
            EXPECT_EQ(lines.front()->Args[0], T(from));
            for (const TCanvasCall* l : lines) {
                EXPECT_GE(l->Args[1], y - p / 2);
                EXPECT_LT(l->Args[1], y - p / 2 + p);
                EXPECT_LE(l->Args[0], to);
            }
        }
    }
}

// With both nodes at x 100 the row line has no length, so neither the solid nor the wavy line may
// leave a mark.
TEST(WorkLine, AVerticalWorkHasNoRowLine)
{
    Scene s(2);
    s.Node(0, 100, 0, 0);
    s.Node(1, 100, 2, 0);
    Tedge* w = s.Work(0, 1, 0, 0, 0, 100, 100);
    w->DrawHorizontalLine(s.mode, s.plan, s.Style(w));
    w->DrawFloatLines(s.mode, s.plan);
    EXPECT_TRUE(s.canvas.Find("LineTo").empty());
}

// ---- float lines ----

TEST(FloatLines, DelayAtTheStartAndFreeFloatAtTheEnd)
{
    // Delay and free float are independent, so a case can expect none, one or both of the wavy
    // lines.
    struct Case {
        double start, duration, endTime;
        double lineStart, lineEnd;
        bool delay, freeFloat;
        double floatFrom; // plan units
    };
    // Nodes at x 100 (time 0) and 400 (time 30), 10 units a day.
    const Case cases[] = {
        {0, 30, 30, 100, 400, false, false, 0},
        {5, 25, 30, 150, 400, true, false, 0},
        {0, 20, 30, 100, 300, false, true, 297},
        {5, 15, 30, 150, 300, true, true, 297},
        // A row line shorter than the two gaps: the float starts g after its start.
        {5, 0.2, 30, 150, 152, true, true, 153},
    };
    for (const ScaleCase& sc : kScales) {
        for (const Case& c : cases) {
            Scene s(2);
            s.Scales(sc.xs, sc.ys);
            s.Node(0, 100, 1, 0);
            s.Node(1, 400, 1, c.endTime);
            Tedge* w = s.Work(0, 1, 1, c.start, c.duration, c.lineStart, c.lineEnd);
            w->DrawFloatLines(s.mode, s.plan);
            // The same wavy lines drawn straight from the expected ends.
            TRecordingCanvas expected;
            expected.Pen.Width = T(1 * sc.xs);
            // The ends at the nodes take their y from the polyline, at the x scale, and the ends
            // at the row line take theirs at the y scale. With scales (2, 1) the delay line
            // therefore goes from y 100 to y 50.
            const int y = T(50 * sc.xs);
            // The delay line must come first, as the recorded calls are compared by index. For a
            // row line starting at 150 and scale 1 it runs from 103 to 153.
            if (c.delay)
                DrawWavyLine(expected, T(T(100 * sc.xs) + 3 * sc.xs), y, T((c.lineStart + 3) * sc.xs), T(50 * sc.ys));
            if (c.freeFloat)
                DrawWavyLine(expected, T(c.floatFrom * sc.xs), T(50 * sc.ys), T(T(400 * sc.xs) - 3 * sc.xs), y);
            const auto got = s.canvas.Find("LineTo");
            const auto want = expected.Find("LineTo");
            ASSERT_EQ(got.size(), want.size()) << c.start << " " << c.duration;
            // Without this check two empty recordings would agree and the case would pass with
            // nothing drawn.
            EXPECT_EQ(c.delay || c.freeFloat, !got.empty());
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i]->Args, want[i]->Args) << i;
                EXPECT_EQ(got[i]->Pen.Color, s.plan.GetDrawMetrics().floatLineColor);
            }
        }
    }
}

TEST(FloatLines, NoneForDummies)
{
    Scene s(2);
    s.Node(0, 100, 1, 0);
    s.Node(1, 400, 1, 30);
    // Start 5 after a node at time 0 and a finish well before 30 would give an ordinary work both
    // wavy lines; the type alone suppresses them.
    Tedge* w = s.Work(0, 1, 1, 5, 0, 150, 150, workkind::Dummy);
    w->DrawFloatLines(s.mode, s.plan);
    EXPECT_TRUE(s.canvas.Find("LineTo").empty());
}

// ---- connectors ----

// Start node (x 100, row 0) down to the work's row 3, along it to x 400; a
// crossing work runs along row 1 over x 100 and another along row 2 ends short of it.
struct ConnectorScene : Scene {
    // The work whose connector is examined; the other two are there to occupy rows 1 and 2.
    Tedge* work = nullptr;
    ConnectorScene(double xs, double ys, const char* type) : Scene(6)
    {
        // The scales come first because each Work call below lays out its points with them.
        Scales(xs, ys);
        Node(0, 100, 0, 0);
        Node(1, 400, 3, 30);
        Node(2, 50, 1, 0);
        Node(3, 200, 1, 15);
        Node(4, 20, 2, 0);
        Node(5, 90, 2, 8);
        work = Work(0, 1, 3, 0, type == workkind::Dummy ? 0 : 30, 100, 400, type);
        Work(2, 3, 1, 0, 15, 50, 200);
        Work(4, 5, 2, 0, 8, 20, 90);
    }
};

TEST(Connectors, BridgeOverACrossedRowOnly)
{
    for (const ScaleCase& sc : kScales) {
        ConnectorScene s(sc.xs, sc.ys, nullptr);
        s.work->DrawStartConnector(s.mode, s.plan, s.Style(s.work));
        // The connector stands one gap beside the node's centre, at 103 for scale 1. The gap is
        // added to the already truncated node point.
        const int x = T(T(100 * sc.xs) + 3 * sc.xs);
        // Half the height of the stretch a bridge takes around a row follows the y scale, its
        // sideways bulge the x scale. At scale 1 the bridge over row 1 goes (103, 44), (109, 47),
        // (109, 53), (103, 56).
        const int tb = T(6 * sc.ys);
        const int bulge = T(6 * sc.xs);
        const int y1a = T(50 * sc.ys - tb), y1b = T(50 * sc.ys + tb);
        const int y2a = T(100 * sc.ys - tb), y2b = T(100 * sc.ys + tb);
        // Row 1 is crossed at the node's x; row 2 is free there.
        const auto bridges = s.canvas.Find("Polyline");
        ASSERT_EQ(bridges.size(), 1u) << sc.xs << " " << sc.ys;
        EXPECT_EQ(bridges[0]->Args,
                  (std::vector<int>{x, y1a, x + bulge, y1a + tb / 2, x + bulge, y1b - tb / 2, x, y1b}));
        const auto lines = s.canvas.Find("LineTo");
        // The connector is drawn in pieces, and a free row gets a straight piece where a bridge
        // would be. At scale 1 these are 0 to 44, 56 to 94, 94 to 106 and 106 to 150, with the
        // bridge filling 44 to 56. The last y is the bend and so takes the x scale.
        const std::vector<std::vector<int>> expected = {
            {x, 0, x, y1a}, {x, y1b, x, y2a}, {x, y2a, x, y2b}, {x, y2b, x, T(150 * sc.xs)}};
        ASSERT_EQ(lines.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i]->Args, expected[i]) << i;
    }
}

TEST(Connectors, BridgeWhereANodeStands)
{
    ConnectorScene s(1.0, 1.0, nullptr);
    // Only the node moves; the row line of its work was placed earlier and still ends at 90. The
    // second bridge is thus due to the node and not to a crossing line.
    s.b.n[5]->SetPosition(TPosition2D(100, 100)); // a drawn node on row 2 at the connector's x
    s.work->DrawStartConnector(s.mode, s.plan, s.Style(s.work));
    EXPECT_EQ(s.canvas.Find("Polyline").size(), 2u);
}

TEST(Connectors, VerticalDummyIsDottedThroughTheNodeCentresWithSolidBridges)
{
    for (bool critical : {false, true}) {
        Scene s(6);
        s.Node(0, 100, 0, 0);
        s.Node(1, 100, 3, 0);
        s.Node(2, 50, 1, 0);
        s.Node(3, 200, 1, 15);
        // Start and end node share x 100, so the dummy has no row line, and the whole way from row
        // 0 to row 3 falls to the end connector.
        Tedge* dummy = s.Work(0, 1, 0, 0, 0, 100, 100, workkind::Dummy);
        dummy->GetWorkdata()->critical = critical;
        s.Work(2, 3, 1, 0, 15, 50, 200);
        // The dummy runs on its start node's row: its end connector goes down.
        dummy->DrawConnectors(s.mode, s.plan, s.Style(dummy));
        const auto bridges = s.canvas.Find("Polyline");
        ASSERT_EQ(bridges.size(), 1u);
        // The bridge starts on the centre line at 100, not at 103 as for a connector beside its
        // node, and it stays solid although the dummy is dotted.
        EXPECT_EQ(bridges[0]->Args[0], 100);
        EXPECT_EQ(bridges[0]->Pen.Style, psSolid);
        const auto lines = s.canvas.Find("LineTo");
        ASSERT_GT(lines.size(), 4u);
        // The integer halving puts the dashes on column 100 for width 1 and on columns 99 and 100
        // for width 2. A dash is as long as the pen is wide.
        const int width = critical ? 2 : 1;
        for (const TCanvasCall* l : lines) {
            // Dotted dashes of one-unit columns across the doubled width.
            EXPECT_EQ(l->Args[0], l->Args[2]);
            EXPECT_GE(l->Args[0], 100 - width / 2);
            EXPECT_LT(l->Args[0], 100 - width / 2 + width);
            EXPECT_EQ(l->Args[3] - l->Args[1], width);
        }
    }
}

TEST(Connectors, ADummyThatIsNotVerticalUsesItsSolidPen)
{
    Scene s(2);
    s.Node(0, 100, 0, 0);
    s.Node(1, 300, 2, 0);
    Tedge* dummy = s.Work(0, 1, 2, 0, 0, 100, 100, workkind::Dummy);
    dummy->DrawStartConnector(s.mode, s.plan, s.Style(dummy));
    const auto lines = s.canvas.Find("LineTo");
    // The pieces run from 0 to 44, 44 to 56 and 56 to 100. The nodes are 200 apart, so the dummy
    // is not vertical and its connector keeps the gap of 3 beside the node.
    ASSERT_EQ(lines.size(), 3u); // to the free row 1, over it, then on
    for (const TCanvasCall* l : lines) {
        EXPECT_EQ(l->Pen.Style, psSolid);
        EXPECT_EQ(l->Args[0], 103);
    }
}

TEST(Connectors, AVerticalWorkRunsThroughTheNodeCentres)
{
    Scene s(2);
    s.Node(0, 100, 0, 0);
    s.Node(1, 100, 1, 5);
    Tedge* w = s.Work(0, 1, 0, 0, 5, 100, 100);
    w->DrawConnectors(s.mode, s.plan, s.Style(w));
    const auto lines = s.canvas.Find("LineTo");
    // Rows 0 and 1 are neighbours with no row between them to step over, so the connector stays in
    // one piece.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->Args, (std::vector<int>{100, 0, 100, 50}));
}

// ---- critical double line ----

TEST(CriticalDoubleLine, BackgroundThroughTheMiddleOfWideCriticalLines)
{
    struct Case {
        bool option;
        bool critical;
        bool ownStyle;
        int width;
        bool doubled;
    };
    // The doubling needs the option, a critical work, no line style of its own and a width above
    // 2, because the background strip leaves one unit on either side. The flag for an own style is
    // enough to prevent it, even with the solid text.
    const Case cases[] = {
        {true, true, false, 3, true},   {true, true, false, 2, false}, {false, true, false, 3, false},
        {true, false, false, 3, false}, {true, true, true, 3, false},  {true, true, false, 5, true},
    };
    for (const ScaleCase& sc : kScales) {
        for (const Case& c : cases) {
            Scene s(2);
            s.Scales(sc.xs, sc.ys);
            s.Node(0, 100, 1, 0);
            s.Node(1, 300, 1, 10);
            Tedge* w = s.Work(0, 1, 1, 0, 10, 100, 300);
            w->GetWorkdata()->critical = c.critical;
            w->GetWorkdata()->customLineStyle = c.ownStyle;
            w->GetWorkdata()->lineStyle = kSolid;
            s.plan.metrics.criticalLineWidth = c.width;
            // The ordinary width is raised too, so the case that is not critical fails on its
            // critical flag and not on a thin line.
            s.plan.metrics.workLineWidth = c.width;
            s.plan.criticalDoubleLine = c.option;
            w->DrawCriticalDoubleLine(s.plan, s.mode);
            const auto gaps = s.LinesIn(s.plan.GetBackgroundColor(0));
            if (!c.doubled) {
                EXPECT_TRUE(s.canvas.Find("LineTo").empty());
                continue;
            }
            ASSERT_EQ(gaps.size(), 1u);
            // The strip is 2 narrower than the line before scaling: widths 3 and 5 give 1 and 3,
            // and at y scale 2 that is 2 and 6.
            EXPECT_EQ(gaps[0]->Pen.Width, T((c.width - 2) * sc.ys));
            EXPECT_EQ(gaps[0]->Args, (std::vector<int>{T(103 * sc.xs), T(50 * sc.ys), T(297 * sc.xs), T(50 * sc.ys)}));
        }
    }
}

// ---- arrows ----

TEST(Arrow, HeadByTheWayTheWorkReachesItsEndNode)
{
    struct Case {
        const char* name;
        double x0;
        int row0;
        double x3;
        int row3;
        int workRow;
    };
    // In each case the work runs on its start node's row, so p[1] falls onto p[0], and the last
    // leg from p[2] to p[3] decides the direction of the head.
    const Case cases[] = {
        {"along its row", 100, 1, 300, 1, 1},    {"vertical, up", 100, 3, 100, 1, 3},
        {"vertical, down", 100, 1, 100, 3, 1},   {"down into its node", 100, 1, 300, 3, 1},
        {"up into its node", 100, 3, 300, 1, 3},
    };
    for (const ScaleCase& sc : kScales) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Scene s(2);
            s.Scales(sc.xs, sc.ys);
            s.Node(0, c.x0, c.row0, 0);
            s.Node(1, c.x3, c.row3, 10);
            Tedge* w = s.Work(0, 1, c.workRow, 0, 10, c.x0, c.x3);
            w->GetWorkdata()->critical = true;
            w->DrawArrow(s.mode, s.plan);
            const auto heads = s.canvas.Find("Polygon");
            ASSERT_EQ(heads.size(), 1u);
            const TPoint* p = w->GetDrawnPoints();
            const double wd = T(3 * sc.ys); // the critical pen's width
            const double rx = 9 * sc.xs, ry = 9 * sc.ys, g = 3 * sc.xs;
            std::vector<int> expected;
            if (p[3].y == p[2].y) {
                // For an end node at (300, 50) and scale 1 the tip is at 291, 9 before the centre,
                // and the base at 281. Half the base is the pen width 3 plus 2, so it spans y 45
                // to 55.
                const double half = wd + 2 * sc.ys, L = 10 * sc.xs;
                expected = {T(p[3].x - rx),     p[3].y,          T(p[3].x - rx - L), T(p[3].y + half),
                            T(p[3].x - rx - L), T(p[3].y - half)};
            } else {
                const double half = wd + 2 * sc.xs, L = 10 * sc.ys;
                // Nodes no more than two gaps apart count as vertical: the head then sits on the
                // node's centre, otherwise one gap to its left.
                const bool vertical = p[3].x - g <= p[0].x + g;
                const double tx = vertical ? p[3].x : T(p[3].x - g);
                // A vertical work is judged from its start node, any other from its bend. Going up
                // to a node at y 50 puts the tip at 59 and the base at 69 for scale 1; going down
                // to one at y 150 puts them at 141 and 131.
                const bool fromBelow = vertical ? p[3].y < p[0].y : p[3].y < p[2].y;
                const double ty = T(fromBelow ? p[3].y + ry : p[3].y - ry);
                const double by = T(fromBelow ? ty + L : ty - L);
                expected = {T(tx), T(ty), T(tx + half), T(by), T(tx - half), T(by)};
            }
            EXPECT_EQ(heads[0]->Args, expected);
            // The outline is thin and solid although the work's own pen is 3 wide; that width goes
            // into the size of the head instead.
            EXPECT_EQ(heads[0]->Pen.Width, 1);
            EXPECT_EQ(heads[0]->Pen.Style, psSolid);
            EXPECT_EQ(heads[0]->Brush.Color, 0x0000FFu);
            EXPECT_EQ(heads[0]->Brush.Style, bsSolid);
        }
    }
}

TEST(Arrow, NoneForMilestonesAndWorksGoingOnInANextSegment)
{
    Scene s(3);
    s.Node(0, 100, 1, 0);
    s.Node(1, 200, 1, 5);
    s.Node(2, 300, 1, 10);
    Tedge* first = s.Work(0, 1, 1, 0, 5, 100, 200);
    Tedge* second = s.Work(1, 2, 1, 5, 5, 200, 300);
    // A chain of segments gets one head, at its last segment: the first is silent because it has a
    // successor.
    first->SetNextSegment(second);
    first->DrawArrow(s.mode, s.plan);
    EXPECT_TRUE(s.canvas.Find("Polygon").empty());
    second->DrawArrow(s.mode, s.plan);
    EXPECT_EQ(s.canvas.Find("Polygon").size(), 1u);
    // Find counts everything recorded so far, so the head of the ordinary work must go before the
    // milestone is checked.
    s.canvas.Clear();
    second->GetWorkdata()->SetType(workkind::Milestone);
    second->DrawArrow(s.mode, s.plan);
    EXPECT_TRUE(s.canvas.Find("Polygon").empty());
}

// ---- rest-day gaps ----

TEST(RestDayGaps, EachRestPeriodOnTheLineErasedAndDottedThin)
{
    for (const ScaleCase& sc : kScales) {
        Scene s(2);
        s.Scales(sc.xs, sc.ys);
        s.Node(0, 100, 1, 0);
        s.Node(1, 600, 1, 50);
        Tedge* w = s.Work(0, 1, 1, 0, 50, 100, 600);
        w->GetWorkdata()->critical = true;
        // Boxes before, across the start, inside, and after the solid extent.
        TPertTime_out& rest = const_cast<TPertTime_out&>(s.plan.GetRestDayList());
        rest.RestDayBoxes = {{{20, 0}, {60, 0}}, {{90, 0}, {150, 0}}, {{300, 0}, {340, 0}}, {{700, 0}, {720, 0}}};
        w->DrawRestDayGaps(s.plan, s.Style(w), s.mode);
        const auto lines = s.canvas.Find("LineTo");
        const int y = T(50 * sc.ys);
        // The solid extent is 103 to 597. The box from 90 to 150 is cut to 103 to 150, the one
        // from 300 to 340 stays whole, and the boxes ending at 60 and starting at 700 fall away.
        const std::vector<std::pair<double, double>> stretches = {{103, 150}, {300, 340}};
        ASSERT_EQ(lines.size(), 2 * stretches.size());
        for (std::size_t i = 0; i < stretches.size(); ++i) {
            const std::vector<int> args = {T(stretches[i].first * sc.xs), y, T(stretches[i].second * sc.xs), y};
            // Erasing has to come before the dotted line, which it would otherwise wipe out; each
            // stretch therefore leaves two calls in this order.
            const TCanvasCall* erase = lines[2 * i];
            const TCanvasCall* dotted = lines[2 * i + 1];
            EXPECT_EQ(erase->Args, args);
            EXPECT_EQ(erase->Pen.Color, s.plan.GetBackgroundColor(0));
            EXPECT_EQ(erase->Pen.Style, psSolid);
            // The eraser is as wide as the critical line, so that nothing of it remains beside the
            // thin dots.
            EXPECT_EQ(erase->Pen.Width, T(3 * sc.ys));
            EXPECT_EQ(dotted->Args, args);
            EXPECT_EQ(dotted->Pen.Color, 0x0000FFu);
            EXPECT_EQ(dotted->Pen.Style, psDot);
            EXPECT_EQ(dotted->Pen.Width, 1);
        }
        // The logical view has no time axis: nothing there.
        s.canvas.Clear();
        // The rest periods are still in the list, so the empty result comes from the view kind
        // alone.
        s.plan.SetViewKind(2);
        w->DrawRestDayGaps(s.plan, s.Style(w), s.mode);
        EXPECT_TRUE(s.canvas.Find("LineTo").empty());
    }
}

// ---- milestones ----

TEST(Milestone, BoxBesideItsBendAndTheBendMoved)
{
    for (const ScaleCase& sc : kScales) {
        for (bool freeEnd : {true, false}) {
            SCOPED_TRACE(freeEnd ? "free end" : "inside");
            Scene s(3);
            s.Scales(sc.xs, sc.ys);
            s.Node(0, 100, 0, 0);
            s.Node(1, 400, 0, 0);
            s.Node(2, 500, 0, 5);
            s.Work(0, 1, 0, 0, 0, 100, 100, workkind::Dummy); // the milestone's start node has an incoming work
            Tedge* m = s.b.Named(s.Work(1, 2, 1, 0, 0, 400, 500, workkind::Milestone), "AB");
            // An outgoing work at node 2 makes the milestone's end an inner one. Without it the
            // end is free, and the box is laid out from the other bend.
            if (!freeEnd) s.Work(2, 0, 0, 5, 0, 500, 500, workkind::Dummy);
            m->GetWorkdata()->milestoneWidth = 40;
            // Copied beforehand because GetMilestoneBox moves a bend in the work itself, while the
            // expected box is reckoned from the old points.
            const TPoint before[4] = {m->GetDrawnPoints()[0], m->GetDrawnPoints()[1], m->GetDrawnPoints()[2],
                                      m->GetDrawnPoints()[3]};
            s.canvas.Font.SetHeight(-12);
            TRect box;
            std::vector<std::string> lines;
            m->GetMilestoneBox(box, lines, s.mode, s.plan);
            const double w = 40 * sc.xs, g = 3 * sc.xs, gy = 3 * sc.ys;
            ASSERT_FALSE(lines.empty());
            // The font height is set as a negative number, so its absolute value counts for a
            // line: one line of text is 12 high.
            const double h = lines.size() * std::abs(s.canvas.Font.Height());
            const TPoint* p = m->GetDrawnPoints();
            int left, right;
            if (freeEnd) {
                // With a free end the first bend stays and the second moves to the box's width
                // from it. At scale 1 that is 400 + 40 = 440, and the box spans 403 to 449.
                const int c = T(before[1].x + w);
                EXPECT_EQ(p[2].x, c);
                EXPECT_EQ(p[1].x, before[1].x);
                left = T(before[1].x + g);
                right = T(c + 3 * g);
            } else {
                // With an inner end the second bend stays at 500 and the first moves to 500 - 40 =
                // 460. At scale 1 the box spans 460 - 9 = 451 to 500 - 3 + 1 = 498.
                const int c = T(before[2].x - w);
                EXPECT_EQ(p[1].x, c);
                EXPECT_EQ(p[2].x, before[2].x);
                left = T(c - 3 * g);
                right = T(before[2].x - g + 1.0 / sc.xs);
            }
            // Both edges belong to the milestone's row: the text stands above the line and one gap
            // is added on either side. On row 1 at scale 1 a single line of text gives 35 to 53.
            const int top = T(before[2].y - h - gy);
            const int bottom = T(before[1].y + gy);
            EXPECT_EQ(box.Left, std::min(left, right));
            EXPECT_EQ(box.Right, std::max(left, right));
            EXPECT_EQ(box.Top, std::min(top, bottom));
            EXPECT_EQ(box.Bottom, std::max(top, bottom));
        }
    }
}

TEST(Milestone, ALineWidthOfZeroFromAFileDividesAsOne)
{
    for (int width : {0, -3}) {
        Scene s(3);
        s.Node(0, 100, 0, 0);
        s.Node(1, 400, 0, 0);
        s.Node(2, 500, 0, 5);
        s.Work(0, 1, 0, 0, 0, 100, 100, workkind::Dummy);
        Tedge* m = s.b.Named(s.Work(1, 2, 1, 0, 0, 400, 500, workkind::Milestone), "AB");
        s.Work(2, 0, 0, 5, 0, 500, 500, workkind::Dummy);
        s.plan.metrics.milestoneLineWidth = width;
        TRect box;
        std::vector<std::string> lines;
        m->GetMilestoneBox(box, lines, s.mode, s.plan);
        // The reciprocal of the line width enters the right edge, so 0 cannot be used as it
        // stands. Both 0 and -3 count as 1, and the edge is 500 - 3 + 1 = 498.
        EXPECT_EQ(box.Right, T(500 - 3 + 1.0)) << width;
    }
}

TEST(Milestone, DrawnAsAFramedNameWithItsConnectorsOnly)
{
    Scene s(3);
    s.Node(0, 100, 0, 0);
    s.Node(1, 400, 0, 0);
    s.Node(2, 500, 0, 5);
    s.Work(0, 1, 0, 0, 0, 100, 100, workkind::Dummy);
    Tedge* m = s.b.Named(s.Work(1, 2, 1, 0, 0, 400, 500, workkind::Milestone), "AB");
    s.Work(2, 0, 0, 5, 0, 500, 500, workkind::Dummy);
    m->Draw(s.plan, s.mode);
    const auto frames = s.canvas.Find("Rectangle");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->Pen.Color, 0x008080u);
    // A clear brush leaves the inside of the frame unpainted, so the name is not covered by a
    // fill.
    EXPECT_EQ(frames[0]->Brush.Style, bsClear);
    EXPECT_TRUE(s.canvas.Find("Polygon").empty()); // no arrow head
    for (const TCanvasCall* l : s.canvas.Find("LineTo")) EXPECT_EQ(l->Pen.Color, 0x008080u);
    // Two connectors (the milestone runs on row 1 between nodes of row 0).
    EXPECT_EQ(s.canvas.Find("LineTo").size(), 2u);
}

TEST(Milestone, NoConnectorAtALooseEnd)
{
    Scene s(2);
    s.Node(0, 100, 0, 0);
    s.Node(1, 300, 0, 0);
    // No other work enters node 0 or leaves node 1, so both ends are loose, although the milestone
    // lies on another row than its nodes.
    Tedge* m = s.b.Named(s.Work(0, 1, 1, 0, 0, 100, 300, workkind::Milestone), "AB");
    m->DrawConnectors(s.mode, s.plan, s.Style(m));
    EXPECT_TRUE(s.canvas.Find("LineTo").empty());
}

} // namespace
