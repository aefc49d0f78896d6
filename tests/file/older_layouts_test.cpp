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
#include "tests/file/byte_layout.h"
#include "tests/file/plan_fixture.h"

#include <gtest/gtest.h>

using namespace filetest;
using testsupport::TempDir;

namespace {

// 10:30 of the project's first day; older readers cut it back to 00:00.
constexpr std::int32_t kStoredStart = kStart + 10 * 3600 + 1800;

// The zero bytes a reader of another class's record takes whole: the shortest
// form of that record, whose own tests live with the class.
std::string ZeroRecord(const std::function<void(int)>& reader)
{
    const std::string zeros(4096, '\0');
    std::int64_t left = 0;
    EXPECT_FALSE(testsupport::ReadBytes(zeros, reader, &left));
    return std::string(zeros.size() - static_cast<std::size_t>(left), '\0');
}

std::string FontRecord(const std::string& name, int size)
{
    TZkFont font;
    font.SetFont(name, size, 0x0000FF);
    return Written([&](int h) { font.SaveToFile(h); });
}

// The version-2 font body of the oldest files: colour, name, size.
std::string OldFontBody(TColor colour, const std::string& name, std::int32_t size)
{
    return Layout().I32(colour).Str(name).I32(size).bytes;
}

std::string Metrics(float reserved)
{
    TDrawMetrics m;
    m.rowHeight = 44;
    m.reservedFloat = reserved;
    return Written([&](int h) { WriteDrawMetricsImage(h, m); });
}

// A scheduled plan of three nodes and two works whose node and work records
// serve as the nodes-and-works block of the layouts that use current records.
std::unique_ptr<Tpertgra> ThreeNodes()
{
    auto plan = std::make_unique<Tpertgra>();
    Net net(*plan, 3);
    net.Work(0, 1, 4.0, "x");
    net.Work(1, 2, 6.0, "y");
    plan->RenumberAndRecalculate();
    return plan;
}

std::unique_ptr<Tpertgra> OpenBytes(const TempDir& dir, const std::string& bytes)
{
    const std::string path = dir.File("older.prt");
    testsupport::WriteAll(path, bytes);
    return Open(path);
}

} // namespace

TEST(OlderLayouts, VersionTwoSectionOpensAndSavesAsCurrent)
{
    TCustomResourceTable table(2);
    table[1] = CustomUse("7", 2.0f);
    auto source = ThreeNodes();
    const std::string body =
        Layout()
            .I32(2)
            .Str("V2 title").Str("gantt title").Str("/somewhere/else.prt")
            .Add(FontRecord("Arial", 14))
            .I32(0x0000FF).I32(0x00FF00).I32(25).I32(33).U8(1).I32(0).I32(kStoredStart)
            .Add(Metrics(12.0f)).Add(Metrics(0.0f)).Add(Metrics(0.0f))
            .U8(0).U8(1)
            .Add(FontRecord("Arial", 9)).I32(0x010101).I32(0x020202).U8(0).I32(1)
            .Add(FontRecord("Tahoma", 8))
            .Add(Written([](int h) { Tpertgrid().SaveToFile(h); }))
            .Add(Written([&](int h) { SaveCustomResourceTable(h, table); }))
            .Add(Written([](int h) { SaveShownResources(h, {"7"}); }))
            .I32(0).I32(0).I32(0) // Gantt blocks that hold nothing beyond their version
            .Add(Written([](int h) { Tfenzuarray().SaveToFile(h); }))
            .I32(1)
            .I32(0x11).I32(0x12).I32(0x13).I32(0x14).I32(0x15).I32(0x16).I32(2).I32(3).I32(4)
            .I32(kStart + 3 * kDay).I32(0)
            .Add(Written([](int h) { TZkBrush().SaveToFile(h); }))
            .Add(Written([](int h) { TZkBrush().SaveToFile(h); }))
            .Add(Written([](int h) { Tlistdurinterval_x().SaveToFile(h); }))
            .I32(3).I32(kStart + 2 * kDay).I32(kStart + 9 * kDay).I32(kStart + 20 * kDay)
            .U8(1)
            .Add(Written([](int h) { TTimeDataShowMode().SaveToFile(h); }))
            .I32(0)
            .Add(Written([&](int h) { source->SaveNodesAndWorks(h); }).substr(4))
            .bytes;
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
    EXPECT_EQ(plan->shownResources, std::vector<std::string>{"7"});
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

// The oldest file of program version p, written element by element with the
// conditions under which that version holds each element.
std::string OldestFile(double p, const std::vector<std::int32_t>& nodeIds)
{
    Layout l;
    l.Str("old title").Str("old gantt").Str("/x.prt").Add(OldFontBody(0x0000FF, "Arial", 12));
    l.I32(22).I32(11).U8(1);
    l.I32(static_cast<std::int32_t>(nodeIds.size()));
    for (std::int32_t id : nodeIds) l.I32(id);
    l.I32(0).I32(kStoredStart).I32(0);
    l.Add(Metrics(3.0f)).Add(Metrics(0.0f)).Add(Metrics(0.0f));
    l.U8(1).U8(0);
    l.Add(OldFontBody(0x111111, "Arial", 9)).Add(OldFontBody(0x222222, "", 0)).Add(OldFontBody(0x333333, "", 0));
    if (p >= 1.2) l.U8(0).I32(1).Add(OldFontBody(0x444444, "Tahoma", 10));
    for (int i = 0; i < 2; ++i)
        l.Add(ZeroRecord([&](int h) {
            Tpertgrid g;
            g.LoadHeadOld(g.ScreenColors, h, p);
        }));
    if (p >= 1.2) l.Add(ZeroRecord([&](int h) { Tpertgrid().LoadFromFileOld(h, p); }));
    l.I32(2).I32(0).I32(1).Str("7").Str("steel").Str("t").F32(1.0f).F32(2.0f).I32(0);
    l.I32(1).Str("7");
    if (p >= 1.1)
        for (int i = 0; i < 3; ++i) l.Add(ZeroRecord([&](int h) { Tgantt().LoadFromFileOld(h, p); }));
    if (p > 1.28) l.Add(ZeroRecord([](int h) { Tfenzuarray().LoadFromFileOld(h); }));
    if (p > 1.38) l.I32(1);
    if (p > 1.5) l.I32(0x11).I32(0x12).I32(0x13).I32(0x14).I32(0x15).I32(0x16).I32(2).I32(3).I32(4).I32(kStart + kDay);
    if (p > 1.519) {
        l.I32(0).I32(1).I32(0x00AA00).I32(0).I32(0x000000);
        l.Add(ZeroRecord([](int h) { Tlistdurinterval_x().LoadFromFileOld(h); }));
        l.I32(2).I32(kStart + 2 * kDay).I32(kStart + 4 * kDay).U8(1);
    }
    if (p > 1.529) l.Add(ZeroRecord([](int h) { TTimeDataShowMode().LoadFromFileOld(h); }));
    if (p > 1.539) l.I32(1).F64(0.5); // one annotation of a version that holds nothing more
    // The slots: node 1 with one work to node 2, then node 2.
    const std::string workData = ZeroRecord([&](int h) { Tworkdata().LoadFromFileOld(h, p); });
    const std::string workTail =
        p > 1.529 ? Layout().I32(0).I32(0).Add(ZeroRecord([](int h) { TWorkTimeData().LoadFromFileOld(h); })).bytes
                  : std::string();
    auto node = [&](std::int32_t number, std::int32_t firstWork, std::int32_t in, std::int32_t out) {
        l.I32(number).F32(0).F32(0).F32(0).I32(0).I32(0).I32(in).I32(out).U8(0).Raw<std::uint64_t>(0).I32(firstWork).U8(0);
    };
    node(1, 1, 0, 1);
    l.I32(1).I32(2).I32(1);
    for (int i = 0; i < 8 + 1 + 4; ++i) l.I32(0);
    l.I32(0).I32(0).U8(0).Add(workData).Add(workTail);
    node(2, 0, 1, 0);
    return l.bytes;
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
        EXPECT_EQ(plan->shownResources, std::vector<std::string>{"7"});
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
        {"before 1.2", Envelope("1.1", OldestFile(1.1, {5})), msg::OldFileSettingsUnsupported},
        {"no version number", Envelope("", OldestFile(1.0, {5})), msg::OldFileSettingsUnsupported},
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
    Trecsource use;
    use.Number = "3";
    use.NameSpec = "cement";
    use.Unit = "t";
    use.TotalAmount = 12.0;
    use.Mode = 0;
    const std::string workData = Layout()
                                     .I32(2)
                                     .Str("old work")
                                     .Add(FontRecord("Arial", 9))
                                     .U8(0).U8(0).U8(0).U8(0).I32(1).I32(0).Str("").I32(0).I32(0)
                                     .F32(6.0f).Str("").Raw<std::uint64_t>(0).F32(0.0f).U8(0)
                                     .Str("").Str("").I32(0).F64(0.0).Str("")
                                     .I32(1).Add(Written([&](int h) { use.SaveToFile(h); }))
                                     .Str("").Str("").Raw<std::uint64_t>(0).Raw<std::uint64_t>(0).I32(0).F64(0.0)
                                     .bytes;
    Tedge scratch;
    const std::string timeData = Written([&](int h) { scratch.GetTimeData().SaveToFile(h); });
    const std::string section = Layout()
                                    .I32(3)
                                    .I32(0) // no settings block
                                    .I32(1).I32(2).I32(1).I32(2)
                                    .Add(Written([](int h) {
                                        Tvertex v;
                                        v.SetNumber(1);
                                        (void)v.SetFirstWork(std::make_unique<Tedge>());
                                        v.SaveToFile(h);
                                    }))
                                    .I32(4).I32(1).I32(2).I32(1).I32(0).I32(0).I32(0).U8(0)
                                    .Add(workData).I32(0).I32(0).Add(timeData).I32(1).I32(0)
                                    .Add(Written([](int h) {
                                        Tvertex v;
                                        v.SetNumber(2);
                                        v.SaveToFile(h);
                                    }))
                                    .bytes;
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
