// Plan files of the older layouts, written out byte by byte in the tests:
// version-2 sections, the oldest files of several program versions, and
// current sections whose works come from older work-data records.
#include "calendar/chart_frame.h"
#include "core/messages.h"
#include "core/zktime.h"
#include "file/draw_metrics_record.h"
#include "platform/messagebox.h"
#include "resources/custom_resource_table.h"
#include "resources/shown_resources.h"
#include "tests/file/older_layout_bytes.h"

#include <gtest/gtest.h>

using namespace filetest;
using testsupport::TempDir;

namespace {

std::unique_ptr<Tpertgra> OpenBytes(const TempDir& dir, const std::string& bytes)
{
    const std::string path = dir.File("older.prt");
    testsupport::WriteAll(path, bytes);
    return Open(path);
}

} // namespace

TEST(OlderLayouts, VersionTwoSectionOpensAndSavesAsCurrent)
{
    const std::string body = VersionTwoSection();
    TempDir dir;
    auto plan = OpenBytes(dir, Envelope("2", body));
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->title, "V2 title");
    EXPECT_EQ(plan->GetGantt()->title, "gantt title");
    EXPECT_EQ(plan->GetGantt()->titleDistance, 33);
    EXPECT_EQ(plan->GetFileName(), dir.File("older.prt"));
    EXPECT_EQ(plan->titleScreenColor, 0x00FF00);
    EXPECT_EQ(plan->GetProjectStart(), kStart);
    EXPECT_FLOAT_EQ(plan->metrics.reservedFloat, 12.0f);
    EXPECT_EQ(plan->metrics.rowHeight, 44);
    EXPECT_FALSE(plan->showGrid);
    EXPECT_FALSE(plan->showFinishFlag);
    EXPECT_EQ(plan->networkKind, 1);
    EXPECT_EQ(plan->customResources.size(), 2u);
    EXPECT_EQ(plan->GetShownResources(), std::vector<std::string>{"7"});
    EXPECT_EQ(plan->showWorkTimeData, 1);
    EXPECT_EQ(plan->suspendedPrintColor, 0x14);
    EXPECT_EQ(plan->thirdKindLineWidth, 4);
    EXPECT_EQ(plan->progressDate, kStart + 3 * kDay);
    EXPECT_TRUE(plan->showProgressLine);
    ASSERT_EQ(plan->GetRestDays().size(), 3u);
    EXPECT_EQ(plan->GetRestDays()[1].start, kStart + 9 * kDay);
    EXPECT_EQ(plan->GetRestDays()[1].end, kStart + 10 * kDay);
    ASSERT_EQ(plan->GetNodeCount(), 3);
    EXPECT_EQ(plan->GetNode(0)->GetFirstWork()->GetEndNode(), plan->GetNode(1));
    // What version 2 does not hold keeps the defaults.
    EXPECT_EQ(plan->dateMode, 0);
    EXPECT_TRUE(plan->showTitleLine);

    // Saved again, it is a current section that reads back the same.
    const std::string path = dir.File("current.prt");
    ASSERT_TRUE(Save(*plan, path));
    const std::string saved = FileBytes(path);
    std::int32_t sectionVersion = 0;
    std::memcpy(&sectionVersion, saved.data() + 5, 4);
    EXPECT_EQ(sectionVersion, 3);
    auto again = Open(path);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsEqual(plan.get()));
}

TEST(OlderLayouts, OldestFilesOfEachProgramVersionOpen)
{
    const char* versions[] = {"1.2", "1.28", "1.3", "1.5", "1.519", "1.52", "1.529", "1.53", "1.539", "1.54"};
    TempDir dir;
    for (const char* text : versions) {
        SCOPED_TRACE(text);
        const double p = std::stod(text);
        TScriptedMessageBoxes boxes;
        auto plan = OpenBytes(dir, Envelope(text, OldestFile(p, {5, 0, 9})));
        ASSERT_NE(plan, nullptr);
        EXPECT_TRUE(boxes.Messages().empty());
        EXPECT_EQ(plan->title, "old title");
        EXPECT_EQ(plan->GetGantt()->title, "old gantt");
        EXPECT_EQ(plan->titlePrintColor, 0x0000FF);
        EXPECT_EQ(plan->titleScreenColor, 0x0000FF);
        EXPECT_EQ(plan->GetProjectStart(), kStart);
        EXPECT_FLOAT_EQ(plan->metrics.reservedFloat, 10.0f);
        EXPECT_EQ(plan->workTextPrintColor, 0x222222);
        EXPECT_EQ(plan->workTextScreenColor, 0x333333);
        EXPECT_EQ(plan->networkKind, 1);
        EXPECT_EQ(plan->customResources.size(), 2u);
        EXPECT_EQ(plan->GetShownResources(), std::vector<std::string>{"7"});
        EXPECT_EQ(plan->showWorkTimeData, p > 1.38 ? 1 : 0);
        EXPECT_EQ(plan->thirdKindLineWidth, p > 1.5 ? 4 : 0);
        EXPECT_EQ(plan->GetRestDays().size(), p > 1.519 ? 2u : 0u);
        EXPECT_EQ(plan->resourceScreenBrush.Color, p > 1.519 ? 0x00AA00 : Tpertgra().resourceScreenBrush.Color);
        EXPECT_EQ(plan->annotations.size(), p > 1.539 ? 1u : 0u);
        ASSERT_EQ(plan->GetNodeCount(), 2);
        EXPECT_EQ(plan->GetNode(0)->GetFirstWork()->GetEndNode(), plan->GetNode(1));
        EXPECT_EQ(plan->GetFileName(), dir.File("older.prt"));
        EXPECT_TRUE(plan->HasBeenSaved());
    }
}

TEST(OlderLayouts, RefusedOldestFilesShowWhy)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char16_t* message;
    };
    const Case cases[] = {
        {"before 1.2, a slot too few", Envelope("1.1", OldestFile(1.1, {5})), msg::DamagedFile},
        {"no version number, a slot too few", Envelope("", OldestFile(1.0, {5})), msg::DamagedFile},
        {"no node slot", Envelope("1.54", OldestFile(1.54, {0, 0})), msg::DamagedFile},
        {"a slot too few", Envelope("1.54", OldestFile(1.54, {5})), msg::DamagedFile},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedMessageBoxes boxes;
        EXPECT_EQ(OpenBytes(dir, c.bytes), nullptr);
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Messages()[0].Text, UnicodeString(c.message));
    }
}

// Above 1.54 an older envelope holds a current section; below 1.56 the typed
// resource lists of every work are rebuilt from the resource uses.
TEST(OlderLayouts, CurrentSectionInAnOlderEnvelopeKeepsItsResources)
{
    TempDir dir;
    const std::string path = dir.File("plan.prt");
    auto plan = RichPlan();
    ASSERT_TRUE(Save(*plan, path));
    const std::string current = FileBytes(path);
    const std::string section = current.substr(5, current.size() - 9);
    auto opened = OpenBytes(dir, Envelope("1.55", section));
    ASSERT_NE(opened, nullptr);
    Tedge* split = opened->GetNode(1)->GetFirstWork();
    const auto& rows = split->GetWorkdata()->GetWorkResList()->GetItems();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].GetRecSource().NameSpec, "steel");
    EXPECT_EQ(opened->resources.GetItems().size(), 2u);
}

// A current section whose work carries a work-data record of version 2: its
// resources arrive as uses only, and the typed list is rebuilt so that the next
// save keeps them.
TEST(OlderLayouts, WorkDataOfOlderRecordsKeepsItsResourcesOnResave)
{
    const std::string section = SectionWithOlderWorkData();
    TempDir dir;
    auto plan = OpenBytes(dir, Envelope("2", section));
    ASSERT_NE(plan, nullptr);
    Tedge* work = plan->GetNode(0)->GetFirstWork();
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->GetName(), "old work");
    const auto& rows = work->GetWorkdata()->GetWorkResList()->GetItems();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].GetRecSource().NameSpec, "cement");
    EXPECT_DOUBLE_EQ(rows[0].GetRecSource().Amount, 12.0);
    ASSERT_EQ(plan->resources.GetItems().size(), 1u);

    const std::string path = dir.File("resaved.prt");
    ASSERT_TRUE(Save(*plan, path));
    auto again = Open(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetNode(0)->GetFirstWork()->GetWorkdata()->GetWorkResList()->GetItems().size(), 1u);
}
