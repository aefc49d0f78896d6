// The sample plans shipped beside the program: each opens, holds what it is
// there to show, and saves to the very bytes it was read from.
#include "calendar/rest_days.h"
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "file/plan_file.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/biaozhu.h"
#include "plan/pertgra.h"
#include "platform/canvas_layout.h"
#include "platform/qt/qt_canvas.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "resources/plan_resources.h"
#include "resources/work_resources.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::filesystem::path SampleFolder() { return testsupport::SampleFolder(); }

std::vector<std::string> SampleFiles()
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(SampleFolder(), ec))
        if (entry.path().extension() == ".prt") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::unique_ptr<Tpertgra> Open(const std::string& path)
{
    auto plan = std::make_unique<Tpertgra>();
    if (!TPertHeader(plan.get()).LoadFromFile(platform::Utf8ToGbk(path))) return nullptr;
    return plan;
}

// Every work of the plan and of its child plans.
void AllWorks(const Tpertgra& plan, std::vector<Tedge*>& out)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    for (Tedge* w : works) {
        out.push_back(w);
        if (w->GetSubNetwork()) AllWorks(*w->GetSubNetwork(), out);
    }
}

// A plan file keeps the name it was saved under; the samples were saved under
// their bare names, so each is opened and saved under its bare name in a folder
// of the test.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : before_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder()
    {
        std::error_code ec;
        std::filesystem::current_path(before_, ec);
    }

private:
    std::filesystem::path before_;
};

TEST(SamplePlans, EachOpensAndSavesToTheSameBytes)
{
    const std::vector<std::string> files = SampleFiles();
    ASSERT_GE(files.size(), 2u) << SampleFolder();
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const std::string original = testsupport::ReadAll(path);
        const std::string name = std::filesystem::path(path).filename().string();
        testsupport::TempDir dir;
        testsupport::WriteAll(dir.File(name), original);
        InFolder here(dir.Path());
        Tpertgra plan;
        ASSERT_TRUE(TPertHeader(&plan).LoadFromFile(name));
        std::filesystem::remove(name);
        ASSERT_TRUE(TPertHeader(&plan).SaveToFile(name));
        const std::string saved = testsupport::ReadAll(name);
        EXPECT_EQ(saved.size(), original.size());
        EXPECT_TRUE(saved == original) << "the saved plan differs from the sample";
    }
}

// A node stands on the row of one of the works it joins, as a node drawn with
// its work does, so that no work seems to pass through another's node; dummy
// works have no row of their own.
TEST(SamplePlans, EachNodeStandsOnTheRowOfOneOfItsWorks)
{
    for (const std::string& path : SampleFiles()) {
        SCOPED_TRACE(path);
        std::unique_ptr<Tpertgra> plan = Open(path);
        ASSERT_NE(plan, nullptr);
        std::vector<Tedge*> works;
        AllWorks(*plan, works);
        std::map<const Tvertex*, std::set<double>> rows;
        for (const Tedge* w : works)
            if (!w->IsDummy())
                for (const Tvertex* v : {w->GetStartNode(), w->GetEndNode()}) rows[v].insert(w->GetRow());
        for (const auto& [node, workRows] : rows)
            EXPECT_TRUE(workRows.count(node->GetRow())) << "node " << node->GetNumber() << " on row " << node->GetRow();
    }
}

TEST(SamplePlans, OfficeBuildingShowsTheFeatures)
{
    std::unique_ptr<Tpertgra> plan = Open((SampleFolder() / "office-building.prt").string());
    ASSERT_NE(plan, nullptr);
    EXPECT_FALSE(plan->GetRestDays().empty());
    EXPECT_EQ(plan->groups.GetCount(), 2);
    EXPECT_EQ(plan->annotations.size(), 1u);
    EXPECT_EQ(platform::GbkToUtf8(plan->title), "办公楼工程施工进度计划");
    std::vector<Tedge*> works;
    AllWorks(*plan, works);
    int children = 0, splits = 0, withResources = 0;
    for (Tedge* w : works) {
        if (w->GetSubNetwork() && !w->GetSubNetwork()->IsEmpty()) ++children;
        if (w->GetNextSegment()) ++splits;
        if (!w->GetWorkdata()->GetWorkResList()->GetItems().empty()) ++withResources;
    }
    EXPECT_EQ(children, 1);
    EXPECT_EQ(splits, 1);
    EXPECT_GE(withResources, 3);
    EXPECT_FALSE(plan->resources.GetItems().empty());
}

// Each sample shows every resource its works use: the resource view holds one
// band per resource, each with the filled curve of the works' use reaching the
// band's top margin (the largest amount) and the resource's title.
TEST(SamplePlans, EachShowsItsResourcesInTheResourceView)
{
    const std::vector<std::string> files = SampleFiles();
    ASSERT_GE(files.size(), 2u) << SampleFolder();
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        std::unique_ptr<Tpertgra> plan = Open(path);
        ASSERT_NE(plan, nullptr);
        const std::vector<TPertRes>& resources = plan->resources.GetItems();
        ASSERT_FALSE(resources.empty());
        // The works' uses carry the resource's id as their number.
        std::vector<std::string> numbers;
        for (const TPertRes& r : resources) numbers.push_back(std::to_string(r.RecSource.Id));
        ASSERT_EQ(plan->GetShownResources(), numbers);

        plan->SetViewKind(3);
        TRecordingCanvas canvas;
        TPertDrawMode mode;
        mode.Canvas = &canvas;
        mode.OutputKind = kOutputPrintPreview;
        plan->Refresh(mode);
        plan->Draw(mode);
        const double H = plan->GetDrawMetrics().resourceRowHeight, M = plan->GetDrawMetrics().resourceGraphMargin;
        const double y0 = plan->GetOrigin().y + plan->GetRulerHeight() + plan->GetRowsHeight();
        std::vector<int> curvesInBand(resources.size(), 0);
        for (const TCanvasCall* c : canvas.Find("Polygon")) {
            int top = c->Args[1], bottom = c->Args[1];
            for (std::size_t i = 1; i < c->Args.size(); i += 2) {
                top = std::min(top, c->Args[i]);
                bottom = std::max(bottom, c->Args[i]);
            }
            for (std::size_t band = 0; band < resources.size(); ++band) {
                const double bandTop = y0 + static_cast<double>(band) * H;
                if (top == static_cast<int>(bandTop + M) && bottom == static_cast<int>(bandTop + H))
                    ++curvesInBand[band];
            }
        }
        EXPECT_EQ(curvesInBand, std::vector<int>(resources.size(), 1));
        std::vector<UnicodeString> texts;
        for (const TCanvasCall* c : canvas.Find("TextOut")) texts.push_back(c->Text);
        for (const TPertRes& r : resources) {
            const UnicodeString title = ConvertToUnicodeString(r.RecSource.NameSpec + "(" + r.RecSource.Unit + ")");
            EXPECT_NE(std::find(texts.begin(), texts.end(), title), texts.end())
                << platform::GbkToUtf8(r.RecSource.NameSpec);
        }
    }
}

// The notes of the office building stand in their column, on screen and in
// pictures: each is drawn across the column's width, wrapped to it in its own
// font it fits its cell, and it shows on the screen's background.
TEST(SamplePlans, OfficeBuildingNotesFitTheirColumn)
{
    testsupport::EnsureQtApp();
    std::unique_ptr<Tpertgra> plan = Open((SampleFolder() / "office-building.prt").string());
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->GetViewKind(), 1);
    plan->Refresh(TPertDrawMode());
    const double width = plan->GetGroupColumnWidth();
    const double left = plan->groups.position.x;
    for (int kind : {kOutputScreen, kOutputPicture}) {
        SCOPED_TRACE(kind);
        TRecordingCanvas canvas;
        TPertDrawMode mode;
        mode.Canvas = &canvas;
        mode.OutputKind = kind;
        plan->Draw(mode);
        for (const Tfenzu& cell : plan->groups.cells) {
            const UnicodeString text = ConvertToUnicodeString(cell.text);
            int drawn = 0;
            for (const TCanvasCall* c : canvas.Find("DrawText")) {
                if (c->Text != text) continue;
                ++drawn;
                EXPECT_EQ(c->Args[0], static_cast<int>(left));
                EXPECT_EQ(c->Args[2], static_cast<int>(left + width));
            }
            EXPECT_EQ(drawn, 1) << platform::GbkToUtf8(cell.text);
        }
    }
    QImage image(16, 16, QImage::Format_RGB32);
    TQtCanvas measure(&image);
    for (const Tfenzu& cell : plan->groups.cells) {
        SCOPED_TRACE(platform::GbkToUtf8(cell.text));
        measure.Font.Assign(cell.font.GetFont());
        const UnicodeString text = ConvertToUnicodeString(cell.text);
        const auto lines = platform::LayoutDrawText(measure, text, static_cast<int>(width), DT_CENTER | DT_WORDBREAK);
        for (const UnicodeString& line : lines) EXPECT_LE(measure.TextWidth(line), width);
        EXPECT_LE(static_cast<double>(lines.size()) * measure.TextHeight(text), cell.height);
        EXPECT_NE(ColorToRGB(cell.font.GetFont().Color), ColorToRGB(plan->screenMetrics.backgroundColor));
    }
    // Each divider lies on a row line that no work takes.
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    for (const Tfenzu& cell : plan->groups.cells) {
        const double row = (cell.position.y + cell.height - plan->GetChartTop()) / plan->GetRowHeight();
        EXPECT_EQ(row, std::round(row));
        for (const Tedge* w : works) EXPECT_NE(w->GetRow(), static_cast<int>(row)) << platform::GbkToUtf8(w->GetName());
    }
}

TEST(SamplePlans, LargerPlanIsLarge)
{
    std::unique_ptr<Tpertgra> plan = Open((SampleFolder() / "residential-estate.prt").string());
    ASSERT_NE(plan, nullptr);
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    EXPECT_GE(works.size(), 500u);
    EXPECT_GT(plan->GetMaxNodeEarliest(), 100.0);
}

} // namespace
