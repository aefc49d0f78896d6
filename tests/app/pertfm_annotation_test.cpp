// Annotations on an offscreen document window in the time-scaled network and
// in the Gantt chart, driven by mouse events: the create tool draws one
// through the dialog, the hover command moves, resizes and edits it (by a
// double-click and from the pop-up menu), each change is one undo step and a
// cancelled dialog none.
#include "app/pertfm.h"
#include "commands/annotation_cmd.h"
#include "commands/command_dialogs.h"
#include "commands/command_factory.h"
#include "gantt/gantt.h"
#include "plan/biaozhu.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>

#include <memory>

namespace {

// The host hands out the same create tool at every request, so a left drag on bare drawing starts
// a new annotation. The tool lives inside the host, which therefore has to outlive the window that
// uses it.
struct CreateToolHost : TDocumentHost {
    CCreateBiaozhu tool;
    CPertCommand* GetToolCommand() override { return &tool; }
};

// Kind 0 selects the Gantt chart and kind 1 the time-scaled network. The fixture branches on this
// number wherever the two views keep their data apart.
struct View {
    const char* name;
    int kind;
};

class DocumentWindowAnnotations : public ::testing::TestWithParam<View> {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        auto plan = TimeScaledChain({3.0, 4.0});
        // The view kind is set before the window takes the plan over, so the window is built and
        // first drawn in the view under test.
        plan->SetViewKind(GetParam().kind);
        window = std::make_unique<Tpertfm>(std::move(plan), &host);
        window->resize(900, 600);
        window->show();
        window->RecomputeAndRedraw();
        // The script reads the flag when the dialog opens, not when it is installed, so a test can
        // switch between OK and Cancel at any time. Cancel leaves the text as it was.
        dialogs.AnnotationDialog = [this](TBiaoZhu& a) {
            if (answer) a.SetText("edited");
            return answer;
        };
        const Tpertgra& p = *window->GetPlan();
        // The Gantt origin is measured from the chart's own left and top, so the annotation starts
        // inside the chart wherever the layout puts it. The network takes a fixed point.
        origin = GetParam().kind == 0 ? TPosition2D(p.GetGantt()->GetChartLeft() + 40, p.GetGantt()->GetChartTop() + 30)
                                      : TPosition2D(150, 120);
    }

    Tpertgra& Plan() { return *window->GetPlan(); }
    // Each view has its own list of annotations, so a test that looked in the other one would find
    // nothing.
    TBiaoZhuList& Shown() { return GetParam().kind == 0 ? Plan().GetGantt()->annotations : Plan().annotations; }
    int Steps() const { return window->GetUndoHistory().Count(); }

    QPoint Pixel(const TPosition2D& p) const
    {
        // ModelToPixel writes its result back into its arguments, hence the copies. Rounding to
        // the nearest pixel keeps the error of a mouse position within half a pixel.
        double x = p.x, y = p.y;
        window->ModelToPixel(x, y);
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
    // The button is the one that changed, held is the state after the event. A press names the
    // button in both, a move during a drag only in held, a release only in button.
    void Send(QEvent::Type type, const TPosition2D& at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        const QPointF pixel(Pixel(at));
        QMouseEvent event(type, pixel, window->PaintBox()->mapToGlobal(pixel), button, held, {});
        QCoreApplication::sendEvent(window->PaintBox(), &event);
    }
    // A move without a button, with the hover choice the window makes before it.
    void Hover(const TPosition2D& at)
    {
        std::unique_ptr<CPertCommand> slot;
        // A new command is installed only if none of kind 21 is there yet. Otherwise the slot is
        // dropped and the current hover command receives the move with its state intact.
        if (TSetpertCommand::ChooseAnnotationCommand(&Plan(), slot, at) == 21 &&
            (!window->GetHoverCommand() || window->GetHoverCommand()->GetKind() != 21))
            window->SetHoverCommand(std::move(slot));
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    }
    void Drag(const TPosition2D& from, const TPosition2D& to)
    {
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A stop halfway makes the command follow a real drag with an intermediate position before
        // the final one.
        Send(QEvent::MouseMove, (from + to) * 0.5, Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // An annotation of 100 by 60 at the origin, drawn with the create tool.
    TBiaoZhu* Create()
    {
        // OK is given for this one dialog only. Afterwards the answer is Cancel again, so a later
        // dialog changes nothing unless the test asks for it.
        answer = true;
        Drag(origin, origin + TPosition2D(100, 60));
        answer = false;
        return Shown().empty() ? nullptr : Shown().back().get();
    }
    void ExpectTopLeft(const TPosition2D& expected, const char* what)
    {
        // A failed assertion leaves only this helper, before back() is called on an empty list.
        // The calling test goes on.
        ASSERT_FALSE(Shown().empty()) << what;
        const TPosition2D p = Shown().back()->GetTopLeft(Plan());
        EXPECT_NEAR(p.x, expected.x, 1e-6) << what;
        EXPECT_NEAR(p.y, expected.y, 1e-6) << what;
    }

    CreateToolHost host;
    std::unique_ptr<Tpertfm> window;
    TScriptedCommandDialogs dialogs;
    bool answer = false;
    TPosition2D origin;
};

TEST_P(DocumentWindowAnnotations, CreateMoveResizeEachOneStep)
{
    int steps = Steps();
    TBiaoZhu* a = Create();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(dialogs.AnnotationDialogCount, 1);
    // The counter is raised inside the comparison, so each gesture must add exactly one step to
    // the previous total.
    EXPECT_EQ(Steps(), ++steps);
    EXPECT_DOUBLE_EQ(a->width, 100.0);

    // Resting on the annotation gives the hover command and its grip at once.
    const TPosition2D body = origin + TPosition2D(50, 30);
    Hover(body);
    ASSERT_NE(window->GetHoverCommand(), nullptr);
    EXPECT_EQ(window->GetHoverCommand()->GetKind(), 21);
    const QPoint corner =
        Pixel(a->GetBottomRight(Plan())) - QPoint(window->GetPicture().OriginX(), window->GetPicture().OriginY());
    // Pixel gives a paint box position, while the screen bitmap begins at the picture's origin, so
    // the origin was subtracted above. Four pixels left of the corner lies on the grip's edge.
    EXPECT_EQ(window->GetScreen().Pixel(corner.x() - 4, corner.y()), clRed) << "the grip's left side";

    Drag(body, body + TPosition2D(30, 20));
    ExpectTopLeft(origin + TPosition2D(30, 20), "moved");
    EXPECT_DOUBLE_EQ(Shown().back()->width, 100.0);
    EXPECT_EQ(Steps(), ++steps);

    // The corner after the move: 30 + 100 across and 20 + 60 down from the origin.
    const TPosition2D grip = origin + TPosition2D(130, 80);
    Hover(grip);
    Drag(grip, grip + TPosition2D(40, 10));
    ExpectTopLeft(origin + TPosition2D(30, 20), "resized in place");
    // The grip went 40 right and 10 down, so 100 by 60 becomes 140 by 70 while the top left corner
    // stays.
    EXPECT_DOUBLE_EQ(Shown().back()->width, 140.0);
    EXPECT_DOUBLE_EQ(Shown().back()->height, 70.0);
    EXPECT_EQ(Steps(), ++steps);

    // Undo takes the steps back one by one, the creation last.
    window->Undo();
    EXPECT_DOUBLE_EQ(Shown().back()->width, 100.0);
    window->Undo();
    ExpectTopLeft(origin, "move undone");
    window->Undo();
    EXPECT_TRUE(Shown().empty());
}

TEST_P(DocumentWindowAnnotations, CancelledCreationChangesNothing)
{
    const int steps = Steps();
    answer = false;
    Drag(origin, origin + TPosition2D(100, 60));
    EXPECT_EQ(dialogs.AnnotationDialogCount, 1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Steps(), steps);
}

// A double-click and the pop-up entries "编辑" and "设置" edit the annotation
// under the pointer; only OK records a step.
TEST_P(DocumentWindowAnnotations, EditsRecordAStepOnlyOnOk)
{
    ASSERT_NE(Create(), nullptr);
    const TPosition2D body = origin + TPosition2D(20, 20);
    const char* ways[] = {"double-click", "editpopmenu", "Pertsetmenu"};
    for (const char* way : ways) {
        for (const bool ok : {false, true}) {
            Shown().back()->SetText("before");
            // The reset to "before" gets its own snapshot first. Without it, the text left by the
            // previous round would count as a change and blur the step measured below.
            window->RecordUndoIfChanged();
            const int steps = Steps();
            const int shown = dialogs.AnnotationDialogCount;
            answer = ok;
            Hover(body);
            if (std::string(way) == "double-click") {
                Send(QEvent::MouseButtonPress, body, Qt::LeftButton, Qt::LeftButton);
                Send(QEvent::MouseButtonRelease, body, Qt::LeftButton, Qt::NoButton);
                Send(QEvent::MouseButtonDblClick, body, Qt::LeftButton, Qt::LeftButton);
                Send(QEvent::MouseButtonRelease, body, Qt::LeftButton, Qt::NoButton);
            } else {
                Send(QEvent::MouseButtonPress, body, Qt::RightButton, Qt::RightButton);
                Send(QEvent::MouseButtonRelease, body, Qt::RightButton, Qt::NoButton);
                // The right press has already placed the pointer on the annotation, which is what
                // the entry then edits.
                window->PopupEntry(QString::fromLatin1(way))->trigger();
            }
            EXPECT_EQ(dialogs.AnnotationDialogCount, shown + 1) << way << " " << ok;
            EXPECT_EQ(Shown().back()->GetText(), ok ? "edited" : "before") << way << " " << ok;
            EXPECT_EQ(Steps(), steps + (ok ? 1 : 0)) << way << " " << ok;
            // The clicks that lead to the dialog must not count as a drag, so the position is
            // checked after every way.
            ExpectTopLeft(origin, way);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Views, DocumentWindowAnnotations, ::testing::Values(View{"TimeScaled", 1}, View{"Gantt", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
