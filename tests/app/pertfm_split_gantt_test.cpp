// The split tool in the Gantt chart, driven by mouse events on an offscreen
// document window: a double-click on a bar offers the split dialog for the
// work or segment of that bar, the pointer over a bar shows the split cursor,
// and a drag along one row from a segment with a successor offers the segment
// dialog; rows of child plans, the last segment, two rows and plain clicks
// offer nothing.
#include "app/pertfm.h"
#include "commands/command_dialogs.h"
#include "commands/split_cmd.h"
#include "core/text_layout.h"
#include "dialogs/work/split_ctr.h"
#include "gantt/gantt.h"
#include "platform/canvas.h"
#include "platform/cursor.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>

#include <cmath>
#include <functional>

namespace {

// Hands the window a split command as the current tool. The command lives inside the host, so the
// host has to outlive the window that asks for it.
struct SplitHost : TDocumentHost {
    TFenduanCmd tool;
    CPertCommand* GetToolCommand() override { return &tool; }
};

// Rows: A, B, C, C1 and C2 (C's child plan), D with its second segment D2.
struct GanttWindow {
    // Member order matters: members are destroyed in reverse, so the window goes before the host
    // it was given. The constructor moves g.plan into the window, after which g serves only for
    // its pointers to the works.
    gantttest::GanttPlan g;
    SplitHost host;
    std::unique_ptr<Tpertfm> w;
    std::unique_ptr<TCanvas> canvas = CreateScreenCanvas();

    GanttWindow()
    {
        testsupport::EnsureQtApp();
        w = std::make_unique<Tpertfm>(std::move(g.plan), &host);
        w->resize(1200, 600);
        w->show();
        // Lays the plan out and draws it, so that the rows and bars read by BarCentre are the ones
        // the mouse events will meet.
        w->RecomputeAndRedraw();
    }
    Tpertgra& Plan() const { return *w->GetPlan(); }
    Tgantt& Gantt() const { return *Plan().GetGantt(); }
    // The centre of the work's bar, in plan units and in device pixels
    // (the window shows the chart unscrolled and unzoomed).
    TPosition2D BarCentre(Tedge* work) const
    {
        // The work must have a row in the chart, since the result is used without a null check.
        // Later segments share the row of the first one and are told apart by GetSegmentSign.
        const TGanttEdgeRow* row = Gantt().rows.FindRowOfWork(work);
        TPertDrawMode screen;
        screen.Canvas = canvas.get();
        TPosition2D p1, p2;
        work->GetBarRect(Plan(), *row, Gantt().GetChartLeft(), row->GetSegmentSign(work), screen, p1, p2);
        // GetBarRect fills p1 and p2 with opposite corners, so their mean is the centre. Aiming
        // there keeps the pointer away from the bar's edges.
        return (p1 + p2) * 0.5;
    }
    QPoint Device(const TPosition2D& p) const
    {
        // Rounds to the nearest pixel instead of cutting off: 99.6 becomes 100, not 99.
        return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    }
    void Send(QEvent::Type type, const TPosition2D& at, Qt::MouseButtons held) const
    {
        // Qt's rule for mouse events: a move names no button as its cause and tells the pressed
        // ones in the held set, while presses and releases name the button that changed.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const QPointF d(Device(at));
        QMouseEvent event(type, d, w->PaintBox()->mapToGlobal(d), button, held, {});
        // sendEvent delivers at once and takes no ownership, so the event may live on the stack
        // and its effects can be checked as soon as this returns.
        QCoreApplication::sendEvent(w->PaintBox(), &event);
    }
    void DoubleClick(const TPosition2D& at) const
    {
        // Qt reports the second press of a double-click as MouseButtonDblClick in place of a
        // press, so the sequence is press, release, double-click, release.
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        Send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    void Drag(const TPosition2D& from, const TPosition2D& to) const
    {
        // The halfway move gives the tool a position between the two ends. With equal ends the
        // moves go nowhere, which is how the plain click case is made.
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Send(QEvent::MouseMove, (from + to) * 0.5, Qt::LeftButton);
        Send(QEvent::MouseMove, to, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
};

} // namespace

TEST(SplitToolInGantt, DoubleClickOnABarOffersTheSplitDialogForThatBar)
{
    const struct {
        const char* name;
        std::function<TPosition2D(GanttWindow&)> at;
        std::function<Tedge*(gantttest::GanttPlan&)> offered; // none: no dialog
        bool ok;
    } cases[] = {
        {"A's bar, Cancel", [](GanttWindow& t) { return t.BarCentre(t.g.a); }, [](auto& g) { return g.a; }, false},
        {"A's bar, OK", [](GanttWindow& t) { return t.BarCentre(t.g.a); }, [](auto& g) { return g.a; }, true},
        {"the later segment's bar", [](GanttWindow& t) { return t.BarCentre(t.g.d2); }, [](auto& g) { return g.d2; },
         false},
        {"a bar of a child plan's row", [](GanttWindow& t) { return t.BarCentre(t.g.c1); }, nullptr, true},
        {"beside the bars of a row",
         [](GanttWindow& t) {
             // The x of A's bar combined with the y of D's row: a point inside the row of D but
             // before any of its bars.
             const TPosition2D d = t.BarCentre(t.g.d);
             return TPosition2D(t.BarCentre(t.g.a).x, d.y);
         },
         nullptr, true},
    };
    for (const auto& c : cases) {
        // A new window for each case, because an accepted split changes the plan and would shift
        // the bars of the next one.
        GanttWindow t;
        const TPosition2D at = c.at(t);
        TScriptedCommandDialogs dialogs;
        // Runs in place of the dialog. Mode 'a' goes with the double-click, while the drag test
        // expects 'e'. Returning false acts as Cancel.
        dialogs.SplitDialog = [&](TFenduanfmCtr& ctr) {
            EXPECT_EQ(ctr.GetMode(), 'a') << c.name;
            EXPECT_EQ(ctr.GetWork(), c.offered ? c.offered(t.g) : nullptr) << c.name;
            if (!c.ok) return false;
            // Position 1 cuts the work after its first unit: A keeps a duration of 1 and the new
            // segment takes 2, as checked below. Change has to follow the new position so that the
            // controller takes it up before Ok.
            ctr.ScrollPos = 1;
            ctr.Change();
            return ctr.Ok();
        };
        // Opening the window may already have put a snapshot into the history, so the expectation
        // is relative to this count.
        const int steps = t.w->GetUndoHistory().Count();
        t.DoubleClick(at);
        EXPECT_EQ(dialogs.SplitDialogCount, c.offered ? 1 : 0) << c.name;
        const bool changed = c.offered && c.ok;
        EXPECT_EQ(t.w->GetUndoHistory().Count(), steps + (changed ? 1 : 0)) << c.name;
        if (changed) {
            EXPECT_DOUBLE_EQ(t.g.a->GetDuration(), 1.0) << c.name;
            ASSERT_NE(t.g.a->GetNextSegment(), nullptr) << c.name;
            EXPECT_DOUBLE_EQ(t.g.a->GetNextSegment()->GetDuration(), 2.0) << c.name;
        }
    }
}

TEST(SplitToolInGantt, SplitCursorOverBars)
{
    GanttWindow t;
    const TPosition2D onA = t.BarCentre(t.g.a);
    // Again the x of A on the row of D, where no bar lies. Visiting it after each bar proves that
    // the cursor also changes back.
    const TPosition2D besideD(onA.x, t.BarCentre(t.g.d).y);
    const struct {
        TPosition2D at;
        int cursor;
    } cases[] = {{onA, crHSplit}, {besideD, crDefault}, {t.BarCentre(t.g.d2), crHSplit}, {besideD, crDefault}};
    for (const auto& c : cases) {
        t.Send(QEvent::MouseMove, c.at, Qt::NoButton);
        EXPECT_EQ(platform::GetScreenCursor(), c.cursor) << c.at.x << "," << c.at.y;
    }
}

TEST(SplitToolInGantt, DragAlongOneRowOffersTheSegmentDialog)
{
    // Only the first case stays on one row and starts from a segment that has a successor. The
    // case over two rows ends at the x of D2 but on the row of C2, so it differs from the first in
    // y alone.
    const struct {
        const char* name;
        std::function<TPosition2D(GanttWindow&)> from;
        std::function<TPosition2D(GanttWindow&)> to;
        bool offered;
    } cases[] = {
        {"from the first segment along the row", [](GanttWindow& t) { return t.BarCentre(t.g.d); },
         [](GanttWindow& t) { return t.BarCentre(t.g.d2); }, true},
        {"from the last segment", [](GanttWindow& t) { return t.BarCentre(t.g.d2); },
         [](GanttWindow& t) { return t.BarCentre(t.g.d2) + TPosition2D(30, 0); }, false},
        {"over two rows", [](GanttWindow& t) { return t.BarCentre(t.g.d); },
         [](GanttWindow& t) { return TPosition2D(t.BarCentre(t.g.d2).x, t.BarCentre(t.g.c2).y); }, false},
        {"a click", [](GanttWindow& t) { return t.BarCentre(t.g.d); },
         [](GanttWindow& t) { return t.BarCentre(t.g.d); }, false},
    };
    for (const auto& c : cases) {
        GanttWindow t;
        TScriptedCommandDialogs dialogs;
        dialogs.SplitDialog = [&](TFenduanfmCtr& ctr) {
            EXPECT_EQ(ctr.GetMode(), 'e') << c.name;
            EXPECT_EQ(ctr.GetWork(), t.g.d) << c.name;
            // Cancels, so D must still be followed by D2 afterwards, whether or not the dialog was
            // offered.
            return false;
        };
        t.Drag(c.from(t), c.to(t));
        EXPECT_EQ(dialogs.SplitDialogCount, c.offered ? 1 : 0) << c.name;
        EXPECT_EQ(t.g.d->GetNextSegment(), t.g.d2) << c.name;
    }
}
