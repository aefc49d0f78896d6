// The first session of a new user, driven through the real windows offscreen:
// open a sample, look at it in the four views, zoom, select, pan, move a node
// to another row and take it back, save under a new name, close and open it
// again; and the same hands in a hurry: a change at once after opening, taken
// back and made again, saved under a new name and saved again. Each step
// leaves a screenshot under test-output/.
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

#include <filesystem>

namespace {

using namespace shelltest;

int Row(const Tvertex* node) { return node->GetRow(); }

class ShellSmoke : public MainWindowTest {
protected:
    ShellSmoke() : MainWindowTest(QSize(1280, 860)) {}
    // A screenshot of the main window, numbered in the session's order.
    void Shot(const std::string& session, const std::string& what)
    {
        char name[64];
        std::snprintf(name, sizeof name, "shell_%s_%02d_%s.png", session.c_str(), ++step_, what.c_str());
        EXPECT_TRUE(shelltest::Shot(*main, name)) << name;
    }
    // Closes the document, answering No to its question, and opens the file
    // through "打开": the window that shows it, or none.
    Tpertfm* CloseAndReopen(const std::string& path)
    {
        if (Tpertfm* window = ActiveDocument(*main)) window->GetPlan()->SetModified(true);
        boxes.Answer(IDNO);
        main->FileClose1->trigger();
        Flush();
        EXPECT_EQ(main->MdiArea()->subWindowList().size(), 0);
        dialogs.answers.push_back(QString::fromStdString(path));
        main->FileOpen1->trigger();
        Flush();
        EXPECT_EQ(main->MdiArea()->subWindowList().size(), 1);
        return ActiveDocument(*main);
    }
    // Ends the program, answering No to the close questions; they were the
    // only messages of the session.
    void EndSession()
    {
        boxes.Answer(IDNO);
        main->close();
        main.reset();
        for (const auto& m : boxes.Messages())
            EXPECT_EQ(m.Text.rfind(u"是否保存", 0), 0u) << platform::Utf16ToUtf8(m.Text);
    }

private:
    int step_ = 0;
};

TEST_F(ShellSmoke, FirstSessionOfANewUser)
{
    // 1. The program starts.
    Shot("smoke", "started");

    // 2. 文件 ▸ 打开示例文件, pick a sample.
    dialogs.answers.push_back(QString::fromStdString(SampleFolder() + "/office-building.prt"));
    main->FileOpenSampleItem->trigger();
    Flush();
    ASSERT_EQ(main->MdiArea()->subWindowList().size(), 1);
    auto* window = qobject_cast<Tpertfm*>(main->MdiArea()->currentSubWindow()->widget());
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->GetPlan()->IsEmpty());
    Shot("smoke", "sample_opened");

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
        Shot("smoke", v.name);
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
    Shot("smoke", "zoomed_by_wheel");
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
    Shot("smoke", "work_clicked");
    plan->ClearSelection();
    {
        const TPosition2D o = plan->GetOrigin();
        // From beside the notes column, which takes presses of its own.
        const QPoint from =
            PixelOf(*window, TPosition2D(o.x + plan->GetGroupColumnWidth() + 5, plan->GetChartTop() + 2));
        const QPoint to = PixelOf(*window, TPosition2D(o.x + plan->GetDrawingWidth() * 0.6, plan->RowToY(6)));
        window->SetHorzPosition(0);
        window->SetVertPosition(0);
        Flush();
        Move(box, Qt::NoButton, from);
        Drag(box, Qt::LeftButton, from, to);
        window->RepaintPaintBox();
    }
    EXPECT_FALSE(plan->GetSelectedWorks().empty()) << "the rubber band selects the works inside it";
    Shot("smoke", "rubber_band_selection");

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
        Shot("smoke", "panned");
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
    Shot("smoke", "node_moved");
    main->undomenu->trigger();
    Flush();
    plan = window->GetPlan();
    EXPECT_EQ(Row(plan->GetNode(nodeIndex)), rowBefore) << "undo puts it back";
    Shot("smoke", "undone");
    main->redomenu->trigger();
    Flush();
    plan = window->GetPlan();
    EXPECT_EQ(Row(plan->GetNode(nodeIndex)), rowAfter) << "redo moves it again";
    Shot("smoke", "redone");

    // 6. Save as a new file, close it, open it again: the same plan.
    const std::string saved = dir.File("my-plan.prt");
    dialogs.answers.push_back(QString::fromStdString(saved));
    main->FileSaveAs1->trigger();
    Flush();
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(window->windowTitle().toStdString(), saved);
    std::unique_ptr<Tpertgra> before(window->GetPlan()->Clone());
    window = CloseAndReopen(saved);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetPlan()->IsEqual(before.get())) << "the plan read back is the plan saved";
    EXPECT_EQ(Row(window->GetPlan()->GetNode(nodeIndex)), rowAfter);
    Shot("smoke", "reopened");

    EndSession();
}

// Open a sample, change it at once, undo, redo, save as, save, reopen: the
// first change is taken back to the plan as opened, and both saves go to the
// new file while the sample stays as it was.
TEST_F(ShellSmoke, ChangeAtOnceThenUndoRedoSaveAsSaveAndReopen)
{
    // The sample lies in the folder the sample dialog opens, in a copy of
    // its own: a save that went astray must not reach the shipped one.
    std::filesystem::create_directory(dir.File("Sample"));
    const std::string sample = dir.File("Sample/office-building.prt");
    std::filesystem::copy_file(SampleFolder() + "/office-building.prt", sample);
    const std::string sampleBytes = testsupport::ReadAll(sample);

    dialogs.answers.push_back(QString::fromStdString(sample));
    main->FileOpenSampleItem->trigger();
    Flush();
    Tpertfm* window = ActiveDocument(*main);
    ASSERT_NE(window, nullptr);
    const std::unique_ptr<Tpertgra> opened(window->GetPlan()->Clone());
    Shot("hurry", "opened");

    ASSERT_TRUE(DragNodeDown(*window, 3));
    const std::unique_ptr<Tpertgra> changed(window->GetPlan()->Clone());
    ASSERT_FALSE(changed->IsEqual(opened.get()));
    Shot("hurry", "changed_at_once");

    main->undomenu->trigger();
    Flush();
    EXPECT_TRUE(std::unique_ptr<Tpertgra>(window->GetPlan()->Clone())->IsEqual(opened.get()))
        << "the first change is taken back";
    Shot("hurry", "undone");
    main->redomenu->trigger();
    Flush();
    EXPECT_TRUE(std::unique_ptr<Tpertgra>(window->GetPlan()->Clone())->IsEqual(changed.get())) << "and made again";
    Shot("hurry", "redone");

    const std::string saved = dir.File("my-plan.prt");
    dialogs.answers.push_back(QString::fromStdString(saved));
    main->FileSaveAs1->trigger();
    Flush();
    EXPECT_EQ(window->windowTitle().toStdString(), saved);
    main->FileSave1->trigger();
    Flush();
    EXPECT_EQ(window->windowTitle().toStdString(), saved);
    EXPECT_TRUE(testsupport::ReadAll(sample) == sampleBytes) << "the sample is left as it was";
    Shot("hurry", "saved");

    window = CloseAndReopen(saved);
    ASSERT_NE(window, nullptr);
    std::unique_ptr<Tpertgra> reopened(window->GetPlan()->Clone());
    // The plan read back names the file it was read from.
    reopened->SetFileName(changed->GetFileName());
    EXPECT_TRUE(reopened->IsEqual(changed.get())) << "the plan read back is the plan changed";
    Shot("hurry", "reopened");

    window->GetPlan()->SetModified(true);
    EndSession();
}

} // namespace
