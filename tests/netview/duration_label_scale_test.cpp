// The duration under each work in the logical and the time-scaled view, drawn
// through Tpertgra::Draw at output scales 1, 2 and 3: every work but the dummy
// shows its duration once, below its line, at a place that grows with the
// scale; the same plans painted at scale 2 and at a 200 % zoom into Qt images
// differ from their pictures without durations inside every duration's
// rectangle, also when the canvas is clipped to that rectangle alone.
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "netview/plan_paint.h"
#include "platform/qt/qt_canvas.h"
#include "platform/recording_canvas.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <map>
#include <string>

namespace {

// Five works over two rows and a dummy; durations that print differently.
void BuildPlan(Tpertgra& plan, int kind)
{
    PlanBuilder b(plan);
    b.Calendar({{5, 6}});
    plan.SetViewKind(kind);
    plan.showGrid = false;
    plan.SetOrigin(20.0, 40.0);
    b.Nodes(6);
    b.Named(b.Work(0, 1, 4.0), "A");
    b.Named(b.Work(1, 2, 3.0), "B");
    b.Named(b.Work(1, 3, 6.0), "C");
    b.Named(b.Work(2, 4, 2.5), "D");
    b.Named(b.Work(3, 5, 12.0), "E");
    b.Work(4, 3, 0.0, "\xd0\xe9\xb9\xa4\xd7\xf7"); // dummy
    plan.RenumberAndRecalculate();
    b.n[2]->GetFirstWork()->SetRow(1);
    b.n[4]->SetRow(1);
    plan.UsePrintColors();
    plan.Refresh(TPertDrawMode());
}

// The duration texts each work should show, by work name.
std::map<std::string, std::string> ExpectedDurations()
{
    return {{"A", "4"}, {"B", "3"}, {"C", "6"}, {"D", "2.5"}, {"E", "12"}};
}

struct Drawn {
    TRect rect;
    int count = 0;
};

// The drawn text rectangles of the duration texts, keyed by text, at a scale.
std::map<std::string, Drawn> DrawAtScale(int kind, double scale)
{
    Tpertgra plan;
    BuildPlan(plan, kind);
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    mode.OutputKind = kOutputPicture;
    mode.ScaleX = mode.ScaleY = scale;
    LayoutPlanForOutput(plan, scale);
    plan.Draw(mode);
    std::map<std::string, Drawn> out;
    const std::map<std::string, std::string> expected = ExpectedDurations();
    for (const TCanvasCall* c : canvas.Find("DrawText")) {
        const std::string text = ConvertToStdString(c->Text);
        for (const auto& [name, duration] : expected) {
            if (text != duration) continue;
            Drawn& d = out[text];
            d.rect = TRect(c->Args[0], c->Args[1], c->Args[2], c->Args[3]);
            ++d.count;
        }
    }
    // Each duration below its work's line: the rectangle's top under the line's y.
    for (Tvertex* v : plan.GetNodes())
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            if (w->IsDummy()) continue;
            const auto found = out.find(expected.at(w->GetName()));
            if (found == out.end()) continue;
            const int lineY = static_cast<int>(w->GetRowY(plan) * scale);
            EXPECT_GT(found->second.rect.Top, lineY) << w->GetName() << " at scale " << scale;
        }
    return out;
}

TEST(DurationLabelScale, EveryWorkShowsItsDurationAtEveryScale)
{
    testsupport::EnsureQtApp();
    for (int kind : {2, 1}) {
        SCOPED_TRACE(kind == 2 ? "logical" : "time-scaled");
        const std::map<std::string, Drawn> base = DrawAtScale(kind, 1.0);
        for (double scale : {1.0, 2.0, 3.0}) {
            SCOPED_TRACE(scale);
            const std::map<std::string, Drawn> drawn = DrawAtScale(kind, scale);
            for (const auto& [name, duration] : ExpectedDurations()) {
                const auto found = drawn.find(duration);
                ASSERT_NE(found, drawn.end()) << "no duration drawn for " << name;
                EXPECT_EQ(found->second.count, 1) << name;
                // The place grows with the scale: the corners of scale 1 times
                // the scale, within the truncations of both.
                const TRect& r = found->second.rect;
                const TRect& r1 = base.at(duration).rect;
                const int slack = static_cast<int>(scale) + 1;
                EXPECT_NEAR(r.Left, r1.Left * scale, slack) << name;
                EXPECT_NEAR(r.Right, r1.Right * scale, slack) << name;
                EXPECT_NEAR(r.Bottom, r1.Bottom * scale, slack) << name;
                EXPECT_NEAR(r.Top, r1.Top * scale, 2 * slack) << name;
            }
        }
    }
}

// Pixels of a device rectangle in which two images differ.
int DifferingIn(const QImage& a, const QImage& b, const QRect& r)
{
    int differing = 0;
    const QRect area = r.intersected(a.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

// The plan painted at scale 2 or at a 200 % zoom into a Qt image, clipped to a
// rectangle when one is given, with or without its durations.
QImage Paint(int kind, bool zoom, bool durations, const TRect* clip)
{
    Tpertgra plan;
    BuildPlan(plan, kind);
    for (TDrawMetrics* m : {&plan.metrics, &plan.screenMetrics, &plan.printMetrics})
        m->showWorkDuration = durations ? 1 : 0;
    TPertDrawMode size;
    size.ScaleX = size.ScaleY = 2.0;
    QImage image(static_cast<int>(plan.GetImageWidth(size)) + 80, static_cast<int>(plan.GetImageHeight(size)) + 240,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    TQtCanvas canvas(&image);
    TPertDrawMode mode;
    if (zoom) {
        mode.Setup(&canvas, kOutputPicture, 200.0, 0.0, 0.0);
        mode.ApplyZoomToCanvas();
    } else {
        mode.Canvas = &canvas;
        mode.OutputKind = kOutputPicture;
        mode.ScaleX = mode.ScaleY = 2.0;
        LayoutPlanForOutput(plan, 2.0);
    }
    if (clip) canvas.SetClipRect(*clip);
    plan.Draw(mode);
    return image;
}

// Each duration changes the pixels of its own rectangle: against the same
// picture without durations, over the whole picture and with the canvas
// clipped to that rectangle alone, so that the work's line lies outside what
// shows and only its duration can reach in.
TEST(DurationLabelScale, DurationsInkedAtScaleTwoAndAtZoomTwoHundred)
{
    testsupport::EnsureQtApp();
    for (int kind : {2, 1}) {
        for (bool zoom : {false, true}) {
            const std::string name = std::string("duration_labels_") + (kind == 2 ? "logical" : "time_scaled") +
                                     (zoom ? "_zoom200" : "_scale2") + ".png";
            SCOPED_TRACE(name);
            // Where the recording canvas puts each duration at scale 2, or at
            // scale 1 for the zoom, which the canvas's mapping doubles.
            const std::map<std::string, Drawn> places = DrawAtScale(kind, zoom ? 1.0 : 2.0);
            const QImage with = Paint(kind, zoom, true, nullptr);
            const QImage without = Paint(kind, zoom, false, nullptr);
            ASSERT_TRUE(with.save(QString::fromStdString(testsupport::TestOutputPath(name))));
            const int factor = zoom ? 2 : 1;
            for (const auto& [work, duration] : ExpectedDurations()) {
                const TRect& r = places.at(duration).rect;
                const QRect device(r.Left * factor, r.Top * factor, (r.Right - r.Left) * factor,
                                   (r.Bottom - r.Top) * factor);
                EXPECT_GT(DifferingIn(with, without, device), 0) << "no duration of " << work;
                const QImage clippedWith = Paint(kind, zoom, true, &r);
                const QImage clippedWithout = Paint(kind, zoom, false, &r);
                EXPECT_GT(DifferingIn(clippedWith, clippedWithout, device), 0)
                    << "no duration of " << work << " clipped";
                // Clipped, the durations change nothing outside the rectangle.
                EXPECT_EQ(DifferingIn(clippedWith, clippedWithout, clippedWith.rect()),
                          DifferingIn(clippedWith, clippedWithout, device))
                    << work;
            }
        }
    }
}

} // namespace
