// The document window on small plans: the mouse reaching the commands in the
// order and with the consequences the window promises (redraw, undo snapshot,
// pan), undo and redo swapping the plan and dropping the commands' hold on the
// plan that goes, zoom, the close question, the status bar, the screen image,
// and the window drawn offscreen into a PNG.
#include "app/pertfm.h"
#include "commands/bar_link_cmd.h"
#include "commands/command_factory.h"
#include "commands/select_cmd.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "file/plan_file.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "platform/datetime.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "tests/app/form_shots.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollArea>

#include <functional>

namespace {

// A time-scaled plan: 0 -> 1 -> 2 -> 4 and 1 -> 3 -> 4 (work 1 -> 3 on row 1),
// with calendar days 5 and 6 at rest.
std::unique_ptr<Tpertgra> SmallPlan(int viewKind = 1)
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar({{5, 6}});
    plan->SetViewKind(viewKind);
    b.Nodes(5);
    // Work names are GBK bytes, written as escapes so that the encoding of the source does not
    // matter. The status bar test converts them with GbkToUtf16 before it compares.
    b.Named(b.Work(0, 1, 4.0), "\xbb\xf9\xb4\xa1\xbf\xaa\xcd\xda");
    b.Named(b.Work(1, 2, 3.0), "\xb5\xe6\xb2\xe3\xbd\xbd\xd6\xfe");
    b.Named(b.Work(2, 4, 2.0), "\xc4\xa3\xb0\xe5\xb0\xb2\xd7\xb0");
    Tedge* lower = b.Named(b.Work(1, 3, 6.0), "\xb8\xd6\xbd\xee\xb0\xf3\xd4\xfa");
    b.Work(3, 4, 5.0);
    plan->RenumberAndRecalculate();
    lower->SetRow(1);
    // Refresh comes last so that the drawn positions take in the changed row. The tests read these
    // positions to aim the mouse.
    plan->Refresh(TPertDrawMode());
    return plan;
}

// The node of the plan with the given number (numbers follow the schedule).
Tvertex* NodeNumbered(const Tpertgra& plan, int number)
{
    // Undo and redo install another plan object, so node pointers do not survive them. The number
    // finds the same node again, and null means that no node has it.
    for (Tvertex* v : plan.GetNodes())
        if (v->GetNumber() == number) return v;
    return nullptr;
}

// Records what the window asks of its host. A null tool means that no command is chosen, and
// saveAsWrites is the answer that Save As gives about having written the file.
struct Host : TDocumentHost {
    std::unique_ptr<CPertCommand> tool;
    // The last text sent to each of the five panels. The index is not checked, so it must lie from
    // 0 to 4.
    QString panels[5];
    int saves = 0, savesAs = 0;
    bool saveAsWrites = true;
    CPertCommand* GetToolCommand() override { return tool.get(); }
    void SetStatusText(int panel, const QString& text) override { panels[panel] = text; }
    void SaveDocument(Tpertfm&) override { ++saves; }
    bool SaveDocumentAs(Tpertfm&) override
    {
        ++savesAs;
        return saveAsWrites;
    }
};

// A command that counts its calls and answers what the test says.
class ScriptedCommand : public CPertCommand {
public:
    int downs = 0, moves = 0, ups = 0, doubleClicks = 0;
    std::string order; // one letter per call: d, m, u, c
    // A double-click result of -1 means not handled: a hover command that answers so lets the tool
    // have the double-click too.
    std::int32_t downResult = 0, upResult = 0, doubleClickResult = -1;
    // Runs before upResult is returned, so a test can change the plan within the release, as a
    // real command does.
    std::function<void(Tpertgra*)> onUp;
    std::int32_t GetKind() const override { return 99; }
    std::int32_t MouseDown(Tpertgra*, std::int32_t, const TPosition2D&, const TPertDrawMode&) override
    {
        ++downs;
        order += 'd';
        return downResult;
    }
    std::int32_t MouseMove(Tpertgra*, std::int32_t, const TPosition2D&, const TPertDrawMode&) override
    {
        ++moves;
        order += 'm';
        return 0;
    }
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t, const TPosition2D&, const TPertDrawMode&) override
    {
        ++ups;
        order += 'u';
        if (onUp) onUp(plan);
        return upResult;
    }
    std::int32_t DblClick(Tpertgra*, const TPertDrawMode&) override
    {
        ++doubleClicks;
        order += 'c';
        return doubleClickResult;
    }
};

class DocumentWindow : public ::testing::Test {
protected:
    void SetUp() override { testsupport::EnsureQtApp(); }
    std::unique_ptr<Tpertfm> Open(std::unique_ptr<Tpertgra> plan)
    {
        auto window = std::make_unique<Tpertfm>(std::move(plan), &host);
        window->resize(900, 500);
        window->show();
        // The first call draws the plan into the picture, the second brings it to the screen
        // image. After both, pixels can be compared and pointer positions match what is drawn.
        window->RedrawDocument();
        window->RepaintPaintBox();
        return window;
    }
    // A drawing much larger than its window (works far apart, at 200 %),
    // drawn and painted.
    std::unique_ptr<Tpertfm> OpenLongDrawing()
    {
        auto plan = SmallPlan();
        // Only the works that leave node 0 are stretched, here the single work 0 -> 1 from 4 to
        // 300. The schedule and the positions are stale after that, so recalculation and Refresh
        // have to follow.
        for (Tedge* w = plan->GetNode(0)->GetFirstWork(); w; w = w->GetNextWork()) w->SetDuration(300.0);
        plan->RenumberAndRecalculate();
        plan->Refresh(TPertDrawMode());
        auto w = Open(std::move(plan));
        w->resize(400, 300);
        w->SetZoom(200.0);
        w->RedrawDocument();
        w->RepaintPaintBox();
        return w;
    }
    // A left-button drag in paint-box pixels (plan units at 100 %).
    static void Drag(Tpertfm& w, TPosition2D from, TPosition2D to)
    {
        const int fx = static_cast<int>(from.x), fy = static_cast<int>(from.y);
        const int tx = static_cast<int>(to.x), ty = static_cast<int>(to.y);
        // The pointer first arrives with no button held, as a real one would, then presses, moves
        // and releases. The release already reports an empty held set, since Qt gives the state
        // after the change.
        w.PaintBoxMouseMove(Qt::NoButton, Qt::NoModifier, fx, fy);
        w.PaintBoxMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, fx, fy);
        w.PaintBoxMouseMove(Qt::LeftButton, Qt::NoModifier, tx, ty);
        w.PaintBoxMouseUp(Qt::LeftButton, Qt::NoButton, Qt::NoModifier, tx, ty);
    }
    static TPosition2D RowUnder(const Tpertgra& plan, const Tvertex* node, int row)
    {
        // Keeps the node's x, so the drag changes the row and not the time. Row 3 lies three row
        // heights below the chart's top.
        return {node->GetPosition().x, plan.GetChartTop() + row * plan.GetRowHeight()};
    }

    // Windows hold a pointer to this host. They are locals of the test bodies and are gone before
    // the fixture is.
    Host host;
};

TEST_F(DocumentWindow, NodeDragsAreUndoneAndRedone)
{
    host.tool = std::make_unique<TSelectCmd>();
    auto w = Open(SmallPlan());
    Tvertex* last = NodeNumbered(*w->GetPlan(), 5);
    ASSERT_NE(last, nullptr);
    const int lastNumber = last->GetNumber();
    Drag(*w, last->GetPosition(), RowUnder(*w->GetPlan(), last, 3));
    EXPECT_EQ(NodeNumbered(*w->GetPlan(), lastNumber)->GetRow(), 3);
    EXPECT_EQ(w->GetUndoHistory().Count(), 1);
    // The node is looked up anew before each drag, because its position and possibly its object
    // have changed since the last one.
    last = NodeNumbered(*w->GetPlan(), lastNumber);
    Drag(*w, last->GetPosition(), RowUnder(*w->GetPlan(), last, 5));
    // Row 3 is left empty and closes up: the node lands on row 4.
    const int secondRow = NodeNumbered(*w->GetPlan(), lastNumber)->GetRow();
    EXPECT_EQ(secondRow, 4);
    EXPECT_EQ(w->GetUndoHistory().Count(), 2);

    // Kept only to compare addresses. Undo lets this plan go, so the pointer must not be followed
    // afterwards.
    const Tpertgra* before = w->GetPlan();
    EXPECT_EQ(w->Undo(), 1);
    EXPECT_NE(w->GetPlan(), before) << "undo installs a fresh clone";
    EXPECT_EQ(w->GetHeader()->GetPlan(), w->GetPlan()) << "the wrapper follows the live plan";
    EXPECT_EQ(NodeNumbered(*w->GetPlan(), lastNumber)->GetRow(), 3);
    EXPECT_EQ(w->Redo(), 1);
    EXPECT_EQ(NodeNumbered(*w->GetPlan(), lastNumber)->GetRow(), secondRow) << "redo moves it again";
    // After an undo, a new change drops the redo snapshot.
    EXPECT_EQ(w->Undo(), 1);
    last = NodeNumbered(*w->GetPlan(), lastNumber);
    Drag(*w, last->GetPosition(), RowUnder(*w->GetPlan(), last, 2));
    // Two snapshots existed and the undo stepped back from the second. The new drag drops that one
    // and adds its own, so the count stays at 2 and the position returns to 0.
    EXPECT_EQ(w->GetUndoHistory().Count(), 2);
    EXPECT_EQ(w->GetUndoHistory().Position(), 0);
}

// The snapshot's numbering and the destruction of what a step lets go wait
// until the picture is painted; then they run, and the history holds the
// clones it held before they waited.
TEST_F(DocumentWindow, TheHistoryFinishesItsWorkAfterThePainting)
{
    host.tool = std::make_unique<TSelectCmd>();
    auto w = Open(SmallPlan());
    // Handles the events left over from showing the window, so that pending work seen later comes
    // from the drag.
    QCoreApplication::processEvents(); // the window on the screen
    Tvertex* last = NodeNumbered(*w->GetPlan(), 5);
    ASSERT_NE(last, nullptr);
    const int lastNumber = last->GetNumber();
    Drag(*w, last->GetPosition(), RowUnder(*w->GetPlan(), last, 3));
    // An independent copy of the plan as dropped, taken before the history does its delayed work.
    // It is what the finished snapshot is measured against.
    const std::unique_ptr<Tpertgra> dropped(w->GetPlan()->Clone());
    ASSERT_EQ(w->GetUndoHistory().Count(), 1);
    EXPECT_TRUE(w->GetUndoHistory().HasPending());
    // repaint paints at once, without going through the event loop. That separates the painting
    // itself from the work that waits for the loop to run.
    w->PaintBox()->repaint();
    EXPECT_TRUE(w->GetUndoHistory().HasPending()) << "nothing runs inside the painting";
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->GetUndoHistory().HasPending());
    // The document state, which includes the file name, is copied over first, so that it cannot
    // decide the comparison and the rest of the plan must match.
    dropped->SetDocumentState(w->GetUndoHistory().Snapshot(0)->GetDocumentState());
    EXPECT_TRUE(w->GetUndoHistory().Snapshot(0)->IsEqual(dropped.get()));

    last = NodeNumbered(*w->GetPlan(), lastNumber);
    Drag(*w, last->GetPosition(), RowUnder(*w->GetPlan(), last, 5));
    EXPECT_EQ(w->Undo(), 1);
    EXPECT_TRUE(w->GetUndoHistory().HasPending()) << "the replaced plan waits";
    w->PaintBox()->repaint();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->GetUndoHistory().HasPending());
    EXPECT_EQ(NodeNumbered(*w->GetPlan(), lastNumber)->GetRow(), 3);
}

namespace {

// What the window shows of a plan and what a save of it writes.
struct ShownPlan {
    std::vector<std::pair<double, double>> nodes; // drawn positions, in node-list order
    std::vector<std::pair<double, double>> works; // x of each work line's start and end
    std::vector<std::uint32_t> pixels;
    std::string saved;
    // Compares exactly, without a tolerance for the doubles: undo has to bring back the stored
    // layout, and a layout computed afresh that merely comes close does not count.
    bool operator==(const ShownPlan&) const = default;
};

std::vector<std::uint32_t> PicturePixels(Tpertfm& w)
{
    std::vector<std::uint32_t> pixels;
    TBitmap& picture = w.GetPicture().GetBitmap();
    for (int y = 0; y < picture.Height(); ++y) {
        // ScanLine gives a pointer to one row, so the picture is copied row by row. The copy
        // covers the whole bitmap with its margin and stays unchanged when the window draws again.
        const std::uint32_t* line = picture.ScanLine(y);
        pixels.insert(pixels.end(), line, line + picture.Width());
    }
    return pixels;
}

ShownPlan Shown(Tpertfm& w, const std::string& path)
{
    ShownPlan s;
    Tpertgra& plan = *w.GetPlan();
    for (const Tvertex* v : plan.GetNodes()) {
        s.nodes.emplace_back(v->GetPosition().x, v->GetPosition().y);
        // Each work hangs in the list of the node it leaves, so walking the nodes meets each work
        // once and in a steady order.
        for (const Tedge* e = v->GetFirstWork(); e; e = e->GetNextWork())
            s.works.emplace_back(e->GetLineStart().x, e->GetLineEnd().x);
    }
    s.pixels = PicturePixels(w);
    // Each call overwrites the same file, so its bytes are read back before the next state is
    // saved.
    EXPECT_TRUE(TPertHeader(&plan).SaveToFile(path));
    s.saved = testsupport::ReadAll(path);
    return s;
}

} // namespace

// Space the layout put between crowded nodes is part of the picture: undo and
// redo bring back the plan as it was drawn and saved, not a narrower one.
TEST_F(DocumentWindow, UndoAndRedoShowThePlanAsItStood)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<Tpertgra>()> plan;
    } cases[] = {
        {"a half-day work between longer ones pushes its end node",
         [] {
             return TimeScaledChain({3.0, 0.5, 3.0});
         }},
        {"a bar link made in the Gantt chart leaves a dummy between nodes of one time",
         [] {
             auto plan = std::make_unique<Tpertgra>();
             PlanBuilder b(*plan);
             b.Calendar();
             // The link is made in the Gantt view and the plan is then switched to the network
             // view, so it has to be renumbered and refreshed a second time for the layout that
             // the test compares.
             plan->SetViewKind(0);
             b.Nodes(6);
             Tedge* a = b.Work(0, 1, 10.0);
             b.Work(1, 4, 3.0);
             b.Work(5, 2, 4.0);
             Tedge* after = b.Work(2, 3, 5.0);
             plan->RenumberAndRecalculate();
             plan->Refresh(TPertDrawMode());
             TPertHeader header(plan.get());
             // Without the link, node 1 falls at 10 and node 2 at 4. The link from a to after
             // brings them to one time, and the layout then has to space them apart.
             EXPECT_TRUE(CAdjGanttbarCmd::LinkBars(header, plan.get(), a, plan.get(), after));
             plan->SetViewKind(1);
             plan->RenumberAndRecalculate();
             plan->Refresh(TPertDrawMode());
             return plan;
         }},
    };
    testsupport::TempDir dir;
    const std::string path = dir.File("plan.prt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = Open(c.plan());
        // Without displacements the plan would look the same after a fresh layout, and the
        // comparison below would prove nothing.
        ASSERT_FALSE(w->GetPlan()->GetDisplacements().empty()) << "the layout spaced the nodes";
        // Stores the opening state as the first snapshot. The change below makes the second, which
        // is the least that an undo needs.
        w->StartHistory();
        const ShownPlan before = Shown(*w, path);
        // A later change: the first work lasts a day longer.
        Tedge* first = w->GetPlan()->GetNodes().front()->GetFirstWork();
        first->ChangeDuration(first->GetDuration() + 1.0, w->GetPlan(), false);
        w->RecomputeAndRedraw();
        ASSERT_EQ(w->GetUndoHistory().Count(), 2);
        const ShownPlan after = Shown(*w, path);
        // The change must be visible, otherwise an undo that did nothing would pass as well.
        ASSERT_FALSE(after == before);

        ASSERT_EQ(w->Undo(), 1);
        const ShownPlan undone = Shown(*w, path);
        EXPECT_EQ(undone.nodes, before.nodes);
        EXPECT_EQ(undone.works, before.works);
        // Pixels and saved bytes are compared as a bool, so a failure does not print the whole
        // contents.
        EXPECT_TRUE(undone.pixels == before.pixels) << "the same picture";
        EXPECT_TRUE(undone.saved == before.saved) << "the same saved bytes";
        ASSERT_EQ(w->Redo(), 1);
        const ShownPlan redone = Shown(*w, path);
        EXPECT_EQ(redone.nodes, after.nodes);
        EXPECT_EQ(redone.works, after.works);
        EXPECT_TRUE(redone.pixels == after.pixels) << "the same picture";
        EXPECT_TRUE(redone.saved == after.saved) << "the same saved bytes";
    }
}

// Stepping back and forth between two states shows the pictures drawn of them
// before; whatever happened in between, each picture is the one a redraw of
// the plan shown draws.
TEST_F(DocumentWindow, StepsBackAndForthShowThePictureARedrawDraws)
{
    const struct {
        const char* name;
        std::function<void(Tpertfm&)> between;
    } cases[] = {
        {"nothing", [](Tpertfm&) {}},
        {"a zoom step", [](Tpertfm& w) { w.ZoomIn(w.GetPlan()->GetNodes().back()->GetPosition(), 1.5); }},
        {"a scroll past the picture",
         [](Tpertfm& w) {
             // The zoom makes the drawing larger than the picture, so a scroll of 2500 pixels
             // leaves the part that was drawn.
             w.SetZoom(400.0);
             w.RedrawDocument();
             w.SetHorzPosition(w.GetHorzPosition() + 2500);
         }},
        {"a scroll within the picture",
         [](Tpertfm& w) {
             w.resize(300, 200);
             w.SetZoom(200.0);
             w.RedrawDocument();
             // Pictures of both states kept at this place first.
             ASSERT_EQ(w.Undo(), 1);
             ASSERT_EQ(w.Redo(), 1);
             // The position is read back because scrolling is limited by the size of the drawing:
             // if it stopped short of 100, the case would not test a scroll. A failed ASSERT
             // leaves only this lambda, not the whole test.
             w.SetHorzPosition(100);
             ASSERT_EQ(w.GetHorzPosition(), 100);
         }},
        {"a smaller window",
         [](Tpertfm& w) {
             w.resize(300, 200);
             QCoreApplication::processEvents();
             w.RedrawDocument();
         }},
        {"another name", [](Tpertfm& w) { w.GetPlan()->SetDocumentState({"other.prt", true, false}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = Open(SmallPlan());
        w->StartHistory();
        // A change that alters the picture without touching the schedule, so the two states can be
        // told apart by their pixels.
        w->GetPlan()->IncreaseRowHeight();
        w->RecomputeAndRedraw();
        ASSERT_EQ(w->GetUndoHistory().Count(), 2);
        // One step each way first, so that both states have been shown by a step before anything
        // happens in between.
        ASSERT_EQ(w->Undo(), 1);
        ASSERT_EQ(w->Redo(), 1);
        c.between(*w);
        for (const bool back : {true, false, true, false}) {
            SCOPED_TRACE(back ? "undo" : "redo");
            ASSERT_EQ(back ? w->Undo() : w->Redo(), 1);
            // The pixels are copied before the redraw, which draws into the same picture. The copy
            // is what the step showed, the redraw is what the plan really looks like.
            const std::vector<std::uint32_t> stepped = PicturePixels(*w);
            w->RedrawDocument();
            EXPECT_TRUE(stepped == PicturePixels(*w));
            QCoreApplication::processEvents(); // the clones of the next steps made ready
        }
    }
}

TEST_F(DocumentWindow, UndoWithoutHistoryDoesNothing)
{
    auto w = Open(SmallPlan());
    const Tpertgra* plan = w->GetPlan();
    EXPECT_EQ(w->Undo(), 0);
    EXPECT_EQ(w->Redo(), 0);
    // Snapshots hold whole states, the current one included. A single snapshot is therefore the
    // state already shown, and undo finds nothing before it.
    w->PushUndo(w->GetPlan());
    EXPECT_EQ(w->Undo(), 0) << "one snapshot is no history to step";
    EXPECT_EQ(w->GetPlan(), plan);
}

TEST_F(DocumentWindow, ReplacingThePlanResetsTheToolAndDropsTheHoverCommand)
{
    host.tool = std::make_unique<TSelectCmd>();
    // The host keeps ownership and the tool is not exchanged in this test, so the plain pointer
    // stays valid through all replacements.
    auto* select = static_cast<TSelectCmd*>(host.tool.get());
    auto w = Open(SmallPlan());
    // Two snapshots of the same plan are enough here: they allow one undo and then one redo, and
    // the drawn positions stay put so that the press point can be reused.
    w->PushUndo(w->GetPlan());
    w->PushUndo(w->GetPlan());
    // A press on a node leaves the tool holding it.
    const TPosition2D at = NodeNumbered(*w->GetPlan(), 3)->GetPosition();
    w->PaintBoxMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, static_cast<int>(at.x),
                         static_cast<int>(at.y));
    ASSERT_NE(select->GetPressNode(), nullptr);
    w->SetHoverCommand(std::make_unique<ScriptedCommand>());
    const struct {
        const char* name;
        std::function<void(Tpertfm&)> replace;
    } cases[] = {
        {"undo", [](Tpertfm& f) { EXPECT_EQ(f.Undo(), 1); }},
        {"redo", [](Tpertfm& f) { EXPECT_EQ(f.Redo(), 1); }},
        {"open", [](Tpertfm& f) { f.ReplacePlan(SmallPlan()); }},
    };
    for (const auto& c : cases) {
        // Each replacement clears both the tool's press and the hover command, so both are set up
        // again for the next case.
        w->PaintBoxMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, static_cast<int>(at.x),
                             static_cast<int>(at.y));
        w->SetHoverCommand(std::make_unique<ScriptedCommand>());
        c.replace(*w);
        // The pressed node belongs to the plan that went. A tool that kept the pointer would
        // follow it into a destroyed plan at the next move.
        EXPECT_EQ(select->GetPressNode(), nullptr) << c.name;
        EXPECT_EQ(select->GetPressCount(), 0) << c.name;
        EXPECT_EQ(w->GetHoverCommand(), nullptr) << c.name;
        EXPECT_EQ(w->GetHoveredNode(), nullptr) << c.name;
    }
}

TEST_F(DocumentWindow, WhatEachCommandResultLeadsTo)
{
    // view kind, hover or tool, the command's press / release results, snapshots after press and after release.
    const struct {
        const char* name;
        int viewKind;
        bool hover;
        std::int32_t down, up;
        // Totals in the history, not increases: a hover change on the press gives 1 after the
        // press and still 1 after a release that changes nothing.
        int afterDown, afterUp;
    } cases[] = {
        {"a tool's press never records", 1, false, 1, 0, 0, 0},
        {"a tool's change on release records", 1, false, 0, 1, 0, 1},
        {"a tool's -1 is no change", 1, false, 0, -1, 0, 0},
        {"a hover command's press change records", 1, true, 1, 0, 1, 1},
        {"a hover command's release change records", 1, true, 0, 1, 0, 1},
        {"in the Gantt chart too", 0, false, 0, 1, 0, 1},
    };
    for (const auto& c : cases) {
        // Removes the command of the previous case, which would otherwise remain the tool beside a
        // hover command.
        host.tool.reset();
        auto cmd = std::make_unique<ScriptedCommand>();
        cmd->downResult = c.down;
        cmd->upResult = c.up;
        // The command is moved into the window or the host below, and this pointer is how the test
        // still reads its counters.
        ScriptedCommand* script = cmd.get();
        auto w = Open(SmallPlan(c.viewKind));
        if (c.hover) w->SetHoverCommand(std::move(cmd));
        else host.tool = std::move(cmd);
        w->PaintBoxMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, 30, 30);
        EXPECT_EQ(w->GetUndoHistory().Count(), c.afterDown) << c.name;
        w->PaintBoxMouseUp(Qt::LeftButton, Qt::NoButton, Qt::NoModifier, 30, 30);
        EXPECT_EQ(w->GetUndoHistory().Count(), c.afterUp) << c.name;
        // Exactly one call each: the window must neither swallow the event nor offer it twice.
        EXPECT_EQ(script->downs, 1) << c.name;
        EXPECT_EQ(script->ups, 1) << c.name;
    }
}

TEST_F(DocumentWindow, LogicalViewRecordsOnlyWhenThePlanDiffers)
{
    auto cmd = std::make_unique<ScriptedCommand>();
    cmd->upResult = 1;
    ScriptedCommand* script = cmd.get();
    host.tool = std::move(cmd);
    auto w = Open(SmallPlan(2));
    // The command reports a change on every release, so whether a snapshot is added depends only
    // on the comparison with the plan recorded last.
    auto click = [&] {
        w->PaintBoxMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, 30, 30);
        w->PaintBoxMouseUp(Qt::LeftButton, Qt::NoButton, Qt::NoModifier, 30, 30);
    };
    click();
    EXPECT_EQ(w->GetUndoHistory().Count(), 1) << "the first change is recorded";
    click();
    EXPECT_EQ(w->GetUndoHistory().Count(), 1) << "an unchanged plan is not recorded again";
    // The title is altered within the release itself, so the plan differs from the last snapshot
    // by the time the window compares them.
    script->onUp = [](Tpertgra* plan) { plan->SetTitle("changed"); };
    click();
    EXPECT_EQ(w->GetUndoHistory().Count(), 2);
}

TEST_F(DocumentWindow, MiddleButtonPansAndNeverReachesACommand)
{
    auto cmd = std::make_unique<ScriptedCommand>();
    ScriptedCommand* script = cmd.get();
    host.tool = std::move(cmd);
    auto w = Open(SmallPlan());
    // At 200 % in a small window the drawing is larger than the view. Without that room the scroll
    // positions of 100 could not be set.
    w->SetZoom(200.0);
    w->resize(300, 200);
    w->RedrawDocument();
    w->SetHorzPosition(100);
    w->SetVertPosition(100);
    w->PaintBoxMouseDown(Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier, 200, 200);
    EXPECT_EQ(w->GetPanner().GetPressCount(), 1);
    // Plan points at 200 %: 40 pixels are 20 units, of which 0.75 is 15.
    w->PaintBoxMouseMove(Qt::MiddleButton, Qt::NoModifier, 240, 200);
    // The drag to the right moves the view to the left: 100 - 15 = 85. The vertical position
    // stays, as the pointer's y did not change.
    EXPECT_EQ(w->GetHorzPosition(), 85);
    EXPECT_EQ(w->GetVertPosition(), 100);
    // A left press while the middle is held belongs to the pan and stops it.
    w->PaintBoxMouseDown(Qt::LeftButton, Qt::MiddleButton | Qt::LeftButton, Qt::NoModifier, 240, 200);
    EXPECT_EQ(w->GetPanner().GetPressCount(), 2);
    w->PaintBoxMouseMove(Qt::MiddleButton | Qt::LeftButton, Qt::NoModifier, 300, 200);
    // The pointer went another 60 pixels to the right, but the second press has stopped the pan.
    EXPECT_EQ(w->GetHorzPosition(), 85);
    // The held set is empty at this release, and the press count falls from 2 straight to 0.
    w->PaintBoxMouseUp(Qt::MiddleButton, Qt::NoButton, Qt::NoModifier, 300, 200);
    EXPECT_EQ(w->GetPanner().GetPressCount(), 0);
    EXPECT_EQ(script->downs, 0);
    EXPECT_EQ(script->moves, 0);
    EXPECT_EQ(script->ups, 0);
    EXPECT_EQ(w->GetUndoHistory().Count(), 0);
}

TEST_F(DocumentWindow, ResourceViewTakesNoMouse)
{
    auto cmd = std::make_unique<ScriptedCommand>();
    ScriptedCommand* script = cmd.get();
    host.tool = std::move(cmd);
    auto w = Open(SmallPlan(3));
    w->PaintBoxMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, 30, 30);
    w->PaintBoxMouseMove(Qt::LeftButton, Qt::NoModifier, 40, 30);
    w->PaintBoxMouseUp(Qt::LeftButton, Qt::NoButton, Qt::NoModifier, 40, 30);
    w->PaintBoxDoubleClick();
    // The counters only grow, so a sum of 0 means that none of the four calls was made.
    EXPECT_EQ(script->downs + script->moves + script->ups + script->doubleClicks, 0);
}

TEST_F(DocumentWindow, DoubleClickGoesToTheHoverCommandFirst)
{
    const struct {
        std::int32_t hoverResult; // none when 99
        std::int32_t toolResult;
        int hoverCalls, toolCalls, snapshots;
    } cases[] = {
        {99, 1, 0, 1, 1}, {99, 0, 0, 1, 0}, {1, 1, 1, 0, 1}, {0, 1, 1, 0, 1}, {-1, 1, 1, 1, 1}, {-1, -1, 1, 1, 0},
    };
    // Only a hover result of -1 passes the double-click on to the tool. The two also differ at 0:
    // from the hover command it still leads to a snapshot, as in the row {0, 1, 1, 0, 1}, while
    // from the tool it records nothing.
    for (const auto& c : cases) {
        auto tool = std::make_unique<ScriptedCommand>();
        tool->doubleClickResult = c.toolResult;
        ScriptedCommand* toolScript = tool.get();
        host.tool = std::move(tool);
        auto w = Open(SmallPlan());
        ScriptedCommand* hoverScript = nullptr;
        if (c.hoverResult != 99) {
            auto hover = std::make_unique<ScriptedCommand>();
            hover->doubleClickResult = c.hoverResult;
            hoverScript = hover.get();
            w->SetHoverCommand(std::move(hover));
        }
        w->PaintBoxDoubleClick();
        EXPECT_EQ(hoverScript ? hoverScript->doubleClicks : 0, c.hoverCalls) << c.hoverResult << "/" << c.toolResult;
        EXPECT_EQ(toolScript->doubleClicks, c.toolCalls) << c.hoverResult << "/" << c.toolResult;
        EXPECT_EQ(w->GetUndoHistory().Count(), c.snapshots) << c.hoverResult << "/" << c.toolResult;
    }
}

TEST_F(DocumentWindow, ZoomLimitsAndTheWheel)
{
    auto w = Open(SmallPlan());
    const TPosition2D p(50, 50);
    w->SetZoom(190.0);
    // 190 times 1.1 would be 209, so this step meets the limit. The next call starts at the limit
    // and must stay there.
    w->ZoomIn(p, 1.1);
    EXPECT_DOUBLE_EQ(w->GetZoom(), 200.0) << "capped, not 209";
    w->ZoomIn(p, 1.1);
    EXPECT_DOUBLE_EQ(w->GetZoom(), 200.0);
    w->SetZoom(100.0);
    w->RedrawDocument();
    w->ZoomOut(p, 1.1);
    EXPECT_DOUBLE_EQ(w->GetZoom(), 100.0) << "the whole drawing is visible at 100 %";

    // With Shift one notch does nothing, the second zooms about the pointer.
    w->PaintBoxMouseMove(Qt::NoButton, Qt::NoModifier, 50, 50);
    // One wheel notch is a delta of 120. Two notches make one zoom step of 1.1, which takes 100 to
    // 110 and not to 121.
    w->ScrollBoxWheel(120, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(w->GetZoom(), 100.0);
    w->ScrollBoxWheel(120, Qt::ShiftModifier);
    EXPECT_NEAR(w->GetZoom(), 110.0, 1e-9);

    // Without Shift each notch scrolls 16 pixels.
    w->resize(300, 200);
    // The smaller window and the larger zoom give the drawing room to scroll. A negative delta
    // scrolls down, 40 + 16 = 56, and the opposite notch returns to 40.
    w->SetZoom(200.0);
    w->RedrawDocument();
    w->SetVertPosition(40);
    w->ScrollBoxWheel(-120, Qt::NoModifier);
    EXPECT_EQ(w->GetVertPosition(), 56);
    w->ScrollBoxWheel(120, Qt::NoModifier);
    EXPECT_EQ(w->GetVertPosition(), 40);
}

TEST_F(DocumentWindow, ZoomKeepsThePointUnderTheSamePlace)
{
    auto w = Open(SmallPlan());
    w->resize(300, 200);
    w->SetZoom(150.0);
    w->RedrawDocument();
    w->SetHorzPosition(20);
    const TPosition2D p(100, 60);
    double x = p.x, y = p.y;
    w->ModelToPixel(x, y);
    // ModelToPixel gives pixels of the whole drawing. Taking off the scroll position leaves the
    // place within the visible window, which is what the zoom has to keep.
    const int before = static_cast<int>(x) - w->GetHorzPosition();
    w->ZoomIn(p, 1.1);
    x = p.x, y = p.y;
    w->ModelToPixel(x, y);
    // Scroll positions are whole pixels, so the point may land one pixel away from where it was.
    EXPECT_NEAR(static_cast<int>(x) - w->GetHorzPosition(), before, 1);
    double back = x, backY = y;
    // PixelToModel must undo ModelToPixel at the new zoom as well. Both convert their arguments in
    // place, which is why copies are passed here.
    w->PixelToModel(back, backY);
    EXPECT_NEAR(back, p.x, 1.0);
}

TEST_F(DocumentWindow, CloseQuestion)
{
    const struct {
        bool modified;
        // The file name chooses the path: a plan named ~TMP is asked about even when unmodified,
        // and Yes goes to Save As, not to Save. If Save As writes nothing, the window stays open.
        const char* file;
        int answer; // 0: no question expected
        bool saveAsWrites;
        bool closes;
        int saves, savesAs;
    } cases[] = {
        {false, "plan.prt", 0, true, true, 0, 0},
        {true, "plan.prt", IDYES, true, true, 1, 0},
        {true, "plan.prt", IDNO, true, true, 0, 0},
        {true, "plan.prt", IDCANCEL, true, false, 0, 0},
        {false, "/somewhere/~TMP", IDYES, true, true, 0, 1},
        {false, "/somewhere/~TMP", IDYES, false, false, 0, 1},
        {false, "/somewhere/~TMP", IDNO, true, true, 0, 0},
    };
    for (const auto& c : cases) {
        // A new host for each case, so that the save counters start at zero.
        Host local;
        local.saveAsWrites = c.saveAsWrites;
        Tpertfm w(SmallPlan(), &local);
        // The question names the window's title, not the file: the ~TMP cases are asked about
        // plan.prt too.
        w.setWindowTitle("plan.prt");
        w.GetPlan()->SetFileName(c.file);
        w.GetPlan()->SetModified(c.modified);
        TScriptedMessageBoxes boxes;
        if (c.answer) boxes.Answer(c.answer);
        EXPECT_EQ(w.CanClose(), c.closes) << c.file << " " << c.answer;
        // Must stop the test on failure, since the first message is read right after it.
        ASSERT_EQ(boxes.Messages().size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(boxes.Messages()[0].Text, u"是否保存plan.prt?");
            EXPECT_EQ(boxes.Messages()[0].Caption, msg::CaptionExit);
            EXPECT_EQ(boxes.Messages()[0].Flags, MB_YESNOCANCEL | MB_ICONQUESTION);
        }
        EXPECT_EQ(local.saves, c.saves);
        EXPECT_EQ(local.savesAs, c.savesAs);
    }
}

// A host that answers the close question itself.
struct AnsweringHost : Host {
    bool answer = true;
    int questions = 0;
    // Replaces the host's default answer, so the window gets a plain yes or no and no message box
    // is involved.
    bool QueryClose(Tpertfm&) override
    {
        ++questions;
        return answer;
    }
};

TEST_F(DocumentWindow, CloseAsksItsHostOnceAndFollowsTheAnswer)
{
    for (const bool answer : {true, false}) {
        // This host hides the fixture's own of the same name, and it is the one given to the
        // window.
        AnsweringHost host;
        host.answer = answer;
        Tpertfm w(SmallPlan(), &host);
        w.GetPlan()->SetFileName("plan.prt");
        w.GetPlan()->SetModified(true);
        TScriptedMessageBoxes boxes;
        EXPECT_EQ(w.close(), answer);
        EXPECT_EQ(host.questions, 1);
        // The host's answer stands: the window asks nothing of its own.
        EXPECT_TRUE(boxes.Messages().empty());
        // A window that closed has given up its plan, so GetPlan returns null. After a refusal the
        // plan must still be there.
        EXPECT_EQ(w.GetPlan() == nullptr, answer);
    }
}

TEST_F(DocumentWindow, CloseWithoutAMainWindowAsksTheDefaultQuestion)
{
    const struct {
        const char* file;
        int answer;
        bool closes;
    } cases[] = {
        {"plan.prt", IDYES, true},
        {"plan.prt", IDNO, true},
        {"plan.prt", IDCANCEL, false},
        // Nothing can give the temporary copy a name: Yes keeps it open.
        {"/somewhere/~TMP", IDYES, false},
        {"/somewhere/~TMP", IDNO, true},
    };
    for (const auto& c : cases) {
        // No host is passed, so the window has to put the question and act on the answer by
        // itself.
        Tpertfm w(SmallPlan());
        w.GetPlan()->SetFileName(c.file);
        w.GetPlan()->SetModified(true);
        TScriptedMessageBoxes boxes;
        boxes.Answer(c.answer);
        EXPECT_EQ(w.close(), c.closes) << c.file << " " << c.answer;
        // One close asks one question, also when the answer keeps the window open.
        EXPECT_EQ(boxes.Messages().size(), 1u);
    }
}

TEST_F(DocumentWindow, StatusBarDatesFollowTheAxis)
{
    auto w = Open(SmallPlan());
    Tpertgra& plan = *w->GetPlan();
    // The node ends 4 + 3 working days after the start; calendar days 5 and 6
    // rest, so it stands where the 10th calendar day begins, 2024-01-10
    // (counting its working days as calendar days would give 2024-01-08).
    Tvertex* node = nullptr;
    // The time can be compared exactly, because 4 and 3 are whole numbers that a float holds
    // without error. The other nodes stand at 0, 4, 10 and 15, so only one matches.
    for (Tvertex* v : plan.GetNodes())
        if (v->GetTime() == 7.0f) node = v;
    ASSERT_NE(node, nullptr);
    const TPosition2D at = node->GetPosition();
    w->PaintBoxMouseMove(Qt::NoButton, Qt::NoModifier, static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_EQ(w->GetHoveredNode(), node);
    EXPECT_EQ(host.panels[0], QStringLiteral("当前时间:2024-01-10"));
    Tedge* work = plan.WorkAtPoint(at);
    ASSERT_NE(work, nullptr) << "the node stands on a work's line";
    EXPECT_EQ(w->GetHoveredWork(), work);
    EXPECT_EQ(host.panels[1],
              QStringLiteral("当前工作名称：") + QString::fromStdU16String(platform::GbkToUtf16(work->GetName())));
    EXPECT_EQ(host.panels[2], QStringLiteral("开工时间:2024-01-01"));
    EXPECT_EQ(host.panels[4], QStringLiteral("总工期:") +
                                  QString::fromStdString(FormatNumber(plan.GetProjectEndForDisplay(), 4, 2, false)) +
                                  QStringLiteral("天"));
    // Only the beginning is compared, so this line checks the label and the month but not the day.
    EXPECT_TRUE(host.panels[3].startsWith(QStringLiteral("结束时间:2024-01-")));

    // Away from nodes and works: no work name, the date at the pointer's x.
    const TPosition2D free(at.x + 3, plan.GetChartTop() + 4.5 * plan.GetRowHeight());
    w->PaintBoxMouseMove(Qt::NoButton, Qt::NoModifier, static_cast<int>(free.x), static_cast<int>(free.y));
    EXPECT_EQ(w->GetHoveredWork(), nullptr);
    EXPECT_EQ(host.panels[1], QString());
    EXPECT_EQ(host.panels[0], QStringLiteral("当前时间:2024-01-10"));
}

TEST(CustomBitmap, SizeRule)
{
    const struct {
        // Sizes are cut to whole pixels, 850.9 to 850, and a negative side becomes 0. From 300
        // million pixels on, both sides become 15000, whatever the shape: 1e9 by 1 turns into a
        // square as well.
        double w, h;
        int fw, fh;
    } cases[] = {
        {0, 0, 0, 0},
        {850.9, 640.2, 850, 640},
        {-5, 20, 0, 20},
        {20000, 14999, 20000, 14999}, // 299.98 million pixels
        {20000, 15000, 15000, 15000}, // 300 million
        {1e9, 1, 15000, 15000},
    };
    for (const auto& c : cases) {
        // Starts at -1, a value no case expects, so a result that was never written would show
        // even where 0 is expected.
        int w = -1, h = -1;
        TCustombitmap::FitSize(c.w, c.h, w, h);
        EXPECT_EQ(w, c.fw) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.fh) << c.w << "x" << c.h;
    }
    TCustombitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 2000);
    bitmap.SetSize(0, 0);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    bitmap.SetSize(300.7, 200.2);
    EXPECT_EQ(bitmap.Width(), 300);
    EXPECT_EQ(bitmap.Height(), 200);
}

TEST(CustomBitmap, FollowsTheViewOverALargerDrawing)
{
    TCustombitmap bitmap; // 2000 by 2000
    const struct {
        // The steps share one bitmap and each starts from the origin the last one left, so their
        // order matters. At 1100 the view ends at 1900 and is still covered. At 1500 it would end
        // at 2300, so the bitmap now starts at 1500.
        double x, y;
        bool moved;
        int ox, oy;
    } steps[] = {
        {0, 0, false, 0, 0},        {1100, 0, false, 0, 0},   {1500, 0, true, 1500, 0}, {1600, 1400, true, 1500, 1400},
        {100, 1400, true, 0, 1400}, {5000, 0, true, 5000, 0}, {3000, 0, true, 1800, 0},
    };
    for (const auto& s : steps) {
        // Each axis moves on its own and only when the view leaves it. Moving back puts the view
        // at the far end of the bitmap: from 5000 to 3000 the new origin is 3000 + 800 - 2000 =
        // 1800. For 100 the same sum is negative and the origin becomes 0.
        EXPECT_EQ(bitmap.FollowView(s.x, s.y, 800, 700), s.moved) << s.x << "," << s.y;
        EXPECT_EQ(bitmap.OriginX(), s.ox) << s.x << "," << s.y;
        EXPECT_EQ(bitmap.OriginY(), s.oy) << s.x << "," << s.y;
    }
}

TEST_F(DocumentWindow, DrawnOffscreen)
{
    auto w = Open(SmallPlan());
    EXPECT_TRUE(w->GetPlan()->IsModified()) << "every redraw marks the plan modified";
    // The drawing fits the window here, so the picture is measured from the paint box plus 50. In
    // a long drawing it is the visible area plus kPictureMargin instead.
    EXPECT_EQ(w->GetPicture().Width(), w->PaintBox()->width() + 50);
    EXPECT_EQ(w->GetPicture().Height(), w->PaintBox()->height() + 50);
    // The screen shows the picture; the background is the plan's.
    const TColor background = w->GetPlan()->GetBackgroundColor(kOutputScreen);
    // Two pixels in from the corner lies within the extra 50, where the plan itself draws nothing.
    EXPECT_EQ(w->GetScreen().Pixel(w->GetPicture().Width() - 2, w->GetPicture().Height() - 2), background);
    QImage shot = w->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(TestOutputPath("document_window.png"))));
}

// Each view drawn into the window, and a rubber band in the middle of its
// drag, written as PNG files to look at.
TEST_F(DocumentWindow, EveryViewDrawnOffscreen)
{
    const struct {
        int kind;
        const char* file;
    } views[] = {{0, "document_window_gantt.png"},
                 {1, "document_window_network.png"},
                 {2, "document_window_logical.png"},
                 {3, "document_window_resources.png"}};
    for (const auto& v : views) {
        auto w = Open(SmallPlan(v.kind));
        EXPECT_EQ(w->GetPlan()->GetViewKind(), v.kind);
        const TColor background = w->GetPlan()->GetBackgroundColor(kOutputScreen);
        // Something besides the background was drawn into the image.
        bool drawn = false;
        TBitmap& screen = w->GetScreen();
        // Looks at every third pixel of the upper left 400 by 300 and stops at the first that
        // differs from the background.
        for (int y = 0; y < 300 && !drawn; y += 3)
            for (int x = 0; x < 400 && !drawn; x += 3) drawn = screen.Pixel(x, y) != background;
        EXPECT_TRUE(drawn) << v.file;
        EXPECT_TRUE(w->grab().toImage().save(QString::fromStdString(TestOutputPath(v.file))));
    }

    host.tool = std::make_unique<TSelectCmd>();
    auto w = Open(SmallPlan(1));
    // A spot where neither a node nor a work is hit, so the select tool starts a band instead of a
    // drag.
    const int x0 = 60, y0 = 170;
    w->PaintBoxMouseMove(Qt::NoButton, Qt::NoModifier, x0, y0);
    w->PaintBoxMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, x0, y0);
    w->PaintBoxMouseMove(Qt::LeftButton, Qt::NoModifier, 200, 230);
    w->PaintBoxMouseMove(Qt::LeftButton, Qt::NoModifier, 300, 290);
    // The band of the last move is in the screen image, the one before erased.
    TBitmap& screen = w->GetScreen();
    TBitmap& picture = w->GetPicture().GetBitmap();
    // The band is drawn on the screen image only, so the pixels that differ from the picture are
    // those of the band. The rows from 175 to 284 leave out its horizontal edges at 170 and 290.
    auto changedInColumn = [&](int x) {
        int changed = 0;
        for (int y = 175; y < 285; ++y) changed += screen.Pixel(x, y) != picture.Pixel(x, y);
        return changed;
    };
    // More than 20 of the 110 rows is enough, so an edge drawn with gaps passes too. The edge of a
    // band that ends at 300 is looked for in column 299, that of the earlier one in column 199.
    EXPECT_GT(changedInColumn(299), 20) << "the band's right edge";
    EXPECT_EQ(changedInColumn(199), 0) << "the earlier band's edge is gone";
    EXPECT_TRUE(w->grab().toImage().save(QString::fromStdString(TestOutputPath("document_window_rubber_band.png"))));
    w->PaintBoxMouseUp(Qt::LeftButton, Qt::NoButton, Qt::NoModifier, 300, 290);
    EXPECT_FALSE(w->GetPlan()->GetSelectedWorks().empty());
    EXPECT_EQ(w->GetUndoHistory().Count(), 0) << "a selection is no change";
    EXPECT_EQ(changedInColumn(299), 0) << "the release repaints without the band";
    EXPECT_TRUE(w->grab().toImage().save(QString::fromStdString(TestOutputPath("document_window_selected.png"))));
}

// A drawing much larger than the window: the picture covers the visible area
// and a margin, and follows the view when it scrolls past it, without
// marking the plan modified.
TEST_F(DocumentWindow, PictureFollowsTheView)
{
    auto w = OpenLongDrawing();
    const QSize view = w->ScrollBox()->viewport()->size();
    // The paint box has to be wider than the picture can be, otherwise the picture would cover
    // everything and never need to move.
    ASSERT_GT(w->PaintBox()->width(), view.width() + Tpertfm::kPictureMargin);
    EXPECT_EQ(w->GetPicture().Width(), view.width() + Tpertfm::kPictureMargin);
    EXPECT_EQ(w->GetPicture().OriginX(), 0);
    // Opening the window has redrawn the plan and thereby marked it modified. Cleared here, so
    // that the later check sees only what the scroll does.
    w->GetPlan()->SetModified(false);
    // The furthest scroll position to the right, where the view ends with the paint box.
    const int far = w->PaintBox()->width() - view.width();
    w->SetHorzPosition(far);
    EXPECT_EQ(w->GetPicture().OriginX(), w->GetHorzPosition()) << "the picture moved with the view";
    EXPECT_FALSE(w->GetPlan()->IsModified()) << "following the view is no redraw of the plan";
    // Plan points still map onto the right pixels of the moved picture: a
    // press on the last node finds it.
    host.tool = std::make_unique<TSelectCmd>();
    Tvertex* last = nullptr;
    for (Tvertex* v : w->GetPlan()->GetNodes())
        if (!last || v->GetPosition().x > last->GetPosition().x) last = v;
    double px = last->GetPosition().x, py = last->GetPosition().y;
    // At 200 % plan units are no longer pixels, so the node's position is converted in place
    // before the press. The result counts from the start of the paint box, not from the moved
    // picture.
    w->ModelToPixel(px, py);
    w->PaintBoxMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, static_cast<int>(px), static_cast<int>(py));
    EXPECT_EQ(static_cast<TSelectCmd*>(host.tool.get())->GetPressNode(), last);
    EXPECT_TRUE(w->grab().toImage().save(QString::fromStdString(TestOutputPath("document_window_scrolled.png"))));
}

// A redraw clears the margin around what it paints, whatever an earlier
// painting or scroll left there: the planner scrolls into it later.
TEST_F(DocumentWindow, RedrawClearsTheMarginAroundTheView)
{
    auto w = OpenLongDrawing();
    // The view scrolled within the picture: the strip it uncovers is painted
    // and the part it left keeps the drawing.
    w->SetHorzPosition(300);
    ASSERT_EQ(w->GetPicture().OriginX(), 0) << "the picture did not move";
    w->RedrawDocument();
    TCustombitmap& picture = w->GetPicture();
    TBitmap& image = picture.GetBitmap();
    const TColor background = w->GetPlan()->GetBackgroundColor(kOutputScreen);
    const QSize view = w->ScrollBox()->viewport()->size();
    // The visible area in pixels of the paint box. Picture pixels are shifted by the picture's
    // origin before they are compared with it.
    const TRect shown(w->GetHorzPosition(), w->GetVertPosition(), w->GetHorzPosition() + view.width(),
                      w->GetVertPosition() + view.height());
    int drawn = 0, leftOver = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const bool inside = x + picture.OriginX() >= shown.Left && x + picture.OriginX() < shown.Right &&
                                y + picture.OriginY() >= shown.Top && y + picture.OriginY() < shown.Bottom;
            (inside ? drawn : leftOver) += image.Pixel(x, y) != background;
        }
    // Guards the check after it: an image that was empty altogether would also have nothing left
    // over.
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(leftOver, 0);
}

// Real mouse events of the paint box: a double click reaches the command as
// down, up, double-click, down, up, with the flags of each.
TEST_F(DocumentWindow, QtMouseEventsInTheCommandsOrder)
{
    auto cmd = std::make_unique<ScriptedCommand>();
    ScriptedCommand* script = cmd.get();
    host.tool = std::move(cmd);
    auto w = Open(SmallPlan());
    QWidget* box = w->PaintBox();
    const QPointF at(40, 40);
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        // Sent through the widget and not by calling the window's handlers, so the translation of
        // Qt events into command calls is part of the test.
        QMouseEvent e(type, at, box->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    // The double-click event alone yields two letters, c and then d, because it also stands for
    // the second press. The rest map one to one: d, u, then c and d, u, m.
    EXPECT_EQ(script->order, "ducdum");
    EXPECT_EQ(w->GetMouseDownPoint().x, 40);
    EXPECT_EQ(w->GetMouseMovePoint().y, 40);
}

} // namespace

// A new plan draws nothing but its background, in every view: the add tool,
// which the New command chooses, tells the planner how to begin at the first
// move over the window, until the next redraw.
TEST_F(DocumentWindow, NewPlanShowsTheAddHintAtTheFirstMove)
{
    for (int kind : {1, 2, 0}) {
        SCOPED_TRACE(kind);
        auto plan = std::make_unique<Tpertgra>();
        plan->SetViewKind(kind);
        // The command is made from the plan before the plan moves into the window. The move hands
        // over ownership but leaves the object where it is, so the command's pointer stays valid.
        host.tool = TSetpertCommand::CreateAddCommand(plan.get());
        auto w = Open(std::move(plan));
        TBitmap& screen = w->GetScreen();
        const TColor background = w->GetPlan()->GetBackgroundColor(kOutputScreen);
        // The box of the hint: light blue behind blue writing.
        auto count = [&](TColor colour) {
            int n = 0;
            // Counts over an area of 250 by 20 pixels, 5000 in all, well away from the pointer at
            // 400, 300.
            for (int y = 50; y < 70; ++y)
                for (int x = 50; x < 300; ++x) n += screen.Pixel(x, y) == colour;
            return n;
        };
        EXPECT_EQ(count(background), 250 * 20) << "nothing before the mouse moves";
        w->PaintBoxMouseMove(Qt::NoButton, Qt::NoModifier, 400, 300);
        // At least a third of the 5000 pixels, more than 1666, must be the box colour, and the
        // next check wants over 200 for the writing. No exact numbers are asked, since glyph
        // shapes depend on the font.
        EXPECT_GT(count(RGBColor(240, 248, 255)), 250 * 20 / 3);
        EXPECT_GT(count(clBlue), 200);
        // The hint's box covers the counted area completely, so no background may show through.
        EXPECT_EQ(count(background), 0);
        EXPECT_TRUE(w->grab().toImage().save(
            QString::fromStdString(TestOutputPath("document_window_new_plan_" + std::to_string(kind) + ".png"))));
        w->RedrawDocument();
        // The redraw renews the picture, and the repaint carries it to the screen image, which is
        // what the counter reads.
        w->RepaintPaintBox();
        EXPECT_EQ(count(background), 250 * 20) << "a redraw takes the hint away";
    }
}
