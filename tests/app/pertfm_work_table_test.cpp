#include "app/pertfm.h"

#include "tests/gantt/gantt_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QSplitter>
#include <QTableWidget>
#include <QTabWidget>

using gantttest::GanttPlan;

// The work table beside a network view: filled when shown, widened when it was
// squeezed shut, never beside the Gantt chart; a double-click selects the
// row's work.
TEST(DocumentWorkTable, ShowsTheWorksAndSelectsTheDoubleClickedOne)
{
    testsupport::EnsureQtApp();
    GanttPlan p;
    Tedge* c1 = p.c1;
    p.plan->SetViewKind(1);
    p.plan->RenumberAndRecalculate();
    TDocumentHost host;
    Tpertfm window(std::move(p.plan), &host);
    window.resize(900, 500);
    window.show();
    window.RecomputeAndRedraw();
    auto* splitter = window.findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    splitter->setSizes({0, 900});

    window.ShowWorkTable(true);
    EXPECT_FALSE(window.LeftPanel()->isHidden());
    EXPECT_GE(splitter->sizes()[0], 200);
    EXPECT_EQ(window.WorkTable()->rowCount(), 6);

    window.WorkTableDoubleClick(3);
    EXPECT_TRUE(window.GetPlan()->IsSelected(c1));
    window.WorkTableDoubleClick(10);
    EXPECT_TRUE(window.GetPlan()->IsSelected(c1)) << "a row beyond the works selects nothing";

    window.GetPlan()->SetViewKind(0);
    window.ShowWorkTable(true);
    EXPECT_TRUE(window.LeftPanel()->isHidden()) << "the Gantt chart has its own table";
}
