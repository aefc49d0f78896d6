// The pop-up menu of the document window: every entry is there, shown by the
// view as the window promises, the tool entries checked like the main
// window's buttons, and the entries that act change the plan with a snapshot.
#include "app/pertfm.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>

#include <set>

namespace {

// A host that answers which tool buttons are pressed from a plain set. A kind not in the set
// counts as up, so a host left empty has no button down. Fill the set before PreparePopupMenu,
// which brings the entries up to date.
struct ToolHost : TDocumentHost {
    std::set<int> down;
    bool IsToolButtonDown(int kind) override { return down.count(kind) > 0; }
};

std::unique_ptr<Tpertgra> NetworkPlan() { return TimeScaledChain({3.0, 4.0}); }

// name, caption, shown in the network views, shown in the Gantt chart, enabled.
const struct Entry {
    // The object name is the key for PopupEntry. A name that finds no action comes back as null
    // and stops the test at that row.
    const char* name;
    const char16_t* caption;
    // The network column serves view kinds 1, 2 and 3 alike, the gantt column kind 0 alone.
    bool network, gantt, enabled;
} kEntries[] = {
    {"addpopmenu", u"添加", true, true, true},
    {"editpopmenu", u"编辑", true, true, true},
    {"AddChildpopm", u"添加子工作", true, true, true},
    {"delpopmenu", u"删除", true, true, true},
    {"CopyPopmenu", u"复制", true, true, true},
    {"inpopmenu", u"粘贴", true, true, true},
    {"khpopmenu", u"空行", true, false, true},
    {"checkpopmenu", u"检查", true, false, true},
    {"chkStartpopm", u"多起点检查", true, true, true},
    {"chkEndpopm", u"多终点检查", true, true, true},
    {"chkWorklinepopm", u"工作线重叠检查", true, true, true},
    {"chkLogpopm", u"多余逻辑关系检查", true, true, true},
    {"pertcanshupopm", u"时间参数", true, false, true},
    {"GanttbarTextmenu", u"条形图与文本", false, true, true},
    {"N6", u"整体设置", true, true, true},
    {"popSetselganttstyle", u"设置选择的工作", true, true, true},
    {"ShowGattdatamenu", u"自定义横道图列", false, true, true},
    {"ShowLogpopm", u"显示关系连线", false, true, true},
    {"workplacepopm", u"工作参数位置", false, true, true},
    {"leftpopm", u"居左", true, true, true},
    {"centerpopm", u"居中", true, true, true},
    {"rightpopm", u"居右", true, true, true},
    {"N2", u"展开\\闭合", true, true, true},
    {"Shuxinpopmenu", u"刷新", true, true, true},
    {"Pertsetmenu", u"设置", true, true, true},
};

TEST(DocumentWindowMenu, EveryEntryShownByView)
{
    testsupport::EnsureQtApp();
    for (int kind : {0, 1, 2, 3}) {
        ToolHost host;
        auto plan = NetworkPlan();
        plan->SetViewKind(kind);
        Tpertfm w(std::move(plan), &host);
        // Visibility, check marks and enabled state are read after this call, without opening the
        // menu on the screen.
        w.PreparePopupMenu();
        for (const Entry& e : kEntries) {
            QAction* a = w.PopupEntry(QString::fromLatin1(e.name));
            ASSERT_NE(a, nullptr) << e.name;
            EXPECT_EQ(a->text(), QString::fromStdU16String(e.caption)) << e.name;
            const bool shown = kind == 0 ? e.gantt : e.network;
            EXPECT_EQ(a->isVisible(), shown) << e.name << " in view " << kind;
            // A hidden entry cannot be triggered: Qt reports it disabled.
            EXPECT_EQ(a->isEnabled(), e.enabled && shown) << e.name;
        }
    }
}

TEST(DocumentWindowMenu, ToolEntriesFollowTheMainWindowsButtons)
{
    testsupport::EnsureQtApp();
    const struct {
        int kind;
        const char* entry;
    } cases[] = {{23, "addpopmenu"}, {24, "editpopmenu"}, {25, "delpopmenu"}, {28, "inpopmenu"}};
    for (const auto& c : cases) {
        ToolHost host;
        // Exactly one button is down, so the inner loop proves both directions: with 24 down,
        // editpopmenu must be checked and the other three must not be.
        host.down = {c.kind};
        Tpertfm w(NetworkPlan(), &host);
        w.PreparePopupMenu();
        for (const auto& other : cases)
            EXPECT_EQ(w.PopupEntry(QString::fromLatin1(other.entry))->isChecked(), other.kind == c.kind)
                << other.entry << " with button " << c.kind;
    }
}

TEST(DocumentWindowMenu, LinkLinesAlignmentAndOutline)
{
    testsupport::EnsureQtApp();
    gantttest::GanttPlan g;
    g.plan->Refresh(TPertDrawMode());
    ToolHost host;
    // The plan moves into the window, so g.plan is empty from here on. The work pointers kept in
    // g, such as g.c, still point into that same plan and stay good as long as no undo or redo
    // swaps it.
    Tpertfm w(std::move(g.plan), &host);
    w.show();
    Tpertgra& plan = *w.GetPlan();
    // The starting value is read, not assumed: the first trigger must leave it and the second must
    // bring it back, each adding one snapshot.
    const std::int32_t links = w.GetHeader()->GetGanttSet().ShowLinkLines;
    w.PopupEntry("ShowLogpopm")->trigger();
    EXPECT_NE(w.GetHeader()->GetGanttSet().ShowLinkLines, links);
    EXPECT_EQ(w.GetUndoHistory().Count(), 1) << "a changed plan is recorded";
    w.PopupEntry("ShowLogpopm")->trigger();
    EXPECT_EQ(w.GetHeader()->GetGanttSet().ShowLinkLines, links);
    EXPECT_EQ(w.GetUndoHistory().Count(), 2);

    // The expand box of the work under the press point flips; the child rows follow.
    Tedge* parent = g.c;
    const int rowsBefore = plan.GetGantt()->rows.GetCount();
    const TGanttEdgeRow* row = plan.GetGantt()->rows.FindRowOfWork(parent);
    ASSERT_NE(row, nullptr);
    // A point 5 units right of the chart's origin at mid-height of the row. The assertion after it
    // makes sure that the plan finds the parent work there, otherwise the fold below would test
    // nothing.
    const TPosition2D at(plan.GetGantt()->originX + 5, row->GetPosition().y + row->GetHeight() / 2);
    ASSERT_EQ(plan.WorkAtPoint(at), parent);
    // N2 takes no argument. It acts on the work at the last press, so the right button has to go
    // down on the row before the entry is triggered.
    w.PaintBoxMouseDown(Qt::RightButton, Qt::RightButton, Qt::NoModifier, static_cast<int>(at.x),
                        static_cast<int>(at.y));
    w.PopupEntry("N2")->trigger();
    EXPECT_EQ(parent->GetExpanded(), 0);
    // C1 and C2 are the child rows of C, hence two rows fewer once C is closed.
    EXPECT_EQ(w.GetPlan()->GetGantt()->rows.GetCount(), rowsBefore - 2) << "the two child rows are folded away";
    EXPECT_EQ(w.GetUndoHistory().Count(), 3);

    w.PopupEntry("rightpopm")->trigger();
    // The count goes from 3 to 4 through rightpopm alone. The refresh entry redraws, but the plan
    // equals the last snapshot and nothing is added.
    w.PopupEntry("Shuxinpopmenu")->trigger();
    EXPECT_EQ(w.GetUndoHistory().Count(), 4) << "the alignment is recorded once, the refresh of an unchanged plan not";
}

} // namespace
