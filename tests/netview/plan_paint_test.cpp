// Painting of a whole plan on the recording canvas: the layers of each network
// view kind in their order (compared with the layers drawn one by one), the
// colour sets, the order of works and nodes, the title block, the selection
// feedback, the layout before an output and the readying of the schedule.
#include "calendar/chart_frame.h"
#include "calendar/rest_days.h"
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "gantt/gantt.h"
#include "model/work_kinds.h"
#include "model/workdata.h"
#include "netview/logical_layout.h"
#include "netview/plan_paint.h"
#include "plan/biaozhu.h"
#include "platform/messagebox.h"
#include "platform/recording_canvas.h"
#include "platform/saturate.h"
#include "platform/text.h"
#include "tests/file/plan_fixture.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Expected coordinates are worked out in doubles and converted once at the end, so a half from a
// division by two is not lost in the middle of a sum.
int T(double v) { return TruncateToInt(v); }

// Everything a call shows, as one comparable line.
std::string Describe(const TCanvasCall& c)
{
    // Two calls compare equal when the operation, arguments, text, pen, brush, font height and
    // font colour agree. Other font properties, such as the face, are not part of the line, so a
    // difference there goes unnoticed by the comparisons below.
    std::ostringstream s;
    s << c.Op;
    for (int a : c.Args) s << ' ' << a;
    s << " |" << platform::Utf16ToUtf8(c.Text) << "| pen " << c.Pen.Color << '/' << c.Pen.Width << '/' << c.Pen.Style
      << '/' << c.Pen.Mode << " brush " << c.Brush.Color << '/' << c.Brush.Style << " font " << c.Font.Height() << '/'
      << c.Font.Color;
    return s.str();
}

// Keeps the recorded order, so comparing two of these lists checks the order of painting as well
// as what was painted.
std::vector<std::string> Describe(const TRecordingCanvas& canvas)
{
    std::vector<std::string> out;
    for (const TCanvasCall& c : canvas.Calls) out.push_back(Describe(c));
    return out;
}

// 1 -> 2 (critical, 6 days), 1 -> 3 -> 2 (4 and 1 days, on row 1), a dummy
// 3 -> 4 -> 2 on row 2, rest days, one custom resource shown, one annotation,
// one displacement record.
struct PaintPlan {
    // The builder is initialised from the plan and must stay declared after it. The mode later
    // holds the address of this object's own canvas, so a fixture is built in place and passed by
    // pointer, not copied.
    Tpertgra plan;
    PlanBuilder b{plan};
    TRecordingCanvas canvas;
    TPertDrawMode mode;

    explicit PaintPlan(int kind)
    {
        testsupport::EnsureQtApp();
        b.Calendar({{3, 4}});
        plan.SetViewKind(kind);
        plan.SetOrigin(30.0, 120.0);
        b.Nodes(4);
        // Node indices count from zero here, so Work(2, 1) is the work 3 -> 2 of the description
        // above and b.n[2] is its node 3.
        b.Named(b.Work(0, 1, 6.0), "\xbb\xf9\xb4\xa1"); // 基础
        b.Named(b.Work(0, 2, 4.0), "\xb5\xe6\xb2\xe3"); // 垫层
        b.Named(b.Work(2, 1, 1.0), "\xb8\xd6\xbd\xee"); // 钢筋
        b.Work(2, 3, 0.0, workkind::Dummy);
        b.Work(3, 1, 0.0, workkind::Dummy);
        // Has to run before the rows are given out, because the loop below asks which works are
        // critical. The path over node 3 takes 4 + 1 = 5 days against 6 for the direct work, so
        // its works are not critical and leave the row of the critical one.
        plan.RenumberAndRecalculate();
        for (Tvertex* v : plan.GetNodes())
            for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
                if (!w->IsCritical()) w->SetRow(w->IsDummy() ? 2 : 1);
        // The nodes follow their works: node 3 goes to the row of the two real works that meet in
        // it, node 4 to the row of the dummies.
        b.n[2]->SetRow(1);
        b.n[3]->SetRow(2);
        // Makes room for the days before day 2 is written below. A later test writes days 0 to 8
        // and relies on this size too.
        plan.ResizeCustomResourceDays(0, 20);
        plan.customResources[2] = filetest::CustomUse("7", 1.5f);
        plan.SetShownResources({"7"});
        plan.showProgressLine = true;
        plan.progressDate = kPlanStart + 2 * kDay;
        plan.AddDisplacement(4.0, 0.0, 25.0);
        plan.annotations.push_back(std::make_unique<TBiaoZhu>(plan, 2.0, 1.5, 0.0, TPosition2D(200, 260)));
        // Comes after the rows, resources, displacement and annotation are in place, so that the
        // layout takes them into account. A test that changes any such setting afterwards
        // refreshes again.
        plan.Refresh(TPertDrawMode());
        mode.Canvas = &canvas;
        // With this output kind Draw picks the print colours. Tests that call single layers do not
        // go through Draw and have to call UsePrintColors themselves to match.
        mode.OutputKind = kOutputPrintPreview;
    }
};

using Layer = std::function<void(Tpertgra&, TPertDrawMode&)>;

// The layer functions return calls that take the plan and mode as arguments instead of capturing
// them, so one table of layers can be run on any plan. The frame starts at the chart's left edge
// but at the origin's height.
Layer Frame()
{
    return [](Tpertgra& p, TPertDrawMode& m) {
        p.GetGrid()->Draw(p.GetRowsHeight(), TPosition2D(p.GetChartLeft(), p.GetOrigin().y), &p, &m);
    };
}
Layer Title()
{
    return [](Tpertgra& p, TPertDrawMode& m) { p.DrawTitle(p.GetOrigin(), m); };
}
Layer Notes()
{
    return [](Tpertgra& p, TPertDrawMode& m) { p.groups.Draw(p, m); };
}
// Shares its corner and rows height with the frame, which keeps curves and frame aligned. The two
// calls take these arguments in opposite order.
Layer Curves()
{
    return [](Tpertgra& p, TPertDrawMode& m) {
        p.DrawResourceCurves(TPosition2D(p.GetChartLeft(), p.GetOrigin().y), p.GetRowsHeight(), m);
    };
}
// Works and nodes count as a single layer here; the order inside it is checked by
// CriticalWorksOnTopAndNodesOverAllLines.
Layer WorksAndNodes()
{
    return [](Tpertgra& p, TPertDrawMode& m) { p.DrawWorksAndNodes(m); };
}
Layer Flag()
{
    return [](Tpertgra& p, TPertDrawMode& m) { p.DrawFinishFlag(m); };
}
// The progress date is held in seconds, while the grid wants an offset in days, hence the
// conversion.
Layer Progress()
{
    return [](Tpertgra& p, TPertDrawMode& m) {
        p.GetGrid()->DrawProgressLine(TPosition2D(p.GetChartLeft(), p.GetOrigin().y), p.GetRowsHeight(),
                                      p.SecondsToDayOffset(p.progressDate), &p, &m);
    };
}
Layer Annotations()
{
    return [](Tpertgra& p, TPertDrawMode& m) { p.DrawAnnotations(m); };
}

// Two identical plans are painted, one by Draw and one layer by layer from the table, and their
// recordings must agree call for call.
TEST(PlanPaint, LayersInOrderForEachNetworkView)
{
    struct Case {
        const char* name;
        int kind;
        bool frame, alwaysTitle, curves, progress;
        std::vector<Layer> layers;
    };
    // Without the frame, the time-scaled view also drops the notes, curves and progress line, even
    // with their switches on. The logical view ignores the frame switch and has no annotations. In
    // both, the title then appears only when it is asked for without the grid.
    const Case cases[] = {
        {"time-scaled with frame",
         1,
         true,
         false,
         true,
         true,
         {Frame(), Title(), Notes(), Curves(), WorksAndNodes(), Flag(), Progress(), Annotations()}},
        {"time-scaled, no curves",
         1,
         true,
         false,
         false,
         false,
         {Frame(), Title(), Notes(), WorksAndNodes(), Flag(), Annotations()}},
        {"time-scaled without frame", 1, false, false, true, true, {WorksAndNodes(), Flag(), Annotations()}},
        {"time-scaled without frame, title kept",
         1,
         false,
         true,
         true,
         true,
         {Title(), WorksAndNodes(), Flag(), Annotations()}},
        {"logical", 2, true, false, true, true, {WorksAndNodes(), Flag()}},
        {"logical, title kept", 2, true, true, true, true, {Title(), WorksAndNodes(), Flag()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintPlan painted(c.kind);
        PaintPlan expected(c.kind);
        // Both plans get the same switches and a fresh layout, so a difference in the recordings
        // can come only from the way they are painted.
        for (PaintPlan* p : {&painted, &expected}) {
            p->plan.showGrid = c.frame;
            p->plan.showTitleWithoutGrid = c.alwaysTitle;
            p->plan.showResourceCurves = c.curves;
            p->plan.showProgressLine = c.progress;
            p->plan.Refresh(TPertDrawMode());
        }
        painted.plan.Draw(painted.mode);
        // Draw chooses the colour set itself; the single layers paint with whatever set is
        // current, so it is chosen here by hand.
        expected.plan.UsePrintColors();
        for (const Layer& layer : c.layers) layer(expected.plan, expected.mode);
        const std::vector<std::string> got = Describe(painted.canvas);
        const std::vector<std::string> want = Describe(expected.canvas);
        // Two empty recordings would compare equal and prove nothing. The size is then checked
        // before the loop, which keeps the index in range and lets the first differing call be
        // reported by its number.
        ASSERT_FALSE(want.empty());
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << "call " << i;
    }
}

TEST(PlanPaint, ResourceViewDrawsFrameTitleAndCurvesWithoutDisplacements)
{
    PaintPlan painted(3);
    PaintPlan expected(3);
    const std::vector<std::unique_ptr<Tdisplace>>& list = painted.plan.GetDisplacements();
    ASSERT_EQ(list.size(), 1u);
    // The pointer keeps the identity of the record and the copy keeps its values. A list emptied
    // for painting and refilled with an equal record would pass the value checks but fail the
    // pointer check.
    const Tdisplace* record = list[0].get();
    const Tdisplace before = *record;
    painted.plan.Draw(painted.mode);
    // The same list afterwards: the very record, unchanged.
    ASSERT_EQ(painted.plan.GetDisplacements().size(), 1u);
    EXPECT_EQ(painted.plan.GetDisplacements()[0].get(), record);
    EXPECT_EQ(record->time, before.time);
    EXPECT_EQ(record->width, before.width);

    expected.plan.UsePrintColors();
    expected.plan.ClearDisplacements();
    for (const Layer& layer : {Frame(), Title(), Curves()}) layer(expected.plan, expected.mode);
    EXPECT_EQ(Describe(painted.canvas), Describe(expected.canvas));
    // Nodes are painted as ellipses, so none may appear in a view that shows resources alone.
    EXPECT_TRUE(painted.canvas.Find("Ellipse").empty());
    // Drawn with the displacement, the axis would be wider somewhere.
    PaintPlan displaced(3);
    // A counter-check: the same layers with the displacement left in must give another picture.
    // Otherwise the equality above would also hold if displacements had no effect on these layers.
    displaced.plan.UsePrintColors();
    for (const Layer& layer : {Frame(), Title(), Curves()}) layer(displaced.plan, displaced.mode);
    EXPECT_NE(Describe(painted.canvas), Describe(displaced.canvas));
}

// The resource view stands on an axis without the room that displacements
// take, its rest days too: the frame's shading and the hatching under the
// curves of a plan with a displacement before a rest day are those of the same
// plan without it. The plan keeps its rest-day boxes for the time-scaled view.
TEST(PlanPaint, ResourceViewHatchesRestDaysOnItsOwnAxis)
{
    PaintPlan displaced(3);
    PaintPlan plain(3);
    plain.plan.ClearDisplacements();
    for (PaintPlan* p : {&displaced, &plain}) {
        TPertTime_out rest;
        // The rest day covers day 5 to day 6 from the plan start, after the displacement at day 4,
        // so the displacement pushes it to the right on the time-scaled axis. Resource use on days
        // 0 to 8 puts a curve over it.
        rest.Intervals = {Ttimeintval(kPlanStart + 5 * kDay, kPlanStart + 6 * kDay)};
        p->plan.SetRestDays(rest);
        p->plan.RenumberAndRecalculate();
        for (std::size_t day = 0; day < 9; ++day) p->plan.customResources[day] = filetest::CustomUse("7", 1.5f);
        p->plan.Refresh(TPertDrawMode());
    }
    // A copy taken before painting, so that it still holds the old positions when the boxes are
    // read again at the end.
    const std::vector<_box2d> kept = displaced.plan.GetRestDayBoxes();
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_GT(kept[0].p1.x, plain.plan.GetRestDayBoxes()[0].p1.x) << "the displacement lies before the rest day";
    displaced.plan.Draw(displaced.mode);
    plain.plan.Draw(plain.mode);
    const std::vector<std::string> got = Describe(displaced.canvas), want = Describe(plain.canvas);
    // The rest day is hatched under the curve (cleared, then hatched, dotted).
    std::size_t hatches = 0;
    // The dotted pen tells the hatched rectangle from the others, and one rest day gives one of
    // them. Counting in the plain plan is enough, as the displaced one must match it call for
    // call.
    for (const TCanvasCall* c : plain.canvas.Find("Rectangle")) hatches += c->Pen.Style == psDot;
    EXPECT_EQ(hatches, 1u);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "call " << i;
    const std::vector<_box2d> after = displaced.plan.GetRestDayBoxes();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].p1.x, kept[0].p1.x);
    EXPECT_EQ(after[0].p2.x, kept[0].p2.x);
}

TEST(PlanPaint, AnEmptyPlanDrawsNothing)
{
    // Kind 0 is the Gantt chart, the others are the network views. With no nodes not even the
    // frame or title is recorded.
    for (int kind : {0, 1, 2, 3}) {
        testsupport::EnsureQtApp();
        Tpertgra plan;
        plan.SetViewKind(kind);
        TRecordingCanvas canvas;
        TPertDrawMode mode;
        mode.Canvas = &canvas;
        plan.Draw(mode);
        EXPECT_TRUE(canvas.Calls.empty()) << kind;
    }
}

TEST(PlanPaint, ColourSetByOutputKind)
{
    PaintPlan p(1);
    const TColor screenBack = p.plan.screenMetrics.backgroundColor;
    // A white screen background would equal the print background, and the steps below could not
    // tell the two colour sets apart.
    ASSERT_NE(screenBack, 0xFFFFFFu);
    struct Step {
        bool ownScreenColors;
        int output;
        TColor background;
        TColor workLine;
    };
    // The steps run in order on one plan, so each painting starts with the colours the one before
    // it left. The screen set is used when the plan has its own screen colours and the output is
    // the plain screen; the other combinations here take the print set.
    const Step steps[] = {
        {true, kOutputScreen, screenBack, p.plan.screenMetrics.workLineColor},
        {true, kOutputPrintPreview, 0xFFFFFF, p.plan.printMetrics.workLineColor},
        {true, kOutputScreen, screenBack, p.plan.screenMetrics.workLineColor}, // back with the next screen painting
        {true, kOutputScreenPrintColors, 0xFFFFFF, p.plan.printMetrics.workLineColor},
        {false, kOutputScreen, 0xFFFFFF, p.plan.printMetrics.workLineColor},
    };
    for (const Step& s : steps) {
        p.plan.metrics.useScreenColors = s.ownScreenColors ? 1 : 0;
        EXPECT_EQ(p.plan.ScreenUsesPrintColors(), !s.ownScreenColors);
        p.mode.OutputKind = s.output;
        p.plan.Draw(p.mode);
        EXPECT_EQ(p.plan.metrics.backgroundColor, s.background) << s.output;
        EXPECT_EQ(p.plan.metrics.workLineColor, s.workLine) << s.output;
    }
}

TEST(PlanPaint, PrintKindsAndTitleColour)
{
    Tpertgra plan;
    plan.titleScreenColor = 0x00FF00FF;
    plan.titlePrintColor = 0x00000001;
    struct Case {
        int kind;
        bool print;
        TColor title;
    };
    // The screen kind 0 takes the title's screen colour and the print kinds 6 to 9 its print
    // colour. Kinds 3 and 5 take neither and give black.
    const Case cases[] = {{0, false, 0xFF00FF}, {3, false, 0}, {6, true, 1}, {7, true, 1},
                          {8, true, 1},         {9, true, 1},  {5, false, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Tpertgra::IsPrintKind(c.kind), c.print) << c.kind;
        EXPECT_EQ(plan.GetTitleColor(c.kind), c.title) << c.kind;
    }
}

TEST(PlanPaint, CriticalWorksOnTopAndNodesOverAllLines)
{
    PaintPlan p(1);
    // An auxiliary critical work is drawn with the others, under the critical ones.
    Tedge* aux = p.b.Named(p.b.Work(0, 1, 6.0, workkind::Auxiliary), "\xb8\xa8"); // 辅
    p.plan.RenumberAndRecalculate();
    // Set by hand after the recalculation and again after the refresh, so that the flag surely
    // stands when the drawing begins, whatever those two steps do to it.
    aux->GetWorkdata()->critical = true;
    aux->SetRow(3);
    p.plan.Refresh(TPertDrawMode());
    aux->GetWorkdata()->critical = true;
    p.plan.DrawWorksAndNodes(p.mode);
    std::vector<std::string> names;
    // The number of calls stands for "no ellipse yet", so the condition in the loop is true for
    // the first ellipse alone.
    std::size_t lastText = 0, firstEllipse = p.canvas.Calls.size();
    for (std::size_t i = 0; i < p.canvas.Calls.size(); ++i) {
        const TCanvasCall& c = p.canvas.Calls[i];
        if (c.Op == "Ellipse" && firstEllipse == p.canvas.Calls.size()) firstEllipse = i;
        // A name counts whichever of the two text operations draws it. Other texts, such as
        // durations and node numbers, are passed over by the comparison below.
        if (c.Op != "DrawText" && c.Op != "TextOut") continue;
        const std::string text = platform::Utf16ToUtf8(c.Text);
        if (text == "基础" || text == "垫层" || text == "钢筋" || text == "辅") {
            names.push_back(text);
            lastText = i;
        }
    }
    // The critical work was added first yet is drawn last. The auxiliary one keeps its place among
    // the others in spite of its flag.
    EXPECT_EQ(names, (std::vector<std::string>{"垫层", "辅", "钢筋", "基础"}));
    EXPECT_LT(lastText, firstEllipse);
    // Nodes are filled (in the background colour), over the lines that end in them.
    for (const TCanvasCall* e : p.canvas.Find("Ellipse")) EXPECT_EQ(e->Brush.Style, bsSolid);
}

// ---- title block ----

TEST(TitleBlock, LinesSplitAtBackslashesFrameAndUnderline)
{
    struct Case {
        double xs, ys;
        bool frame, underline;
    };
    const Case cases[] = {
        {1, 1, true, true}, {1, 1, false, false}, {2, 1, true, false}, {1, 2, false, true}, {1.5, 0.5, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.xs) + " " + std::to_string(c.ys));
        PaintPlan p(1);
        // The string holds a single backslash and so gives two lines. They are drawn from the
        // chart upwards, which is why CDE comes first in the recording.
        p.plan.title = "AB\\CDE";
        p.plan.titleGap = 20;
        p.plan.showTitleFrame = c.frame;
        p.plan.showTitleLine = c.underline;
        p.plan.titleFont->GetFont().SetHeight(-20);
        p.mode.ScaleX = c.xs;
        p.mode.ScaleY = c.ys;
        const TPosition2D origin(30, 120);
        p.plan.DrawTitle(origin, p.mode);
        // Origin, width and gap grow with the scale, the line height of 20 does not. At a vertical
        // scale of 2 the chart top is at 240 and the gap is 40, so CDE stands at 240 - 40 - 20 =
        // 180 and AB at 160.
        const double L = 30 * c.xs, Tp = 120 * c.ys, R = (30 + p.plan.GetDrawingWidth()) * c.xs;
        const double gap = 20 * c.ys;
        const auto texts = p.canvas.Find("TextOut");
        ASSERT_EQ(texts.size(), 2u);
        // The recording canvas: 20 high, 10 wide per Latin letter.
        EXPECT_EQ(texts[0]->Text, u"CDE");
        // Centred between the left and right edges: three letters of 10 are 30 wide, so the text
        // starts 15 left of the middle; AB, 20 wide, starts 10 left of it.
        EXPECT_EQ(texts[0]->Args, (std::vector<int>{T((L + R) / 2 - 15), T(Tp - gap - 20)}));
        EXPECT_EQ(texts[1]->Text, u"AB");
        EXPECT_EQ(texts[1]->Args, (std::vector<int>{T((L + R) / 2 - 10), T(Tp - gap - 40)}));
        EXPECT_EQ(texts[0]->Brush.Style, bsClear);
        EXPECT_EQ(texts[0]->Font.Color, p.plan.titlePrintColor);
        // The margin takes the horizontal scale, also where it serves as a vertical distance or a
        // pen width below.
        const double d = p.plan.GetGridMargin() * c.xs;
        ASSERT_GT(d, 0);
        std::vector<std::vector<int>> lines;
        if (c.frame) {
            // The split gives (lines + 1) line heights for a title with a backslash.
            const double top = Tp - 3 * 20 - 2 * gap;
            // Left side, top and right side in drawing order; the side towards the chart stays
            // open. At scale 1 the top is 120 - 60 - 40 = 20, and at a vertical scale of 0.5 it is
            // 60 - 60 - 20 = -20, above the image edge.
            lines.push_back({T(L - d / 2), T(Tp - d / 2), T(L - d / 2), T(top)});
            lines.push_back({T(L - d / 2), T(top), T(R), T(top)});
            lines.push_back({T(R), T(top), T(R), T(Tp - d / 2)});
        }
        if (c.underline) lines.push_back({T(L + d), T(Tp - 2 * d), T(R - d), T(Tp - 2 * d)});
        const auto drawn = p.canvas.Find("LineTo");
        ASSERT_EQ(drawn.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(drawn[i]->Args, lines[i]) << i;
            EXPECT_EQ(drawn[i]->Pen.Color, p.plan.GetFrameLineColor(p.mode));
            // The underline is drawn after the frame, so when present it is the last line. It is
            // half as thick as the frame.
            const bool underline = c.underline && i + 1 == lines.size();
            EXPECT_EQ(drawn[i]->Pen.Width, underline ? T(d / 2) : T(d));
        }
    }
}

// ---- selection feedback ----

TEST(Selection, FeedbackFramesEachSelectedWorkByExclusiveOr)
{
    for (int kind : {1, 2}) {
        PaintPlan p(kind);
        std::vector<Tedge*> works;
        p.plan.GetWorks(works);
        p.plan.SelectOnlyWork(works[0]);
        p.plan.AddToSelection(works[2]);
        p.plan.DrawSelection(p.mode);
        TRecordingCanvas expected;
        // Copying the mode and changing just the canvas keeps scale and output kind the same for
        // both recordings.
        TPertDrawMode m = p.mode;
        m.Canvas = &expected;
        works[0]->DrawDragRect(p.plan, 0.0, m);
        works[2]->DrawDragRect(p.plan, 0.0, m);
        ASSERT_EQ(p.canvas.Find("DrawFocusRect").size(), 2u);
        EXPECT_EQ(Describe(p.canvas), Describe(expected));
    }
}

TEST(Selection, GanttChartDrawsItsSelectedRows)
{
    PaintPlan p(0);
    // The Gantt chart keeps its own list of selected rows, apart from the works selected in the
    // network views.
    p.plan.GetGantt()->SelectRows({0, 1}, nullptr);
    p.plan.DrawSelection(p.mode);
    TRecordingCanvas expected;
    TPertDrawMode m = p.mode;
    m.Canvas = &expected;
    p.plan.GetGantt()->DrawSelection(p.plan, m);
    ASSERT_FALSE(expected.Calls.empty());
    EXPECT_EQ(Describe(p.canvas), Describe(expected));
    // The network list plays no part in the Gantt chart.
    std::vector<Tedge*> works;
    p.plan.GetWorks(works);
    p.plan.SelectOnlyWork(works[0]);
    // Clears the first recording so that the next check sees the second painting alone. Selected
    // Gantt rows may still be drawn then, so the check looks for focus rectangles instead of an
    // empty canvas.
    p.canvas.Clear();
    p.plan.DrawSelection(p.mode);
    EXPECT_TRUE(p.canvas.Find("DrawFocusRect").empty());
}

// ---- layout before output ----

std::vector<TPoint> DrawnPoints(const Tpertgra& plan)
{
    // Four points for each work, dummies included, in the order of the nodes and of their works.
    // Plans built alike therefore give lists that can be compared directly.
    std::vector<TPoint> out;
    for (Tvertex* v : plan.GetNodes())
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            for (int i = 0; i < 4; ++i) out.push_back(w->GetDrawnPoints()[i]);
    return out;
}

TEST(OutputLayout, WorksPlacedAtTheOutputScaleNodesStay)
{
    for (double scale : {1.0, 2.0, 3.7}) {
        PaintPlan p(1);
        PaintPlan oracle(1);
        std::vector<TPosition2D> nodesBefore;
        for (Tvertex* v : p.plan.GetNodes()) nodesBefore.push_back(v->GetPosition());
        // Switched off first, so that the 1 found at the end is the doing of the layout call; the
        // fixture's plan does contain dummy works.
        p.plan.SetLegendShowsDummy(false);
        LayoutPlanForOutput(p.plan, scale);
        oracle.plan.PlaceWorks(scale); // places the nodes where they stand, then the works
        EXPECT_TRUE(DrawnPoints(p.plan) == DrawnPoints(oracle.plan)) << scale;
        std::size_t i = 0;
        // The scale reaches the works' points but not the nodes, whose positions must be exactly
        // those read before, in the same node order.
        for (Tvertex* v : p.plan.GetNodes()) EXPECT_TRUE(v->GetPosition() == nodesBefore[i++]);
        EXPECT_EQ(p.plan.GetGrid()->GetExplain()->Tuli.ShowDummy, 1);
    }
}

TEST(OutputLayout, LogicalViewArrangedAtTheScaleOtherKindsUntouched)
{
    PaintPlan p(2);
    PaintPlan oracle(2);
    LayoutPlanForOutput(p.plan, 2.5);
    Tlogicpert(10).Arrange(oracle.plan, 2.5);
    EXPECT_TRUE(DrawnPoints(p.plan) == DrawnPoints(oracle.plan));
    for (int kind : {0, 3}) {
        PaintPlan q(1);
        // Taken while the plan is still time-scaled. Neither the change of kind nor the layout
        // call may then move a point.
        const std::vector<TPoint> before = DrawnPoints(q.plan);
        q.plan.SetViewKind(kind);
        LayoutPlanForOutput(q.plan, 2.0);
        EXPECT_TRUE(DrawnPoints(q.plan) == before) << kind;
    }
}

// ---- readying the schedule ----

TEST(PrepareOutput, ALoopStopsTheOutputWithOneMessage)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    b.Nodes(3);
    b.Work(0, 1, 2.0);
    b.Work(1, 2, 3.0);
    // Scheduled while the network is still free of loops, so an order of nodes exists before the
    // last work closes the loop. The empty order at the end shows that the failed call leaves no
    // stale one behind.
    b.Schedule();
    b.Work(2, 0, 1.0); // closes a loop
    // Has to exist before the call, since it takes the message that would otherwise be shown and
    // keeps it for the checks.
    TScriptedMessageBoxes boxes;
    EXPECT_FALSE(plan.PrepareOutput());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].Text, u"网络图不能有回路！");
    EXPECT_EQ(boxes.Messages()[0].Caption, u"警告");
    EXPECT_TRUE(plan.GetOrderedNodes().empty());
}

TEST(PrepareOutput, ASoundPlanIsScheduledAgain)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    b.Nodes(3);
    Tedge* a = b.Work(0, 1, 2.0);
    b.Work(1, 2, 3.0);
    b.Schedule();
    // The stored schedule still ends at 2 + 3 = 5. The 8 expected below is 5 + 3 and can come only
    // from a new calculation inside PrepareOutput.
    a->SetDuration(5.0); // changed without a recalculation
    TScriptedMessageBoxes boxes;
    EXPECT_TRUE(plan.PrepareOutput());
    EXPECT_TRUE(boxes.Messages().empty());
    EXPECT_EQ(plan.GetOrderedNodes().size(), 3u);
    EXPECT_DOUBLE_EQ(b.n[2]->GetEarliestTime(), 8.0);

    // A plan without nodes is no error: the call succeeds and adds no message to the same list.
    Tpertgra empty;
    EXPECT_TRUE(empty.PrepareOutput());
    EXPECT_TRUE(boxes.Messages().empty());
}

} // namespace
