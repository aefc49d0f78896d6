// Work labels measured on the one canvas a paint shares against labels measured
// on a fresh canvas each: the same heights, extents and pixels, with works of
// several fonts (some of one name in different fonts) drawn one after another,
// so that a shared canvas must follow each change of font; and the same label
// boxes on generated plans.
#include "bench/plan_generator.h"
#include "calendar/time_data_flags.h"
#include "core/draw_mode.h"
#include "core/screen_measure.h"
#include "core/text_layout.h"
#include "platform/qt/qt_canvas.h"
#include "platform/recording_canvas.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <random>
#include <vector>

namespace {

struct LabelAnswers {
    std::vector<double> nameHeights;
    std::vector<double> extents; // x1, x2 of every work in turn
    QImage image;
};

// Draws the name and duration of every work, as a paint does, and keeps what
// the routines answer.
LabelAnswers DrawLabels(const Tpertgra& plan, int width, int height)
{
    LabelAnswers answers;
    answers.image = QImage(width, height, QImage::Format_RGB32);
    answers.image.fill(Qt::white);
    TQtCanvas canvas(&answers.image);
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    mode.OutputKind = kOutputPrintPreview;
    for (Tvertex* v : plan.GetNodes()) {
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            answers.nameHeights.push_back(w->DrawName(mode, plan));
            w->DrawDuration(mode, plan);
            double x1 = 0, x2 = 0;
            w->GetLabelExtent(plan, w->GetNamePosition(), true, x1, x2);
            answers.extents.push_back(x1);
            answers.extents.push_back(x2);
        }
    }
    return answers;
}

TEST(SharedMeasure, LabelsOfAPassMeasureAsFreshCanvasesDo)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar({{5, 6}});
    plan.SetViewKind(1);
    plan.showGrid = false;
    plan.SetOrigin(20.0, 140.0);
    b.Nodes(7);
    // 钢筋绑扎 and 混凝土浇筑 in GBK; each name also in other fonts.
    const std::string rebar = "\xb8\xd6\xbd\xee\xb0\xf3\xd4\xfa";
    const std::string concrete = "\xbb\xec\xc4\xfd\xcd\xc1\xbd\xbd\xd6\xfe";
    struct Case {
        int from, to;
        double duration;
        const std::string* name;
        int fontSize; // 0: the plan's name font
    };
    const Case cases[] = {
        {0, 1, 4.0, &rebar, 0}, {1, 2, 3.0, &rebar, 22},    {1, 3, 6.0, &concrete, 0}, {2, 4, 2.5, &concrete, 7},
        {3, 5, 5.0, &rebar, 7}, {4, 5, 1.5, &concrete, 22}, {5, 6, 2.0, &rebar, 0},
    };
    for (const Case& c : cases) {
        Tedge* w = b.Named(b.Work(c.from, c.to, c.duration), *c.name);
        if (c.fontSize == 0) continue;
        Tworkdata* data = w->GetWorkdata();
        data->customFont = true;
        data->font.Edit().SetFont(plan.workFont->GetFont().Name, c.fontSize, 0x0000ff);
    }
    plan.RenumberAndRecalculate();
    plan.UsePrintColors();
    plan.Refresh(TPertDrawMode());
    const int width = static_cast<int>(plan.GetImageWidth(TPertDrawMode())) + 40;
    const int height = static_cast<int>(plan.GetImageHeight(TPertDrawMode())) + 160;

    const LabelAnswers fresh = DrawLabels(plan, width, height);
    LabelAnswers shared;
    {
        const TScreenMeasurePass pass;
        shared = DrawLabels(plan, width, height);
    }
    ASSERT_TRUE(shared.image.save(QString::fromStdString(testsupport::TestOutputPath("shared_measure_labels.png"))));
    EXPECT_EQ(shared.nameHeights, fresh.nameHeights);
    EXPECT_EQ(shared.extents, fresh.extents);
    EXPECT_TRUE(shared.image == fresh.image) << "labels measured on the shared canvas are drawn elsewhere";
    // The fonts differ enough that the same name takes different room: a canvas
    // that kept the first font's answers would have been caught above.
    EXPECT_NE(fresh.nameHeights[0], fresh.nameHeights[1]);
}

// What the labels of every work answer and where their texts go: the heights
// and bands, the time-parameter label's place and centre, and every text call
// with its rectangle, on a recording canvas.
struct LabelBoxes {
    std::vector<double> measures;
    std::vector<std::vector<int>> texts;
    std::vector<UnicodeString> captions;
    bool operator==(const LabelBoxes&) const = default;
};

LabelBoxes DrawLabelBoxes(Tpertgra& plan)
{
    LabelBoxes boxes;
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    mode.OutputKind = kOutputPrintPreview;
    for (Tvertex* v : plan.GetNodes()) {
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            w->DrawDuration(mode, plan);
            boxes.measures.push_back(w->DrawNameAndTimeData(mode, plan));
            double x1 = 0, x2 = 0;
            w->GetLabelExtent(plan, w->GetNamePosition(), true, x1, x2);
            const TWorkTimeData& label = w->GetTimeData();
            TPertDrawMode dm(mode);
            const TPoint centre = label.GetCenter(dm);
            for (double m : {x1, x2, label.spanLeft, label.bottom, label.spanWidth, double(centre.x), double(centre.y)})
                boxes.measures.push_back(m);
        }
    }
    for (const TCanvasCall& c : canvas.Calls) {
        if (c.Op != "DrawText" && c.Op != "TextOut") continue;
        boxes.texts.push_back(c.Args);
        boxes.captions.push_back(c.Text);
    }
    return boxes;
}

// Generated plans whose works have names of several lengths, some their own
// fonts, every name position and placement, and time parameters shown.
std::unique_ptr<Tpertgra> GeneratedWithLabels(int works, unsigned seed)
{
    auto plan = GenerateLayeredPlan(works, seed);
    std::mt19937 rng(seed);
    // 钢筋, 混凝土浇筑, 模板安装与拆除, A1, 砌体 in GBK.
    const char* names[] = {"\xb8\xd6\xbd\xee", "\xbb\xec\xc4\xfd\xcd\xc1\xbd\xbd\xd6\xfe",
                           "\xc4\xa3\xb0\xe5\xb0\xb2\xd7\xb0\xd3\xeb\xb2\xf0\xb3\xfd", "A1", "\xc6\xf6\xcc\xe5"};
    std::vector<Tedge*> all;
    plan->GetWorks(all);
    for (Tedge* w : all) {
        w->SetName(names[rng() % 5]);
        w->SetRow(static_cast<int>(rng() % 12));
        Tworkdata* data = w->GetWorkdata();
        data->namePosition = static_cast<int>(rng() % 8);
        data->placement = static_cast<int>(rng() % 3);
        if (rng() % 4 == 0) {
            data->customFont = true;
            data->font.Edit().SetFont(plan->workFont->GetFont().Name, 7 + static_cast<int>(rng() % 16), 0x0000ff);
        }
        w->SetLabelOffset(static_cast<int>(rng() % 41) - 20, static_cast<int>(rng() % 41) - 20);
    }
    plan->UpdateNodeRows();
    plan->SetViewKind(1);
    plan->showWorkTimeData = 1;
    plan->timeDataShowMode.Set(TTimeDataShowMode::ProjectDays, true);
    plan->ApplyTimeDataShowMode();
    plan->Refresh(TPertDrawMode());
    return plan;
}

TEST(SharedMeasure, LabelBoxesOfGeneratedPlansAsFreshCanvases)
{
    testsupport::EnsureQtApp();
    for (int works : {300, 2000}) {
        SCOPED_TRACE(works);
        auto plan = GeneratedWithLabels(works, 3);
        const LabelBoxes fresh = DrawLabelBoxes(*plan);
        LabelBoxes shared;
        {
            const TScreenMeasurePass pass;
            shared = DrawLabelBoxes(*plan);
        }
        ASSERT_EQ(shared.measures.size(), fresh.measures.size());
        for (std::size_t i = 0; i < fresh.measures.size(); ++i) ASSERT_EQ(shared.measures[i], fresh.measures[i]) << i;
        EXPECT_TRUE(shared.texts == fresh.texts) << "texts drawn in other boxes";
        EXPECT_TRUE(shared.captions == fresh.captions);
        EXPECT_GT(fresh.texts.size(), static_cast<std::size_t>(works)); // names, durations and captions
    }
}

TEST(SharedMeasure, APassLendsOneCanvasOutsideAPassEachGetsItsOwn)
{
    testsupport::EnsureQtApp();
    {
        const TScreenMeasure a;
        const TScreenMeasure b;
        EXPECT_NE(a.get(), b.get());
    }
    TCanvas* outer = nullptr;
    {
        const TScreenMeasurePass pass;
        const TScreenMeasure a;
        const TScreenMeasure b;
        EXPECT_EQ(a.get(), b.get());
        outer = a.get();
        {
            // A pass inside another keeps the outer one's canvas, and leaves it
            // lent when it ends.
            const TScreenMeasurePass inner;
            const TScreenMeasure c;
            EXPECT_EQ(c.get(), outer);
        }
        const TScreenMeasure d;
        EXPECT_EQ(d.get(), outer);
    }
    const TScreenMeasure after;
    EXPECT_NE(after.get(), nullptr);
    const TScreenMeasure another;
    EXPECT_NE(after.get(), another.get());
}

} // namespace
