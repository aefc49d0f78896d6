// Plan-file bytes of the older layouts, written out element by element: the
// version-2 section, a current section whose work carries a version-2 work-data
// record, and the oldest files of each program version. The tests of the older
// readers and the seeds of the plan-file fuzz target use them.
#pragma once

#include "calendar/chart_frame.h"
#include "core/zktime.h"
#include "file/draw_metrics_record.h"
#include "resources/custom_resource_table.h"
#include "resources/shown_resources.h"
#include "tests/file/byte_layout.h"
#include "tests/file/plan_fixture.h"

#include <gtest/gtest.h>

namespace filetest {

// 10:30 of the project's first day; older readers cut it back to 00:00.
constexpr std::int32_t kStoredStart = kStart + 10 * 3600 + 1800;

// The zero bytes a reader of another class's record takes whole: the shortest
// form of that record, whose own tests live with the class.
inline std::string ZeroRecord(const std::function<void(int)>& reader)
{
    const std::string zeros(4096, '\0');
    std::int64_t left = 0;
    EXPECT_FALSE(testsupport::ReadBytes(zeros, reader, &left));
    return std::string(zeros.size() - static_cast<std::size_t>(left), '\0');
}

inline std::string FontRecord(const std::string& name, int size)
{
    TZkFont font;
    font.SetFont(name, size, 0x0000FF);
    return Written([&](int h) { font.SaveToFile(h); });
}

// The version-2 font body of the oldest files: colour, name, size.
inline std::string OldFontBody(TColor colour, const std::string& name, std::int32_t size)
{
    return Layout().I32(colour).Str(name).I32(size).bytes;
}

inline std::string Metrics(float reserved)
{
    TDrawMetrics m;
    m.rowHeight = 44;
    m.reservedFloat = reserved;
    return Written([&](int h) { WriteDrawMetricsImage(h, m); });
}

// A scheduled plan of three nodes and two works whose node and work records
// serve as the nodes-and-works block of the layouts that use current records.
inline std::unique_ptr<Tpertgra> ThreeNodes()
{
    auto plan = std::make_unique<Tpertgra>();
    Net net(*plan, 3);
    net.Work(0, 1, 4.0, "x");
    net.Work(1, 2, 6.0, "y");
    plan->RenumberAndRecalculate();
    return plan;
}

// The settings block that files below program version 1.2 keep after their
// nodes and works, with the values the tests look for.
struct OldSettings {
    std::int32_t topFrame = 31, rightFrame = 32, bottomFrame = 33, rulerTitleWidth = 64;
    std::int32_t topInterval = 15, leftInterval = 16, rulerHeight = 22, frameLine = 3;
    std::int32_t ganttTop = 41, ganttLeft = 42, ganttRight = 43;
    // Project month, project week, project day, year, month, day above the chart.
    std::uint8_t rulers[6] = {1, 0, 2, 255, 0, 1};
    std::int32_t minStep = 30;
    std::uint8_t inNetwork = 1, inGantt = 0;
};

inline std::string OldSettingsBlock(const OldSettings& b = {})
{
    Layout l;
    l.Add(OldFontBody(0x0000AA, "SimSun", 11)).Add(OldFontBody(0x0000BB, "Arial", 7));
    l.Add(OldFontBody(0x0000CC, "SimHei", 13));
    l.I32(b.topFrame).I32(b.rightFrame).I32(b.bottomFrame).I32(b.rulerTitleWidth);
    l.I32(b.topInterval).I32(b.leftInterval).I32(b.rulerHeight).I32(b.frameLine);
    l.Add(OldFontBody(0x0000DD, "Tahoma", 15)).Add(OldFontBody(0x0000EE, "Courier New", 8));
    l.Add(OldFontBody(1, "dropped", 5)).Add(OldFontBody(2, "dropped", 6));
    l.I32(-1).I32(-2).I32(-3).I32(-4).I32(-5).I32(b.ganttTop).I32(b.ganttLeft);
    l.I32(-6).I32(-7).I32(-8).I32(b.ganttRight);
    l.U8(9);
    for (const std::uint8_t box : b.rulers) l.U8(box);
    for (int i = 0; i < 7; ++i) l.U8(9);
    l.I32(b.minStep).U8(b.inNetwork).U8(b.inGantt);
    return l.bytes;
}

// The oldest file of program version p, written element by element with the
// conditions under which that version holds each element; below 1.2 the
// settings block ends it.
inline std::string OldestFile(double p, const std::vector<std::int32_t>& nodeIds,
                              const std::vector<std::int32_t>& restDays = {kStart + 2 * kDay, kStart + 4 * kDay},
                              const std::string& settingsBlock = OldSettingsBlock())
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
        l.I32(static_cast<std::int32_t>(restDays.size()));
        for (std::int32_t day : restDays) l.I32(day);
        l.U8(1);
    }
    if (p > 1.529) l.Add(ZeroRecord([](int h) { TTimeDataShowMode().LoadFromFileOld(h); }));
    if (p > 1.539) l.I32(1).F64(0.5); // one annotation of a version that holds nothing more
    // The slots: node 1 with one work to node 2, then node 2.
    const std::string workData = ZeroRecord([&](int h) { Tworkdata().LoadFromFileOld(h, p); });
    const std::string workTail =
        p > 1.529 ? Layout().I32(0).I32(0).Add(ZeroRecord([](int h) { TWorkTimeData().LoadFromFileOld(h); })).bytes
                  : std::string();
    auto node = [&](std::int32_t number, std::int32_t firstWork, std::int32_t in, std::int32_t out) {
        l.I32(number).F32(0).F32(0).F32(0).I32(0).I32(0).I32(in).I32(out).U8(0).Raw<std::uint64_t>(0).I32(firstWork).U8(
            0);
    };
    node(1, 1, 0, 1);
    l.I32(1).I32(2).I32(1);
    for (int i = 0; i < 8 + 1 + 4; ++i) l.I32(0);
    l.I32(0).I32(0).U8(0).Add(workData).Add(workTail);
    node(2, 0, 1, 0);
    if (p < 1.2) l.Add(settingsBlock);
    return l.bytes;
}

// A version-2 section: the main block with its fixed fields, then the nodes
// and works of ThreeNodes in current records, changed first when asked.
inline std::string VersionTwoSection(const std::function<void(Tpertgra&)>& change = {})
{
    TCustomResourceTable table(2);
    table[1] = CustomUse("7", 2.0f);
    auto source = ThreeNodes();
    if (change) change(*source);
    return Layout()
        .I32(2)
        .Str("V2 title")
        .Str("gantt title")
        .Str("/somewhere/else.prt")
        .Add(FontRecord("Arial", 14))
        .I32(0x0000FF)
        .I32(0x00FF00)
        .I32(25)
        .I32(33)
        .U8(1)
        .I32(0)
        .I32(kStoredStart)
        .Add(Metrics(12.0f))
        .Add(Metrics(0.0f))
        .Add(Metrics(0.0f))
        .U8(0)
        .U8(1)
        .Add(FontRecord("Arial", 9))
        .I32(0x010101)
        .I32(0x020202)
        .U8(0)
        .I32(1)
        .Add(FontRecord("Tahoma", 8))
        .Add(Written([](int h) { Tpertgrid().SaveToFile(h); }))
        .Add(Written([&](int h) { SaveCustomResourceTable(h, table); }))
        .Add(Written([](int h) { SaveShownResources(h, {"7"}); }))
        .I32(0)
        .I32(0)
        .I32(0) // Gantt blocks that hold nothing beyond their version
        .Add(Written([](int h) { Tfenzuarray().SaveToFile(h); }))
        .I32(1)
        .I32(0x11)
        .I32(0x12)
        .I32(0x13)
        .I32(0x14)
        .I32(0x15)
        .I32(0x16)
        .I32(2)
        .I32(3)
        .I32(4)
        .I32(kStart + 3 * kDay)
        .I32(0)
        .Add(Written([](int h) { TZkBrush().SaveToFile(h); }))
        .Add(Written([](int h) { TZkBrush().SaveToFile(h); }))
        .Add(Written([](int h) { Tlistdurinterval_x().SaveToFile(h); }))
        .I32(3)
        .I32(kStart + 2 * kDay)
        .I32(kStart + 9 * kDay)
        .I32(kStart + 20 * kDay)
        .U8(1)
        .Add(Written([](int h) { TTimeDataShowMode().SaveToFile(h); }))
        .I32(0)
        .Add(Written([&](int h) { source->SaveNodesAndWorks(h); }).substr(4))
        .bytes;
}

// A current section without settings whose one work carries a work-data record
// of version 2 with one resource use (cement, 12 t in total).
inline std::string SectionWithOlderWorkData()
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
                                     .U8(0)
                                     .U8(0)
                                     .U8(0)
                                     .U8(0)
                                     .I32(1)
                                     .I32(0)
                                     .Str("")
                                     .I32(0)
                                     .I32(0)
                                     .F32(6.0f)
                                     .Str("")
                                     .Raw<std::uint64_t>(0)
                                     .F32(0.0f)
                                     .U8(0)
                                     .Str("")
                                     .Str("")
                                     .I32(0)
                                     .F64(0.0)
                                     .Str("")
                                     .I32(1)
                                     .Add(Written([&](int h) { use.SaveToFile(h); }))
                                     .Str("")
                                     .Str("")
                                     .Raw<std::uint64_t>(0)
                                     .Raw<std::uint64_t>(0)
                                     .I32(0)
                                     .F64(0.0)
                                     .bytes;
    Tedge scratch;
    const std::string timeData = Written([&](int h) { scratch.GetTimeData().SaveToFile(h); });
    return Layout()
        .I32(3)
        .I32(0) // no settings block
        .I32(1)
        .I32(2)
        .I32(1)
        .I32(2)
        .Add(Written([](int h) {
            Tvertex v;
            v.SetNumber(1);
            (void)v.SetFirstWork(std::make_unique<Tedge>());
            v.SaveToFile(h);
        }))
        .I32(4)
        .I32(1)
        .I32(2)
        .I32(1)
        .I32(0)
        .I32(0)
        .I32(0)
        .U8(0)
        .Add(workData)
        .I32(0)
        .I32(0)
        .Add(timeData)
        .I32(1)
        .I32(0)
        .Add(Written([](int h) {
            Tvertex v;
            v.SetNumber(2);
            v.SaveToFile(h);
        }))
        .bytes;
}

} // namespace filetest
