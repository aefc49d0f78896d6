// Pictures of the network views without a frame keep the finish flag whole:
// the picture is as wide as the main window makes it, and every pixel of the
// bitmap and every drawing record of the EMF picture lies inside it.
#include "app/main_window_ctr.h"
#include "core/draw_mode.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "platform/bitmap.h"
#include "platform/metafile.h"
#include "platform/qt/qt_bitmap.h"
#include "tests/output/output_files.h"
#include "tests/output/readers.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <string>

using namespace outputtest;

namespace {

// A short plan whose last node ends the drawing, placed near the left edge
// as the other picture tests place theirs: the picture's room after the
// drawing is as small as the origin, so the flag stands at its right end.
void BuildPlan(Tpertgra& plan, int kind)
{
    PlanBuilder b(plan);
    b.Calendar();
    plan.SetViewKind(kind);
    plan.showGrid = false;
    plan.SetOrigin(20.0, 90.0);
    b.Nodes(4);
    b.Work(0, 1, 3.0);
    b.Work(1, 2, 2.0);
    b.Work(1, 3, 4.0);
    b.Work(2, 3, 1.0);
    plan.RenumberAndRecalculate();
    plan.Refresh(TPertDrawMode());
}

// The rightmost column of the image holding anything but white, or -1.
int RightmostDrawnColumn(const QImage& image)
{
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return x;
    return -1;
}

TEST(FinishFlagPicture, FramelessViewsKeepTheWholeFlag)
{
    testsupport::EnsureQtApp();
    const struct {
        const char* name;
        int kind;
    } cases[] = {{"logical", 2}, {"time_scaled", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tpertgra plan;
        BuildPlan(plan, c.kind);
        double w = 0, h = 0;
        TPertMainfmCtr::PictureSize(plan, w, h);
        const Tvertex* last = plan.GetHighestNumberedNode();
        ASSERT_TRUE(last && last->IsDrawn());
        // The pennant's far corner, 34 units right of the last node's edge.
        const int tip = static_cast<int>(last->GetPosition().x + plan.GetDrawMetrics().nodeHalfWidth + 34);
        ASSERT_LT(tip, static_cast<int>(w));

        std::unique_ptr<TBitmap> bitmap = plan.RenderToBitmap(16, w, h);
        ASSERT_TRUE(bitmap);
        const QImage& image = BitmapImage(*bitmap);
        ASSERT_TRUE(
            image.save(QString::fromStdString(OutputFile(std::string("finish_flag_picture_") + c.name + ".png"))));
        const int right = RightmostDrawnColumn(image);
        EXPECT_GE(right, tip); // the tip itself is drawn
        EXPECT_LT(right, image.width() - 1);

        std::unique_ptr<TMetafile> emf = plan.ExportMetafile(w, h, true);
        ASSERT_TRUE(emf);
        Box drawn;
        std::vector<UnicodeString> texts;
        ASSERT_EQ(WalkEmf(emf->Bytes(), drawn, texts), "");
        ASSERT_TRUE(drawn.Any);
        EXPECT_GE(drawn.R.Right, tip);
        EXPECT_LT(drawn.R.Right, static_cast<int>(w));
    }
}

} // namespace
