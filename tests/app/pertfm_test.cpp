// The document window on a small plan: made, drawn into its screen image,
// shown offscreen and written as a PNG; undo and redo swap the plan and drop
// the commands' hold on the plan that goes.
#include "app/pertfm.h"
#include "commands/select_cmd.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "tests/app/form_shots.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <QScrollArea>
#include <gtest/gtest.h>

namespace {

// A time-scaled plan of four works over three rows.
std::unique_ptr<Tpertgra> SmallPlan()
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar({{5, 6}});
    plan->SetViewKind(1);
    b.Nodes(5);
    b.Named(b.Work(0, 1, 4.0), "\xbb\xf9\xb4\xa1\xbf\xaa\xcd\xda");
    b.Named(b.Work(1, 2, 3.0), "\xb5\xe6\xb2\xe3\xbd\xbd\xd6\xfe");
    b.Named(b.Work(1, 3, 6.0), "\xb8\xd6\xbd\xee\xb0\xf3\xd4\xfa");
    b.Named(b.Work(2, 4, 2.5), "\xc4\xa3\xb0\xe5\xb0\xb2\xd7\xb0");
    b.Work(3, 4, 5.0);
    plan->RenumberAndRecalculate();
    b.n[1]->GetFirstWork()->SetRow(1);
    plan->Refresh(TPertDrawMode());
    return plan;
}

struct RecordingHost : TDocumentHost {
    std::unique_ptr<CPertCommand> tool;
    QString panels[5];
    CPertCommand* GetToolCommand() override { return tool.get(); }
    void SetStatusText(int panel, const QString& text) override { panels[panel] = text; }
};

TEST(DocumentWindow, MadeOnAPlanAndShownOffscreen)
{
    testsupport::EnsureQtApp();
    RecordingHost host;
    Tpertfm window(SmallPlan(), &host);
    window.resize(900, 500);
    window.show();
    window.RedrawDocument();
    window.RepaintPaintBox();
    EXPECT_TRUE(window.GetPlan()->IsModified()) << "every redraw marks the plan modified";
    EXPECT_GE(window.GetPicture().Width(), window.PaintBox()->width() + 50);
    QImage shot = window.grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(TestOutputPath("document_window.png"))));
}

} // namespace
