// The hover chooser as one table: what lies under the pointer, which tool is
// active, whether the left button is held and what the slot held before
// decide which command the slot holds afterwards, and whether it is the same
// object (a kept gesture) or a new one.
#include "commands/add_work_cmd.h"
#include "commands/annotation_cmd.h"
#include "commands/bar_link_cmd.h"
#include "commands/chart_furniture_drag.h"
#include "commands/command_dialogs.h"
#include "commands/command_factory.h"
#include "commands/delete_cmd.h"
#include "commands/edit_cmd.h"
#include "commands/gantt_outline.h"
#include "commands/move_gantt_rows_cmd.h"
#include "commands/select_cmd.h"
#include "core/text_layout.h"
#include "platform/recording_canvas.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/plan/plan_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A time-scaled network with a notes column 80 wide at (50, 100) and the
// time parameters of its two works shown beside them.
struct NetworkHoverPlan {
    // Declared before the builder because members are initialised in declaration order and the
    // builder is given this plan.
    Tpertgra plan;
    PlanBuilder b{plan};
    Tedge* second = nullptr;
    // Centre of the second work's time data, known only once the constructor has drawn the works;
    // the label cases put the pointer here.
    TPosition2D label;

    // The order of steps matters: the works are recalculated and refreshed first, then their time
    // data is switched on and moved aside, and the drawing comes last so that the centre read from
    // it reflects both.
    NetworkHoverPlan()
    {
        b.Calendar();
        plan.SetViewKind(1);
        plan.showGrid = true;
        plan.SetOrigin(50.0, 100.0);
        plan.SetGroupColumnWidth(80.0);
        b.Nodes(3);
        b.Work(0, 1, 10.0);
        second = b.Work(1, 2, 6.0);
        plan.AddGroupCell(Tfenzu());
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
        plan.showWorkTimeData = 1;
        second->SetLabelOffset(0, 80); // away from every line
        // The drawing is done for what it leaves in the works, not for the picture: nothing reads
        // the canvas afterwards, but the label's centre is taken from the second work's time data
        // right after this pass.
        TRecordingCanvas canvas;
        TPertDrawMode mode;
        mode.Canvas = &canvas;
        for (Tedge* w : plan.GetWorksInOrder()) w->DrawNameAndTimeData(mode, plan);
        // The copy carries the same canvas pointer, so the centre is measured with the canvas the
        // label was drawn on.
        TPertDrawMode dm(mode);
        const TPoint c = second->GetTimeData().GetCenter(dm);
        label = {double(c.x), double(c.y)};
    }
};

// The centre of a work's bar, as the hit test measures it on the screen.
TPosition2D BarCentre(const gantttest::GanttPlan& g, Tedge* work)
{
    // The work must have a row in the chart, since the row is dereferenced without a check.
    const TGanttEdgeRow* row = g.Rows().FindRowOfWork(work);
    std::unique_ptr<TCanvas> screenCanvas = CreateScreenCanvas();
    TPertDrawMode screen;
    screen.Canvas = screenCanvas.get();
    // Filled by GetBarRect with two opposite corners of the bar; their mean is the centre. Corners
    // (100, 40) and (160, 52) would give (130, 46).
    TPosition2D p1, p2;
    work->GetBarRect(*g.plan, *row, g.Gantt().GetChartLeft(), row->GetSegmentSign(work), screen, p1, p2);
    return (p1 + p2) * 0.5;
}

// The first column of the given kind in the chart (2 the number, 3 the work name).
int ColumnOfKind(const gantttest::GanttPlan& g, int kind)
{
    // The chart must have a column of the wanted kind, as the loop below ends only on a match. The
    // result is a position among the chart's columns, which can differ from the kind number.
    const TShowDataList& columns = g.Gantt().columns.Get();
    int column = 0;
    while (columns[static_cast<std::size_t>(column)].GetKind() != kind) ++column;
    return column;
}

// The centre of the expand box before a parent row's work name.
TPosition2D ExpandBox(const gantttest::GanttPlan& g, int row, const TPertDrawMode& screen)
{
    const TCellPrefix& prefix = g.Rows().GetItem(row)->GetCell(ColumnOfKind(g, 3))->Prefix;
    // The prefix is measured through the canvas, so its own font has to be set before GetWidth is
    // called. This changes the font of the caller's canvas even though the mode is passed as
    // const.
    screen.Canvas->Font.Assign(prefix.Font.GetFont());
    // The box is the last part of the prefix, so its left edge is the prefix's right edge less the
    // box size. With a position of 10, a width of 30 and a box of 12, the left edge is 28 and the
    // centre 34.
    const double buttonLeft = prefix.Position.x + prefix.GetWidth(screen) - prefix.ButtonSize;
    return {buttonLeft + prefix.ButtonSize / 2, prefix.Position.y + prefix.Height / 2};
}

// A point 2 units inside the left edge and halfway down the cell, so it stays within the cell
// whatever the length of the number.
TPosition2D NumberCell(const gantttest::GanttPlan& g, int row)
{
    const TGanttCell& cell = *g.Rows().GetItem(row)->GetCell(ColumnOfKind(g, 2));
    return {cell.Position.x + 2, cell.Position.y + cell.Height / 2};
}

// Builds the active tool by its kind number; any other number, such as the 0 used in the table,
// means that no tool is active.
std::unique_ptr<CPertCommand> Tool(int kind)
{
    switch (kind) {
    case 35: return std::make_unique<TSelectGanttCmd>();
    case 36: return std::make_unique<TAddWorkGanttCmd>();
    case 37: return std::make_unique<TEditGanttCmd>();
    case 38: return std::make_unique<TDelGanttCmd>();
    default: return nullptr;
    }
}

// What the slot holds before the move.
std::unique_ptr<CPertCommand> Before(int kind, bool finished)
{
    // Stays null for -1, which gives an empty slot; the finished flag then has no effect.
    std::unique_ptr<CPertCommand> c;
    if (kind == 18) c = std::make_unique<CMovefenzu>();
    if (kind == 20) c = std::make_unique<CMovetimedata>();
    if (kind == 42) c = std::make_unique<CAdjGanttbarCmd>();
    if (kind == 41) c = std::make_unique<CExpansionEdge>();
    if (kind == 19) c = std::make_unique<CMoveGanttEdge>();
    // A hovering move marks the gesture finished; a press starts one.
    if (c && finished) c->MouseMove(nullptr, 0, {-500, -500}, TPertDrawMode());
    // Like the move above, the press passes a null plan, so a kind added to this function has to
    // accept both events without one.
    if (c && !finished) c->MouseDown(nullptr, kMouseLeft, {-500, -500}, TPertDrawMode());
    return c;
}

// The values belong to two different plans: Column, Label, Annotation and NetworkEmpty to the
// network, the rest to the Gantt chart. A new Gantt value must also be added to the test that
// picks the plan, and any new value needs a point in the switch.
enum class Over { Column, Label, Annotation, BarA, ExpandBoxC, NumberA, NumberB, GanttEmpty, NetworkEmpty };
// Kept means the very same object and Replaced another one. Dropped and None both end with an
// empty slot and are checked alike; they differ in whether the slot held a command before.
enum class After { Kept, Replaced, Dropped, None };

struct Case {
    const char* name;
    Over over;
    int tool;
    bool leftHeld;
    int before; // kind in the slot, -1 none
    bool beforeFinished;
    int kindAfter; // -1 empty
    After after;
};

} // namespace

TEST(HoverChooser, ChoosesKeepsReplacesAndDropsTheHoverCommand)
{
    // Comes before the plans and canvases are built, because Qt needs its application object
    // before fonts and painting are used.
    testsupport::EnsureQtApp();
    NetworkHoverPlan net;
    // Both plans are shared by the whole table; each case builds its own tool and slot, so no
    // command carries over from one case to the next.
    gantttest::GanttPlan g;
    g.plan->Refresh(TPertDrawMode());
    // Row A selected, row B not; row C is the parent of C1 and C2.
    g.Gantt().SelectRows({0}, nullptr);
    std::unique_ptr<TCanvas> screenCanvas = CreateScreenCanvas();
    TPertDrawMode screen;
    screen.Canvas = screenCanvas.get();
    // An annotation away from the notes column and the labels.
    const TPosition2D annotationAt(620, 420);
    {
        // Draws a real annotation with press, move and release, the scripted dialog accepting it.
        // The release must answer 1, or the annotation cases would have nothing under the pointer.
        // The probe point (620, 420) lies 20 units in from the corner where the press began.
        TScriptedCommandDialogs dialogs;
        dialogs.AnnotationDialog = [](TBiaoZhu&) { return true; };
        CCreateBiaozhu create;
        // Hides the outer mode inside this block; it sets a zoom but no canvas.
        TPertDrawMode screen;
        screen.Zoom = 100;
        create.MouseDown(&net.plan, kMouseLeft, {600, 400}, screen);
        create.MouseMove(&net.plan, kMouseLeft, {700, 460}, screen);
        ASSERT_EQ(create.MouseUp(&net.plan, kMouseLeft, {700, 460}, screen), 1);
    }
    // With the left button held the slot stays as it was. Over empty space an unfinished gesture
    // survives for kind 20, while unfinished 18 and 42 are dropped. A bar needs tool 35, 36 or 37
    // to give a link, whereas the expand box and a selected row's number cell work without a tool,
    // and the expand box also works under the delete tool 38.
    const Case cases[] = {
        {"annotation, empty slot", Over::Annotation, 0, false, -1, true, 21, After::Replaced},
        {"annotation replaces a finished label drag", Over::Annotation, 0, false, 20, true, 21, After::Replaced},
        {"left held over an annotation changes nothing", Over::Annotation, 0, true, -1, true, -1, After::None},
        {"notes column, empty slot", Over::Column, 0, false, -1, true, 18, After::Replaced},
        {"notes column keeps its own command", Over::Column, 0, false, 18, true, 18, After::Kept},
        {"notes column replaces a label drag", Over::Column, 0, false, 20, true, 18, After::Replaced},
        {"label, empty slot", Over::Label, 0, false, -1, true, 20, After::Replaced},
        {"label keeps its own command", Over::Label, 0, false, 20, true, 20, After::Kept},
        {"label replaces a note line drag", Over::Label, 0, false, 18, true, 20, After::Replaced},
        {"nothing drops a note line drag", Over::NetworkEmpty, 0, false, 18, false, -1, After::Dropped},
        {"nothing drops a finished label drag", Over::NetworkEmpty, 0, false, 20, true, -1, After::Dropped},
        {"an unfinished label drag is kept", Over::NetworkEmpty, 0, false, 20, false, 20, After::Kept},
        {"nothing, empty slot", Over::NetworkEmpty, 0, false, -1, true, -1, After::None},
        {"left held over a label changes nothing", Over::Label, 0, true, -1, true, -1, After::None},
        {"left held over nothing keeps the command", Over::NetworkEmpty, 0, true, 18, true, 18, After::Kept},
        {"bar under the select tool", Over::BarA, 35, false, -1, true, 42, After::Replaced},
        {"bar under the add tool", Over::BarA, 36, false, -1, true, 42, After::Replaced},
        {"bar under the edit tool keeps the link", Over::BarA, 37, false, 42, true, 42, After::Kept},
        {"bar under the delete tool", Over::BarA, 38, false, -1, true, -1, After::None},
        {"bar without a tool drops the link", Over::BarA, 0, false, 42, true, -1, After::Dropped},
        {"bar with the left button held", Over::BarA, 35, true, -1, true, -1, After::None},
        {"beside the bars drops the link", Over::GanttEmpty, 35, false, 42, false, -1, After::Dropped},
        {"expand box, empty slot", Over::ExpandBoxC, 0, false, -1, true, 41, After::Replaced},
        {"expand box under the delete tool", Over::ExpandBoxC, 38, false, -1, true, 41, After::Replaced},
        {"expand box keeps its own command", Over::ExpandBoxC, 35, false, 41, true, 41, After::Kept},
        {"expand box replaces a bar link", Over::ExpandBoxC, 35, false, 42, true, 41, After::Replaced},
        {"left held over the expand box changes nothing", Over::ExpandBoxC, 35, true, -1, true, -1, After::None},
        {"beside the bars drops the fold", Over::GanttEmpty, 35, false, 41, true, -1, After::Dropped},
        {"selected row's number cell, empty slot", Over::NumberA, 0, false, -1, true, 19, After::Replaced},
        {"selected row's number cell keeps its own command", Over::NumberA, 35, false, 19, true, 19, After::Kept},
        {"selected row's number cell replaces the fold", Over::NumberA, 35, false, 41, true, 19, After::Replaced},
        {"left held over the number cell changes nothing", Over::NumberA, 35, true, -1, true, -1, After::None},
        {"unselected row's number cell gives nothing", Over::NumberB, 35, false, -1, true, -1, After::None},
        {"unselected row's number cell drops a row drag", Over::NumberB, 35, false, 19, true, -1, After::Dropped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Decides both the plan and the drawing mode handed to the chooser, so it has to agree
        // with the point chosen below.
        const bool gantt = c.over == Over::BarA || c.over == Over::ExpandBoxC || c.over == Over::NumberA ||
                           c.over == Over::NumberB || c.over == Over::GanttEmpty;
        Tpertgra* plan = gantt ? g.plan.get() : &net.plan;
        TPosition2D at;
        switch (c.over) {
        // The column runs from x 50 to 130, so 90 is its middle, and y 150 is 50 below its top.
        case Over::Column: at = {90, 150}; break;
        case Over::Label: at = net.label; break;
        case Over::Annotation: at = annotationAt; break;
        case Over::BarA: at = BarCentre(g, g.a); break;
        // Row 2 is C, the parent row, so its name cell has an expand box.
        case Over::ExpandBoxC: at = ExpandBox(g, 2, screen); break;
        case Over::NumberA: at = NumberCell(g, 0); break;
        case Over::NumberB: at = NumberCell(g, 1); break;
        case Over::GanttEmpty: at = {-400, -400}; break;
        // Beyond the annotation, which ends at (700, 460), and well to the right of the notes
        // column.
        case Over::NetworkEmpty: at = {900, 900}; break;
        }
        std::unique_ptr<CPertCommand> tool = Tool(c.tool);
        std::unique_ptr<CPertCommand> slot = Before(c.before, c.beforeFinished);
        // Kept as an address to compare with; it must not be dereferenced after the call, since
        // the chooser may have destroyed the command.
        const CPertCommand* old = slot.get();
        // The expand box is measured with the screen's fonts, as the window does.
        TSetpertCommand::ChooseHoverCommand(tool.get(), plan, slot, c.leftHeld ? kMouseLeft : 0,
                                            gantt ? screen : TPertDrawMode(), at);
        // The kind alone cannot tell a kept command from a new one of the same kind, so the switch
        // below compares the objects as well.
        EXPECT_EQ(slot ? slot->GetKind() : -1, c.kindAfter);
        switch (c.after) {
        case After::Kept: EXPECT_EQ(slot.get(), old); break;
        case After::Replaced: EXPECT_NE(slot.get(), old); break;
        case After::Dropped:
        case After::None: EXPECT_EQ(slot, nullptr); break;
        }
    }
}
