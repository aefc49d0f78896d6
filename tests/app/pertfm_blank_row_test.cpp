// The pop-up entry that opens a blank row, driven through the real window
// offscreen: a right press on the drawing, then the entry. The works from the
// row under the press on move down one row, the others stay, and the change
// is recorded for undo.
#include "app/pertfm.h"
#include "commands/blank_row_cmd.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "tests/app/form_shots.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>

#include <cmath>
#include <map>
#include <string>

namespace {

// A(3) then B(2) from n0 to n2 in row 0, C(4) and D(1) beside them in row 1,
// E(2) alone in row 2.
std::unique_ptr<Tpertgra> ThreeRowPlan()
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar();
    plan->SetViewKind(1);
    b.Nodes(6);
    const struct {
        int from, to;
        double duration;
        const char* name;
        int row;
    } works[] = {
        {0, 1, 3.0, "A", 0}, {1, 2, 2.0, "B", 0}, {0, 3, 4.0, "C", 1}, {3, 2, 1.0, "D", 1}, {4, 5, 2.0, "E", 2}};
    for (const auto& w : works) b.Named(b.Work(w.from, w.to, w.duration), w.name)->SetRow(w.row);
    for (int i : {3, 4, 5}) b.n[static_cast<std::size_t>(i)]->SetRow(i == 3 ? 1 : 2);
    plan->RenumberAndRecalculate();
    plan->Refresh(TPertDrawMode());
    return plan;
}

std::map<std::string, int> RowsByName(Tpertgra& plan)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    std::map<std::string, int> rows;
    for (const Tedge* w : works) rows[w->GetName()] = static_cast<int>(w->GetRow());
    return rows;
}

struct BlankRowHost : TDocumentHost {
    Ckonghang tool;
    CPertCommand* GetToolCommand() override { return &tool; }
};

void Send(QWidget* box, QEvent::Type type, QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers keys)
{
    QMouseEvent event(type, QPointF(at), box->mapToGlobal(QPointF(at)), Qt::LeftButton, held, keys);
    QCoreApplication::sendEvent(box, &event);
}

// Down, up, double-click, up, as the system delivers a double-click.
void DoubleClick(QWidget* box, QPoint at, Qt::KeyboardModifiers keys)
{
    Send(box, QEvent::MouseButtonPress, at, Qt::LeftButton, keys);
    Send(box, QEvent::MouseButtonRelease, at, Qt::NoButton, keys);
    Send(box, QEvent::MouseButtonDblClick, at, Qt::LeftButton, keys);
    Send(box, QEvent::MouseButtonRelease, at, Qt::NoButton, keys);
}

TEST(DocumentWindowBlankRow, TheRowUnderThePressOpens)
{
    testsupport::EnsureQtApp();
    // The press lands at a fraction of a row below the chart top; the row
    // below the line above the press opens, the first row above the top.
    const struct {
        const char* name;
        double rowsBelowTop;
        const char* shot;
    } cases[] = {
        {"inside the first row", 0.5, "blank_row_after.png"},
        {"inside the second row", 1.4, nullptr},
        {"above the chart top", -0.5, nullptr},
    };
    for (const auto& c : cases) {
        Tpertfm w(ThreeRowPlan());
        w.resize(520, 420);
        w.show();
        w.RecomputeAndRedraw();
        Tpertgra& plan = *w.GetPlan();
        const std::map<std::string, int> before = RowsByName(plan);
        ASSERT_EQ(before.size(), 5u);
        ASSERT_GE(before.at("E"), 1) << "the plan spans more than one row";
        if (c.shot) {
            EXPECT_TRUE(w.grab().toImage().save(QString::fromStdString(TestOutputPath("blank_row_before.png"))));
        }
        const int snapshots = w.GetUndoHistory().Count();

        const double top = plan.GetChartTop();
        const double h = plan.GetRowHeight();
        const int y = static_cast<int>(top + c.rowsBelowTop * h);
        w.PaintBoxMouseDown(Qt::RightButton, Qt::RightButton, Qt::NoModifier, 40, y);
        w.PaintBoxMouseUp(Qt::RightButton, Qt::NoButton, Qt::NoModifier, 40, y);
        const double py = w.GetMouseDownPoint().y;
        ASSERT_NEAR(py, y, 1.0) << "the drawing is shown unzoomed and unscrolled";
        w.PreparePopupMenu();
        QAction* a = w.PopupEntry(QStringLiteral("khpopmenu"));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isVisible() && a->isEnabled());
        a->trigger();

        // The row that opens, counted independently from the press point.
        const int opened = py <= top ? plan.metrics.firstRow : static_cast<int>(std::floor((py - top) / h)) + 1;
        const std::map<std::string, int> after = RowsByName(plan);
        for (const auto& [name, row] : before)
            EXPECT_EQ(after.at(name), row >= opened ? row + 1 : row) << c.name << ": " << name;
        std::vector<Tedge*> works;
        plan.GetWorks(works);
        for (const Tedge* work : works) {
            // Placed on the new rows.
            EXPECT_DOUBLE_EQ(work->GetDrawnPoints()[1].y, top + work->GetRow() * h)
                << c.name << ": " << work->GetName();
        }
        EXPECT_EQ(w.GetUndoHistory().Count(), snapshots + 1) << c.name << ": recorded for undo";
        if (c.shot) {
            EXPECT_TRUE(w.grab().toImage().save(QString::fromStdString(TestOutputPath(c.shot))));
        }
    }
}

TEST(DocumentWindowBlankRow, TheBlankRowToolOpensAndClosesRowsByDoubleClick)
{
    testsupport::EnsureQtApp();
    // Every double-click lands on node 3 (row 1, beside C and D), whose
    // position the press snaps to; E sits alone in row 2 below it.
    const struct {
        const char* name;
        bool openFirst; // a plain double-click opens row 2 before the case
        bool shift;
        int rowOfE;
        bool recorded;
    } cases[] = {
        {"a plain double-click opens the row under the node", false, false, 3, true},
        {"Shift closes the empty row under the node", true, true, 2, true},
        {"Shift where this row and the one above are occupied", false, true, 2, false},
    };
    for (const auto& c : cases) {
        BlankRowHost host;
        Tpertfm w(ThreeRowPlan(), &host);
        w.resize(520, 420);
        w.show();
        w.RecomputeAndRedraw();
        Tpertgra& plan = *w.GetPlan();
        const TPosition2D node = plan.GetNodes()[3]->GetPosition();
        const QPoint at(static_cast<int>(node.x), static_cast<int>(node.y));
        if (c.openFirst) {
            DoubleClick(w.PaintBox(), at, Qt::NoModifier);
            ASSERT_EQ(RowsByName(plan).at("E"), 3) << c.name;
        }
        const std::map<std::string, int> before = RowsByName(plan);
        const int snapshots = w.GetUndoHistory().Count();
        DoubleClick(w.PaintBox(), at, c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        const std::map<std::string, int> after = RowsByName(plan);
        EXPECT_EQ(after.at("E"), c.rowOfE) << c.name;
        for (const char* name : {"A", "B", "C", "D"})
            EXPECT_EQ(after.at(name), before.at(name)) << c.name << ": " << name;
        EXPECT_EQ(w.GetUndoHistory().Count(), snapshots + (c.recorded ? 1 : 0)) << c.name;
        EXPECT_TRUE(host.tool.IsFinished()) << c.name;
    }
}

} // namespace
