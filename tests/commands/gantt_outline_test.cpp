// The Gantt outline: moving selected rows up and down, raising and lowering
// them one level, folding a parent at its expand box, dragging rows by their
// number cell, and the hover commands' choosers.
#include "commands/command_factory.h"
#include "commands/gantt_outline.h"
#include "commands/move_gantt_rows_cmd.h"
#include "core/messages.h"
#include "core/text_layout.h"
#include "platform/canvas.h"
#include "platform/messagebox.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Three levels: A, B, C (C1 (G), C2), D, with C and C1 expanded.
struct OutlinePlan : gantttest::GanttPlan {
    Tedge* g = nullptr;
    // Hangs G under C1, which becomes a parent inside C's child plan, so the outline has three
    // levels. The inner plan is numbered and calculated before the whole plan. Refresh comes last,
    // and the expand box test reads its cell positions from that layout without rebuilding the
    // rows itself.
    OutlinePlan()
    {
        Tpertgra* child = c1->GetOrCreateSubNetwork(c->GetSubNetwork());
        filetest::Net net(*child, 2);
        g = net.Work(0, 1, 1, "G");
        g->SetWorkNumber(1);
        child->RenumberAndRecalculate();
        c1->SetExpanded(1);
        plan->RenumberAndRecalculate();
        plan->Refresh(TPertDrawMode());
    }
};

// Rebuilds the rows first, so the text shows the tree as it stands after an operation and leaves
// out the children of folded parents. Each level adds two spaces after the comma: G at level 2
// under C1 at level 1 reads "  C1,    G".
std::string Outline(Tpertgra& plan)
{
    plan.RebuildGanttRows();
    const TListGanttEdgeRow& rows = plan.GetGantt()->rows;
    std::string text;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const TGanttEdgeRow* row = rows.GetItem(i);
        if (!text.empty()) text += ",";
        for (int level = 0; level < row->GetLevel(); ++level) text += "  ";
        text += row->GetWork()->GetWorkdata()->name;
    }
    return text;
}

// Every parent spans its child plan, and every plan is numbered 1..n.
void ExpectOutlineRepaired(Tpertgra& plan, const char* what)
{
    // Only the rows are rebuilt here. Durations are compared as they stand, so callers run
    // RenumberAndRecalculate first.
    plan.RebuildGanttRows();
    const TListGanttEdgeRow& rows = plan.GetGantt()->rows;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const Tedge* work = rows.GetItem(i)->GetWork();
        if (const Tpertgra* child = work->GetSubNetwork()) {
            // Works without a child plan are skipped. The tolerance absorbs rounding, since both
            // sides are calculated doubles.
            EXPECT_NEAR(work->GetDuration(), child->GetProjectEnd(false), 1e-8)
                << what << ": " << work->GetWorkdata()->name;
        }
    }
}

// The outline of an untouched OutlinePlan. The drag cases below keep c_str() pointers into it,
// which stay valid because the string is constant and lives as long as the program.
const std::string kStartOutline = "A,B,C,  C1,    G,  C2,D";

} // namespace

// Rows: 0 A, 1 B, 2 C, 3 C1, 4 G, 5 C2, 6 D. Every work but G has links.
TEST(GanttOutline, MovesRaisesAndLowersTheSelectedRows)
{
    testsupport::EnsureQtApp();
    enum Op { Up, Down, Raise, Lower };
    const std::u16string raiseTop = msg::AskRaiseTopLevel, cutLinks = msg::AskCutLinks;
    // `rows` are indices into the start outline, `answers` the replies given to the questions in
    // turn, and `asked` the texts expected in that order. Raising row 3 shows the rule for later
    // siblings: C1 moves to the top level, keeps G and takes C2 as a further child, so C is left
    // without children. Lowering row 0 asks about the links first and, even after a yes, changes
    // nothing because no row stands above it.
    const struct {
        const char* what;
        Op op;
        std::vector<int> rows;
        std::vector<int> answers;
        bool changed;
        const char* outline;
        std::vector<std::u16string> asked;
    } cases[] = {
        {"up", Up, {1}, {}, true, "B,A,C,  C1,    G,  C2,D", {}},
        {"up the first sibling", Up, {0}, {}, false, "A,B,C,  C1,    G,  C2,D", {}},
        {"up gathers a gapped selection", Up, {1, 6}, {}, true, "B,D,A,C,  C1,    G,  C2", {}},
        {"up a child with its own children", Up, {5}, {}, true, "A,B,C,  C2,  C1,    G,D", {}},
        {"down", Down, {0}, {}, true, "B,A,C,  C1,    G,  C2,D", {}},
        {"down two keep their order", Down, {0, 1}, {}, true, "C,  C1,    G,  C2,A,B,D", {}},
        {"down the last sibling", Down, {6}, {}, false, "A,B,C,  C1,    G,  C2,D", {}},
        {"raise the last child", Raise, {5}, {IDYES}, true, "A,B,C,  C1,    G,C2,D", {cutLinks}},
        {"raise the middle child takes its later sibling along",
         Raise,
         {3},
         {IDYES},
         true,
         "A,B,C,C1,  G,  C2,D",
         {cutLinks}},
        {"raise an unlinked grandchild", Raise, {4}, {}, true, "A,B,C,  C1,  G,  C2,D", {}},
        {"raise a top-level row: no", Raise, {0}, {IDNO}, false, "A,B,C,  C1,    G,  C2,D", {raiseTop}},
        {"raise with links: no", Raise, {5}, {IDNO}, false, "A,B,C,  C1,    G,  C2,D", {cutLinks}},
        {"lower into the row above", Lower, {1}, {IDYES}, true, "A,  B,C,  C1,    G,  C2,D", {cutLinks}},
        {"lower two into the row above", Lower, {1, 2}, {IDYES}, true, "A,  B,  C,    C1,      G,    C2,D", {cutLinks}},
        {"lower the first sibling", Lower, {0}, {IDYES}, false, "A,B,C,  C1,    G,  C2,D", {cutLinks}},
        {"lower with links: no", Lower, {1}, {IDNO}, false, "A,B,C,  C1,    G,  C2,D", {cutLinks}},
        {"nothing selected", Raise, {}, {}, false, "A,B,C,  C1,    G,  C2,D", {}},
    };
    for (const auto& c : cases) {
        // A new plan for each case, because the operations change the tree and the row indices in
        // the table count from the start outline.
        OutlinePlan p;
        ASSERT_EQ(Outline(*p.plan), kStartOutline);
        p.Gantt().SelectRows(c.rows, nullptr);
        // The boxes are not passed to the operations. The object only has to exist while they run,
        // and it then answers and records their questions.
        TScriptedMessageBoxes boxes;
        for (int a : c.answers) boxes.Answer(a);
        bool changed = false;
        // Only lowering takes the header; the other three operations take the plan itself.
        TPertHeader header(p.plan.get());
        switch (c.op) {
        case Up: changed = MoveSelectedRowsUp(p.plan.get()); break;
        case Down: changed = MoveSelectedRowsDown(p.plan.get()); break;
        case Raise: changed = UpLevelSelectedRows(p.plan.get()); break;
        case Lower: changed = DownLevelSelectedRows(&header); break;
        }
        EXPECT_EQ(changed, c.changed) << c.what;
        // The whole list is compared, so a question too many, one missing or one in the wrong
        // order fails the case, as does a question asked with nothing selected.
        std::vector<std::u16string> asked;
        for (const auto& shown : boxes.Messages()) asked.push_back(shown.Text);
        EXPECT_EQ(asked, c.asked) << c.what;
        // The operations are judged after a recalculation, which brings the parents' durations up
        // to date for ExpectOutlineRepaired.
        p.plan->RenumberAndRecalculate();
        EXPECT_EQ(Outline(*p.plan), c.outline) << c.what;
        ExpectOutlineRepaired(*p.plan, c.what);
    }
}

TEST(GanttOutline, ARaisedOrLoweredWorkStartsAtDayZeroWithoutLinksAndStaysSelected)
{
    testsupport::EnsureQtApp();
    OutlinePlan p;
    // Row 5 is C2, which is linked to C1, so the raise needs the yes given below.
    p.Gantt().SelectRows({5}, nullptr);
    TScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    ASSERT_TRUE(UpLevelSelectedRows(p.plan.get()));
    ASSERT_EQ(p.Gantt().selectedWorks.size(), 1u);
    // Taken from the selection and not from the fixture, so the checks hold for whichever work
    // object the raise leaves selected.
    const Tedge* raised = p.Gantt().selectedWorks[0];
    EXPECT_EQ(raised->GetWorkdata()->name, "C2");
    EXPECT_FALSE(raised->HasLinks());
    EXPECT_DOUBLE_EQ(raised->GetStart(), 0.0);
    // No parent work means that it now stands at the top level.
    EXPECT_EQ(raised->GetParentWork(), nullptr);
}

TEST(GanttOutline, TheExpandBoxFoldsAndUnfoldsItsParent)
{
    testsupport::EnsureQtApp();
    OutlinePlan p;
    // A screen canvas is needed because the width of the prefix in front of a name depends on
    // measured text.
    std::unique_ptr<TCanvas> canvas = CreateScreenCanvas();
    TPertDrawMode screen;
    screen.Canvas = canvas.get();
    // Returns the middle of a row's expand box. The box is the last part of the prefix, so its
    // left edge is the prefix's left plus its width minus the box size: with left 10, width 30 and
    // size 8 that is 32, and the middle is 36. The chart must have a column of kind 3.
    auto boxOf = [&](int rowIndex) {
        const TShowDataList& columns = p.Gantt().columns.Get();
        int nameColumn = 0;
        while (columns[static_cast<std::size_t>(nameColumn)].GetKind() != 3) ++nameColumn;
        const TCellPrefix& prefix = p.Rows().GetItem(rowIndex)->GetCell(nameColumn)->Prefix;
        // Must come before GetWidth, which measures with the font set on the canvas.
        canvas->Font.Assign(prefix.Font.GetFont());
        const double buttonLeft = prefix.Position.x + prefix.GetWidth(screen) - prefix.ButtonSize;
        return TPosition2D(buttonLeft + prefix.ButtonSize / 2, prefix.Position.y + prefix.Height / 2);
    };
    // One point serves all the presses, because folding C changes only the rows below it.
    const TPosition2D onC = boxOf(2);
    std::unique_ptr<CPertCommand> none;
    EXPECT_EQ(TSetpertCommand::ChooseExpandCommand(p.plan.get(), none, screen, boxOf(0)), -1) << "no children";
    EXPECT_EQ(none, nullptr);
    std::unique_ptr<CPertCommand> fold;
    // The chooser returns the kind of the command it creates. On a refusal it returns -1 and
    // leaves the pointer null, as for A above.
    ASSERT_EQ(TSetpertCommand::ChooseExpandCommand(p.plan.get(), fold, screen, onC), 41);
    ASSERT_NE(fold, nullptr);
    EXPECT_EQ(fold->GetKind(), 41);
    const std::string folded = "A,B,C,D";
    // The same command toggles: the first press folds C and hides C1, G and C2, the second brings
    // all three back with C1 still expanded.
    for (const std::string& expected : {folded, kStartOutline}) {
        EXPECT_EQ(fold->MouseDown(p.plan.get(), kMouseLeft, onC, screen), 1);
        EXPECT_EQ(fold->MouseUp(p.plan.get(), kMouseLeft, onC, screen), 0);
        EXPECT_EQ(Outline(*p.plan), expected);
    }
    // The second press of a double-click does nothing.
    EXPECT_EQ(fold->DblClick(p.plan.get(), screen), 0);
    // The same press returned 1 in the loop above; coming right after DblClick it is ignored and
    // returns 0.
    EXPECT_EQ(fold->MouseDown(p.plan.get(), kMouseLeft, onC, screen), 0);
    EXPECT_EQ(Outline(*p.plan), kStartOutline);
    p.plan->SetViewKind(1);
    EXPECT_EQ(TSetpertCommand::ChooseExpandCommand(p.plan.get(), none, screen, onC), -1) << "outside the Gantt chart";
    EXPECT_EQ(none, nullptr);
}

TEST(GanttOutline, SelectedRowsDragByTheirNumberCell)
{
    testsupport::EnsureQtApp();
    // `dropRow` is both where the pointer goes and the target row the command must report. Row 0
    // dropped on row 3 lands as the first child of the expanded C1. With A gone from the top, the
    // rows then read B, C, C1, A, so A is selected at index 3.
    const struct {
        const char* what;
        std::vector<int> selected;
        int pressRow, dropRow; // -1: the band above the first row, -3: below the rows
        int buttons;
        int result;
        const char* outline;
        std::vector<int> selectedAfter;
    } cases[] = {
        {"two rows after the last", {0, 1}, 1, 6, kMouseLeft, 1, "C,  C1,    G,  C2,D,A,B", {5, 6}},
        {"to the top", {6}, 6, -1, kMouseLeft, 1, "D,A,B,C,  C1,    G,  C2", {0}},
        {"first into an expanded parent", {0}, 0, 3, kMouseLeft, 1, "B,C,  C1,    A,    G,  C2,D", {3}},
        {"onto one of the dragged rows", {0, 1}, 0, 1, kMouseLeft, 0, kStartOutline.c_str(), {0, 1}},
        {"into its own sub-tree", {2}, 2, 4, kMouseLeft, 0, kStartOutline.c_str(), {2}},
        {"below the rows", {0}, 0, -3, kMouseLeft, 0, kStartOutline.c_str(), {0}},
        {"the right button", {0}, 0, 3, kMouseRight, 0, kStartOutline.c_str(), {0}},
    };
    for (const auto& c : cases) {
        OutlinePlan p;
        // Called only to rebuild the rows; the text is not needed.
        Outline(*p.plan);
        Tgantt& gantt = p.Gantt();
        gantt.SelectRows(c.selected, nullptr);
        const TShowDataList& columns = gantt.columns.Get();
        int numberColumn = 0;
        while (columns[static_cast<std::size_t>(numberColumn)].GetKind() != 2) ++numberColumn;
        // A point just inside the left edge of the number cell, halfway down the row. A drag can
        // start only there, on a selected row.
        auto numberCell = [&](int row) {
            const TGanttCell& cell = *p.Rows().GetItem(row)->GetCell(numberColumn);
            return TPosition2D(cell.Position.x + 2, cell.Position.y + cell.Height / 2);
        };
        const double top = gantt.GetChartTop(), h = gantt.rowHeight;
        const TPosition2D press = numberCell(c.pressRow);
        // The point below the rows keeps clear of the last one by three row heights: with seven
        // rows it lies at top + 10 * h.
        const TPosition2D drop = c.dropRow == -1   ? TPosition2D(press.x, top - 5)
                                 : c.dropRow == -3 ? TPosition2D(press.x, top + (p.Rows().GetCount() + 3) * h)
                                                   : numberCell(c.dropRow);
        std::unique_ptr<CPertCommand> none;
        // The row tried here must not be selected. Row 5 serves for most cases; when C is dragged,
        // row 0 is used, because row 5 is C2 and lies within C's sub-tree.
        EXPECT_EQ(TSetpertCommand::ChooseRowMoveCommand(p.plan.get(), none, numberCell(2 == c.pressRow ? 0 : 5)), -1)
            << c.what << ": a row that is not selected";
        EXPECT_EQ(none, nullptr) << c.what;
        std::unique_ptr<CPertCommand> drag;
        ASSERT_EQ(TSetpertCommand::ChooseRowMoveCommand(p.plan.get(), drag, press), 19) << c.what;
        ASSERT_NE(drag, nullptr) << c.what;
        EXPECT_EQ(drag->GetKind(), 19);
        TRecordingCanvas canvas;
        TPertDrawMode mode;
        mode.Canvas = &canvas;
        // The press and the move use the left button in every case; only the release takes the
        // button from the table.
        drag->MouseDown(p.plan.get(), kMouseLeft, press, mode);
        drag->MouseMove(p.plan.get(), kMouseLeft, drop, mode);
        // The target follows the pointer even where the drop will be refused, such as onto a
        // dragged row or into the row's own sub-tree. The refusal comes with the release.
        EXPECT_EQ(static_cast<CMoveGanttEdge*>(drag.get())->GetTargetRow(), c.dropRow) << c.what;
        EXPECT_EQ(drag->MouseUp(p.plan.get(), c.buttons, drop, mode), c.result) << c.what;
        EXPECT_EQ(drag->DblClick(p.plan.get(), mode), -1) << c.what;
        // Read before the recalculation and the rebuild below, so the release itself must leave
        // the selection matching the new order.
        EXPECT_EQ(p.Gantt().GetSelectedRowIndices(), c.selectedAfter) << c.what;
        p.plan->RenumberAndRecalculate();
        EXPECT_EQ(Outline(*p.plan), c.outline) << c.what;
        ExpectOutlineRepaired(*p.plan, c.what);
    }
}

TEST(GanttOutline, RaisingAskAboutTheLinksOfTheLaterSiblingsItTakesAlong)
{
    testsupport::EnsureQtApp();
    for (const int answer : {IDNO, IDYES}) {
        gantttest::GanttPlan p;
        // X, without links, first among C's children; C1 -> C2 follow it.
        Tpertgra* child = p.c->GetSubNetwork();
        filetest::Net net(*child, 2);
        // Number 0 sorts X before the children already there, and the recalculation then numbers
        // them anew.
        net.Work(0, 1, 1, "X")->SetWorkNumber(0);
        child->RenumberAndRecalculate();
        p.plan->RenumberAndRecalculate();
        ASSERT_EQ(Outline(*p.plan), "A,B,C,  X,  C1,  C2,D");
        p.Gantt().SelectRows({3}, nullptr);
        TScriptedMessageBoxes boxes;
        boxes.Answer(answer);
        EXPECT_EQ(UpLevelSelectedRows(p.plan.get()), answer == IDYES);
        // One question covers the whole group. X has no links of its own, so it can only come from
        // the link between C1 and C2, which would move below X.
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Messages()[0].Text, msg::AskCutLinks);
        p.plan->RenumberAndRecalculate();
        EXPECT_EQ(Outline(*p.plan), answer == IDYES ? "A,B,C,X,  C1,  C2,D" : "A,B,C,  X,  C1,  C2,D");
    }
}

TEST(GanttOutline, TheRowDragMarksItsSourceOnceAndItsTargetOnlyWhenItChanges)
{
    testsupport::EnsureQtApp();
    OutlinePlan p;
    Outline(*p.plan);
    p.Gantt().SelectRows({0}, nullptr);
    const double x = p.Gantt().originX + 5.0, top = p.Gantt().GetChartTop(), h = p.Gantt().rowHeight;
    auto inRow = [&](int row) { return TPosition2D(x, top + (row + 0.5) * h); };
    // Created directly and not through the chooser, so the points need not lie in a number cell.
    CMoveGanttEdge drag;
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    drag.MouseDown(p.plan.get(), kMouseLeft, inRow(0), mode);
    drag.MouseMove(p.plan.get(), kMouseLeft, inRow(0), mode);
    // The count of recorded canvas calls stands for what was drawn: a move that adds none drew
    // nothing.
    const std::size_t sourceMarker = canvas.Calls.size();
    EXPECT_GT(sourceMarker, 0u) << "the source row's marker";
    drag.MouseMove(p.plan.get(), kMouseLeft, inRow(0) + TPosition2D(3, 1), mode);
    EXPECT_EQ(canvas.Calls.size(), sourceMarker) << "the same row draws nothing more";
    drag.MouseMove(p.plan.get(), kMouseLeft, inRow(3), mode);
    const std::size_t target = canvas.Calls.size();
    EXPECT_GT(target, sourceMarker) << "the target row's marker";
    drag.MouseMove(p.plan.get(), kMouseLeft, inRow(3), mode);
    EXPECT_EQ(canvas.Calls.size(), target);
    // After a repaint the feedback is drawn afresh, not erased.
    ++PaintCounter;
    // The pointer is still in row 3, where the move before drew nothing. Only the changed
    // PaintCounter makes the command draw again.
    drag.MouseMove(p.plan.get(), kMouseLeft, inRow(3), mode);
    EXPECT_GT(canvas.Calls.size(), target);
    EXPECT_EQ(drag.GetSourceRow(), 0);
    EXPECT_EQ(drag.GetTargetRow(), 3);
}
