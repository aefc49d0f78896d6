// The first session of a new user, driven through the real windows offscreen:
// open a sample, look at it in the four views, zoom, select, pan, move a node
// to another row and take it back, save under a new name, close and open it
// again. Each step leaves a screenshot under test-output/.
#include "app/pertfm.h"
#include "app/pertmainfm.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/pertgra.h"
#include "platform/text.h"
#include "tests/shell/shell_test_support.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace {

using namespace shelltest;
using testsupport::TempDir;

int Row(const Tvertex* node) { return node->GetRow(); }

TEST(ShellSmoke, FirstSessionOfANewUser)
{
    testsupport::EnsureQtApp();
    TempDir dir;
    platform::SetProgramDirForTests(dir.Path() + "/");
    TScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    int step = 0;
    auto shot = [&](QWidget& w, const std::string& what) {
        char name[64];
        std::snprintf(name, sizeof name, "shell_smoke_%02d_%s.png", ++step, what.c_str());
        EXPECT_TRUE(Shot(w, name)) << name;
    };

    // 1. The program starts.
    auto main = std::make_unique<Tpertmainfm>();
    main->resize(1280, 860);
    main->show();
    Flush();
    shot(*main, "started");

    // 2. 文件 ▸ 打开示例文件, pick a sample.
    dialogs.answers.push_back(QString::fromStdString(SampleFolder() + "/office-building.prt"));
    main->FileOpenSampleItem->trigger();
    Flush();
    ASSERT_EQ(main->MdiArea()->subWindowList().size(), 1);
    auto* window = qobject_cast<Tpertfm*>(main->MdiArea()->currentSubWindow()->widget());
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->GetPlan()->IsEmpty());
    shot(*main, "sample_opened");

    // 3. The four views.
    struct View {
        const char* name;
        std::function<void()> choose;
        int kind;
    };
    const View views[] = {
        {"logical_network", [&] { main->Cobpert->setCurrentIndex(1), emit main->Cobpert->activated(1); }, 2},
        {"gantt_chart", [&] { main->MenuShowGantt->trigger(); }, 0},
        {"resource_view", [&] { main->MenuShowRes->trigger(); }, 3},
        {"time_scaled_network", [&] { main->MenuShowPert->trigger(); }, 1},
    };
    for (const View& v : views) {
        v.choose();
        Flush();
        EXPECT_EQ(window->GetPlan()->GetViewKind(), v.kind) << v.name;
        shot(*main, v.name);
    }
    Tpertgra* plan = window->GetPlan();
    ASSERT_EQ(plan->GetViewKind(), 1);

    // 4. Zoom with the buttons and the wheel.
    main->zoominbut->click();
    EXPECT_NEAR(window->GetZoom(), 110.0, 1e-9);
    main->zoomtbut->click();
    EXPECT_DOUBLE_EQ(window->GetZoom(), 100.0);
    QWidget* viewport = window->ScrollBox()->viewport();
    Wheel(viewport, QPoint(200, 200), 120, Qt::ShiftModifier);
    Wheel(viewport, QPoint(200, 200), 120, Qt::ShiftModifier);
    EXPECT_NEAR(window->GetZoom(), 110.0, 1e-9) << "two notches with Shift zoom in once";
    shot(*main, "zoomed_by_wheel");
    main->zoomtbut->click();
    EXPECT_DOUBLE_EQ(window->GetZoom(), 100.0);

    // Select a work by clicking on the middle of its line, then by a rubber band.
    QWidget* box = window->PaintBox();
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    Tedge* clicked = nullptr;
    for (Tedge* w : works) {
        const TPosition2D a = w->GetStartNode()->GetPosition();
        const TPosition2D b = w->GetEndNode()->GetPosition();
        if (std::abs(a.y - b.y) > 0.5 || b.x - a.x < 60) continue;
        const TPosition2D mid((a.x + b.x) / 2, a.y);
        if (plan->WorkAtPoint(mid) != w) continue;
        const QPoint at = PixelOf(*window, mid);
        Reveal(*window, at);
        Move(box, Qt::NoButton, at);
        Press(box, Qt::LeftButton, at);
        Release(box, Qt::LeftButton, at);
        clicked = w;
        break;
    }
    ASSERT_NE(clicked, nullptr);
    shot(*main, "work_clicked");
    plan->ClearSelection();
    {
        const TPosition2D o = plan->GetOrigin();
        const QPoint from = PixelOf(*window, TPosition2D(o.x + 5, plan->GetChartTop() + 2));
        const QPoint to = PixelOf(*window, TPosition2D(o.x + plan->GetDrawingWidth() * 0.6, plan->RowToY(6)));
        window->SetHorzPosition(0);
        window->SetVertPosition(0);
        Flush();
        Move(box, Qt::NoButton, from);
        Drag(box, Qt::LeftButton, from, to);
        window->RepaintPaintBox();
    }
    EXPECT_FALSE(plan->GetSelectedWorks().empty()) << "the rubber band selects the works inside it";
    shot(*main, "rubber_band_selection");

    // Pan with the middle button, then with the scroll bars.
    {
        window->SetZoom(180.0);
        window->RedrawDocument();
        window->RepaintPaintBox();
        window->SizePaintBox();
        Flush();
        window->SetHorzPosition(150);
        window->SetVertPosition(60);
        const int h0 = window->GetHorzPosition();
        const QPoint from(h0 + 300, window->GetVertPosition() + 150);
        Press(box, Qt::MiddleButton, from);
        Move(box, Qt::MiddleButton, from + QPoint(-80, 0));
        Release(box, Qt::MiddleButton, from + QPoint(-80, 0));
        EXPECT_NE(window->GetHorzPosition(), h0) << "the middle button pans";
        QScrollBar* bar = window->ScrollBox()->horizontalScrollBar();
        bar->setValue(bar->value() + 40);
        EXPECT_EQ(window->GetHorzPosition(), bar->value());
        shot(*main, "panned");
        window->SetZoom(100.0);
        window->SetHorzPosition(0);
        window->SetVertPosition(0);
        window->RedrawDocument();
        window->RepaintPaintBox();
    }

    // 5. Drag a node to another row; undo puts it back, redo moves it again.
    plan = window->GetPlan();
    int nodeIndex = -1;
    int rowBefore = 0, rowAfter = 0;
    for (int i = 0; i < plan->GetNodeCount() && nodeIndex < 0; ++i) {
        Tvertex* node = plan->GetNode(i);
        const TPosition2D at = node->GetPosition();
        for (int down : {2, 3, -2, 4}) {
            const TPosition2D target(at.x, plan->RowToY(node->GetRow() + down));
            if (target.y < plan->GetChartTop() || plan->NodeAtPoint(target)) continue;
            const QPoint from = PixelOf(*window, at);
            const QPoint to = PixelOf(*window, target);
            Reveal(*window, from);
            rowBefore = Row(node);
            Move(box, Qt::NoButton, from);
            Drag(box, Qt::LeftButton, from, to);
            Flush();
            plan = window->GetPlan();
            if (Row(plan->GetNode(i)) != rowBefore) {
                nodeIndex = i;
                rowAfter = Row(plan->GetNode(i));
                break;
            }
        }
    }
    ASSERT_GE(nodeIndex, 0) << "some node moves to another row";
    shot(*main, "node_moved");
    main->undomenu->trigger();
    Flush();
    plan = window->GetPlan();
    EXPECT_EQ(Row(plan->GetNode(nodeIndex)), rowBefore) << "undo puts it back";
    shot(*main, "undone");
    main->redomenu->trigger();
    Flush();
    plan = window->GetPlan();
    EXPECT_EQ(Row(plan->GetNode(nodeIndex)), rowAfter) << "redo moves it again";
    shot(*main, "redone");

    // 6. Save as a new file, close it, open it again: the same plan.
    const std::string saved = dir.File("my-plan.prt");
    dialogs.answers.push_back(QString::fromStdString(saved));
    main->FileSaveAs1->trigger();
    Flush();
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(window->windowTitle().toStdString(), saved);
    std::unique_ptr<Tpertgra> before(window->GetPlan()->Clone());
    boxes.Answer(IDNO); // a redraw after the save marked it again
    main->FileClose1->trigger();
    Flush();
    ASSERT_EQ(main->MdiArea()->subWindowList().size(), 0);
    dialogs.answers.push_back(QString::fromStdString(saved));
    main->FileOpen1->trigger();
    Flush();
    ASSERT_EQ(main->MdiArea()->subWindowList().size(), 1);
    window = qobject_cast<Tpertfm*>(main->MdiArea()->currentSubWindow()->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetPlan()->IsEqual(before.get())) << "the plan read back is the plan saved";
    EXPECT_EQ(Row(window->GetPlan()->GetNode(nodeIndex)), rowAfter);
    shot(*main, "reopened");

    boxes.Answer(IDNO);
    main->close();
    main.reset();
    // The only messages of the session were the close questions.
    for (const auto& m : boxes.Messages()) EXPECT_EQ(m.Text.rfind(u"是否保存", 0), 0u) << platform::Utf16ToUtf8(m.Text);
    platform::SetProgramDirForTests("");
}

} // namespace
