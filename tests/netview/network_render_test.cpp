// A time-scaled network laid out and drawn through the Qt canvas with the
// installed CJK font: nodes, work lines from their placed polylines, names
// above and durations below; written as PNG under test-output/.
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "core/text_layout.h"
#include "platform/font_substitution.h"
#include "platform/qt/qt_canvas.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>

namespace {

QString OutputPath(const char* name) { return QString::fromStdString(testsupport::TestOutputPath(name)); }

TEST(NetworkRender, LabelsMeasuredWithTheCjkFont)
{
    testsupport::EnsureQtApp();
    // The work-name font of a new plan is 宋体: it must resolve to the CJK face.
    const UnicodeString family = SubstituteFontName(u"\u5b8b\u4f53");
    const QFont font(QString::fromStdU16String(family), 10);
    const QString resolved = QFontInfo(font).family();
    EXPECT_TRUE(resolved.contains("CJK")) << "the name font resolves to " << resolved.toStdString();

    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar({{5, 6}});
    plan.SetViewKind(1);
    plan.showGrid = false;
    plan.SetOrigin(20.0, 40.0);
    b.Nodes(6);
    // 基础开挖, 垫层浇筑, 钢筋绑扎, 模板安装, 混凝土浇筑 in GBK.
    b.Named(b.Work(0, 1, 4.0), "\xbb\xf9\xb4\xa1\xbf\xaa\xcd\xda");
    b.Named(b.Work(1, 2, 3.0), "\xb5\xe6\xb2\xe3\xbd\xbd\xd6\xfe");
    b.Named(b.Work(1, 3, 6.0), "\xb8\xd6\xbd\xee\xb0\xf3\xd4\xfa");
    b.Named(b.Work(2, 4, 2.5), "\xc4\xa3\xb0\xe5\xb0\xb2\xd7\xb0");
    b.Named(b.Work(3, 5, 5.0), "\xbb\xec\xc4\xfd\xcd\xc1\xbd\xbd\xd6\xfe");
    b.Work(4, 3, 0.0, "\xd0\xe9\xb9\xa4\xd7\xf7"); // dummy
    plan.RenumberAndRecalculate();
    b.n[2]->GetFirstWork()->SetRow(1);
    b.n[4]->SetRow(1);
    plan.UsePrintColors();
    plan.Refresh(TPertDrawMode());

    QImage image(static_cast<int>(plan.GetImageWidth(TPertDrawMode())) + 40,
                 static_cast<int>(plan.GetImageHeight(TPertDrawMode())) + 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TQtCanvas canvas(&image);
        TPertDrawMode mode;
        mode.Canvas = &canvas;
        mode.OutputKind = kOutputPrintPreview;
        for (Tvertex* v : plan.GetNodes()) {
            for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
                canvas.Pen.Color = w->IsDummy() ? 0x808080 : 0x000000;
                canvas.Pen.Width = 1;
                canvas.Pen.Style = w->IsDummy() ? psDot : psSolid;
                const TPoint* p = w->GetDrawnPoints();
                canvas.Polyline({p[0], p[1], p[2], p[3]});
                w->DrawName(mode, plan);
                w->DrawDuration(mode, plan);
                double x1 = 0, x2 = 0;
                w->GetLabelExtent(plan, w->GetNamePosition(), true, x1, x2);
                EXPECT_LE(x1, x2) << w->GetName();
            }
        }
        for (Tvertex* v : plan.GetNodes()) v->Draw(mode, plan);
    }
    ASSERT_TRUE(image.save(OutputPath("network_time_scaled.png")));
    // The name of the first work is measured with the CJK face: four characters
    // of about the font's size each.
    auto screen = CreateScreenCanvas();
    b.n[0]->GetFirstWork()->SelectNameFont(*screen, plan);
    const int width = screen->TextWidth(ConvertToUnicodeString(b.n[0]->GetFirstWork()->GetName()));
    EXPECT_GT(width, 4 * 10);
    EXPECT_LT(width, 4 * 20);
}

} // namespace
