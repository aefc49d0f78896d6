/*
 * Checks the stored state of a Gantt chart: defaults, resets, comparison, copying, and the binary
 * record in the current and the older layouts. The record tests put a block together by hand, load
 * it and compare the members. Fields the loader must skip hold conspicuous values such as 900 or
 * 999, so a read that slips by one field shows up in a member. Many blocks are followed by one
 * extra integer, and exactly its 4 bytes must remain unread. The last test covers the column list,
 * which states share until one of them edits it.
 */
#include "gantt/gantt.h"

#include "core/record_io.h"
#include "tests/gantt/record_bytes.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;
using namespace gantttest;

namespace {

// Converts to the byte encoding in which titles and texts are held, so that expected strings
// compare byte for byte. A Chinese character takes two bytes there, hence 14 bytes for the seven
// characters of the default title.
std::string Gbk(const char16_t* s) { return ConvertToStdString(s); }

// The caller owns the result. Anchor time and text are the only members set, and they are enough
// to tell two annotations apart.
std::unique_ptr<TBiaoZhu> Annotation(double anchor, const char16_t* text)
{
    auto a = std::make_unique<TBiaoZhu>();
    a->anchorTime = anchor;
    a->text = Gbk(text);
    return a;
}

// A state whose every persistent member differs from a new one.
void Change(Tgantt& g)
{
    // The values are chosen to tell a kept member from a reset one. Row height 31, for example, is
    // neither the 28 of a new state nor the 25 that SetDefaults sets. A new persistent member
    // needs a line here, or the round trip below cannot notice that it is lost.
    g.ganttSet.ShowLinkLines = 1;
    g.columns.Edit()[3].Shown = false;
    g.title = Gbk(u"标题");
    g.titleDistance = 7;
    g.rowHeight = 31;
    g.lineWidthFactor = 2;
    g.originX = 60;
    g.originY = 120;
    g.showResourceGraph = false;
    g.titleUnderline = false;
    g.titleFrame = true;
    g.showChildRowLines = false;
    g.rulerScale.SetScale(0.0, 10.0, 3.0);
    g.chartFrame.SetFirstMargin(33);
    g.annotations.push_back(Annotation(1.5, u"甲"));
    g.annotations.push_back(Annotation(2.5, u"乙"));
}

// Each title is followed by a bar, the last one too, so an expected string must also end with a
// bar.
std::string Titles(const std::vector<TGanttShowData>& cols, bool shownOnly)
{
    std::string out;
    for (const auto& c : cols)
        if (!shownOnly || c.Shown) out += ConvertToStdString(c.GetText()) + "|";
    return out;
}

} // namespace

TEST(GanttState, NewStateHasTheDefaultColumnsAndLayout)
{
    Tgantt g;
    // Must stop the test on a mismatch, since the checks below index the columns up to 22.
    ASSERT_EQ(g.columns.size(), 23u);
    EXPECT_EQ(Titles(g.columns, true), Gbk(u"编号|工作名称|持续时间|开始时间|结束时间|"));
    double shownWidth = 0;
    for (const auto& c : g.columns)
        if (c.Shown) shownWidth += c.Width;
    EXPECT_DOUBLE_EQ(shownWidth, 425.0);
    // In the first 14 columns the data kind equals the position and the index is 0. The nine after
    // them share the kind -1 and differ by index, which is the position minus 13: column 14 has
    // index 1 and column 22 has index 9.
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(g.columns[i].DataKind, i);
        EXPECT_EQ(g.columns[i].Index, 0);
    }
    for (int i = 14; i < 23; ++i) {
        EXPECT_EQ(g.columns[i].DataKind, -1);
        EXPECT_EQ(g.columns[i].Index, i - 13);
        EXPECT_TRUE(g.columns[i].Merge);
        EXPECT_EQ(g.columns[i].Alignment, 1);
    }
    EXPECT_EQ(ConvertToStdString(g.columns[14].GetText()), Gbk(u"责任人"));
    EXPECT_EQ(ConvertToStdString(g.columns[22].GetText()), Gbk(u"自定义5"));
    EXPECT_TRUE(g.columns[0].Merge && g.columns[1].Merge && !g.columns[2].Merge);
    EXPECT_EQ(g.columns[3].Alignment, 0);
    EXPECT_DOUBLE_EQ(g.columns[3].Width, 160.0);

    EXPECT_EQ(g.title, Gbk(u"工程进度横道图"));
    EXPECT_EQ(g.titleDistance, 20);
    EXPECT_EQ(g.rowHeight, 28);
    EXPECT_EQ(g.lineWidthFactor, 1);
    EXPECT_EQ(g.originX, 50);
    EXPECT_EQ(g.originY, 100);
    EXPECT_TRUE(g.showResourceGraph && g.titleUnderline && !g.titleFrame && g.showChildRowLines);
    EXPECT_EQ(g.chartFrame.LeftMargin, 100);
    EXPECT_TRUE(g.annotations.empty());
    EXPECT_TRUE(g.selectedWorks.empty());
    EXPECT_EQ(g.currentWork, nullptr);
}

TEST(GanttState, DefaultsAndResets)
{
    Tgantt g;
    Change(g);
    // This does not bring back a new state: the row height becomes 25, while a new state has 28.
    g.SetDefaults();
    EXPECT_EQ(g.rowHeight, 25);
    EXPECT_EQ(g.titleDistance, 20);
    EXPECT_EQ(g.lineWidthFactor, 1);
    EXPECT_EQ(g.originX, 50);
    EXPECT_EQ(g.originY, 100);
    EXPECT_EQ(g.chartFrame.LeftMargin, 100);
    // Title, flags, columns, annotations and the scale's intervals stay.
    EXPECT_EQ(g.title, Gbk(u"标题"));
    EXPECT_TRUE(!g.showResourceGraph && !g.titleUnderline && g.titleFrame && !g.showChildRowLines);
    EXPECT_FALSE(g.columns[3].Shown);
    EXPECT_EQ(g.annotations.size(), 2u);
    EXPECT_EQ(g.rulerScale.intervals.size(), 1u);
    EXPECT_DOUBLE_EQ(g.rulerScale.defaultScale, 14.5);

    // Both functions must give the same result, so they run through the same checks. They reset
    // less than SetDefaults does: row height and title distance keep their changed values, while
    // line width, origin and left margin go back.
    for (auto reset : {&Tgantt::ResetOriginAndScale, &Tgantt::ResetOriginAndScaleTwin}) {
        Tgantt r;
        Change(r);
        (r.*reset)();
        EXPECT_EQ(r.rowHeight, 31);
        EXPECT_EQ(r.titleDistance, 7);
        EXPECT_EQ(r.lineWidthFactor, 1);
        EXPECT_EQ(r.originX, 50);
        EXPECT_EQ(r.originY, 100);
        EXPECT_EQ(r.chartFrame.LeftMargin, 100);
    }
}

TEST(GanttState, EachPersistentMemberTakesPartInCompareAndCopy)
{
    // Each case changes a single member of a new state, so a failure names the member that
    // comparison or copying leaves out. A persistent member added later needs its own case.
    const struct {
        const char* name;
        std::function<void(Tgantt&)> change;
    } cases[] = {
        {"settings", [](Tgantt& g) { g.ganttSet.ShowLinkLines = 1; }},
        {"columns", [](Tgantt& g) { g.columns.Edit().pop_back(); }},
        {"title prefix", [](Tgantt& g) { g.title.pop_back(); }},
        {"title distance", [](Tgantt& g) { g.titleDistance = 21; }},
        {"row height", [](Tgantt& g) { g.rowHeight = 29; }},
        {"line width", [](Tgantt& g) { g.lineWidthFactor = 2; }},
        {"origin x", [](Tgantt& g) { g.originX = 51; }},
        {"origin y", [](Tgantt& g) { g.originY = 101; }},
        {"resource graph", [](Tgantt& g) { g.showResourceGraph = false; }},
        {"underline", [](Tgantt& g) { g.titleUnderline = false; }},
        {"title frame", [](Tgantt& g) { g.titleFrame = true; }},
        {"child row lines", [](Tgantt& g) { g.showChildRowLines = false; }},
        {"ruler scale", [](Tgantt& g) { g.rulerScale.SetScale(0.0, 10.0, 3.0); }},
        {"chart frame", [](Tgantt& g) { g.chartFrame.SetFirstMargin(7); }},
        {"annotation", [](Tgantt& g) { g.annotations.push_back(Annotation(1, u"甲")); }},
    };
    for (const auto& c : cases) {
        Tgantt a, b;
        c.change(b);
        // Compared in both directions, because a check that walks only one side's list could miss
        // an item that just the other side has.
        EXPECT_FALSE(a.IsEqual(b)) << c.name;
        EXPECT_FALSE(b.IsEqual(a)) << c.name;
        a.Assign(b);
        EXPECT_TRUE(a.IsEqual(b)) << c.name;
    }
}

TEST(GanttState, SelectionTakesNoPartAndAnnotationsAreOwnedCopies)
{
    Tgantt a, b;
    a.selectedWorks.push_back(nullptr);
    // The pointer is only a non-null marker that is compared and cleared. It does not point to a
    // work and must not be dereferenced.
    a.currentWork = reinterpret_cast<Tedge*>(&b);
    EXPECT_TRUE(a.IsEqual(b));
    b.Assign(a);
    EXPECT_TRUE(b.selectedWorks.empty());
    a.ClearSelection();
    EXPECT_TRUE(a.selectedWorks.empty());
    EXPECT_EQ(a.currentWork, nullptr);

    Change(a);
    b.Assign(a);
    ASSERT_EQ(b.annotations.size(), 2u);
    // Different addresses show that the annotations were copied and not shared, so each state can
    // change or free its own.
    EXPECT_NE(b.annotations[0].get(), a.annotations[0].get());
    // Same annotations in another order differ.
    std::swap(b.annotations[0], b.annotations[1]);
    EXPECT_FALSE(a.IsEqualAnnotations(b));
    // Assigning from a state without annotations empties the list.
    Tgantt empty;
    b.AssignAnnotations(empty);
    EXPECT_TRUE(b.annotations.empty());
}

TEST(GanttBlock, NewStateBytes)
{
    Tgantt g;
    // Gives the order of the block: version 6, settings, columns, title list, layout numbers, two
    // reserved lists, flags, ruler scale, chart frame, annotations. The nested records come from
    // their own writers, so this test fixes their place and not their content. The four flag bytes
    // are resource graph, underline, title frame and child row lines.
    const std::string expected =
        I32(6) + WriteBytes([&](int h) { g.ganttSet.SaveToFile(h); }) +
        WriteBytes([&](int h) { WriteShowDataList(g.columns, h); }) +
        // the title: a list of one string of 14 GBK bytes
        I32(1) + I32(14) + Gbk(u"工程进度横道图") +
        // layout: 20, 0, 28, 1, 50, 100, 0
        Bytes("07 00 00 00 14 00 00 00 00 00 00 00 1C 00 00 00 01 00 00 00 32 00 00 00 64 00 00 00 00 00 00 00") +
        Bytes("00 00 00 00  00 00 00 00") + // reserved lists
        Bytes("04 00 00 00 01 01 00 01") +  // flags
        WriteBytes([&](int h) { g.rulerScale.SaveToFile(h); }) +
        WriteBytes([&](int h) { g.chartFrame.SaveToFile(h); }) + Bytes("00 00 00 00"); // no annotations
    EXPECT_EQ(Hex(WriteBytes([&](int h) { g.SaveToFile(h); })), Hex(expected));

    g.title.clear();
    const std::string bytes = WriteBytes([&](int h) { g.SaveToFile(h); });
    // An empty title is still written as a list of one string with length 0. The pattern is that
    // count, that length, and then the 7 that opens the layout list.
    EXPECT_NE(bytes.find(Bytes("01 00 00 00 00 00 00 00 07 00 00 00")), std::string::npos);
}

TEST(GanttBlock, RoundTripAndAppendedAnnotations)
{
    Tgantt source;
    Change(source);
    const std::string bytes = WriteBytes([&](int h) { source.SaveToFile(h); });

    Tgantt back;
    std::int64_t left = -1;
    // ReadBytes returns true when the read was stopped, so false together with 0 bytes left means
    // that the whole block was taken.
    EXPECT_FALSE(ReadBytes(
        bytes, [&](int h) { back.LoadFromFile(h); }, &left));
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(back.IsEqual(source));

    Tgantt holding;
    // Loading appends to the annotations already present, so one held plus two read makes three,
    // with the held one first. A caller that wants only the stored ones has to empty the list
    // beforehand.
    holding.annotations.push_back(Annotation(9, u"丙"));
    ReadBytes(bytes, [&](int h) { holding.LoadFromFile(h); });
    ASSERT_EQ(holding.annotations.size(), 3u);
    EXPECT_EQ(holding.annotations[0]->text, Gbk(u"丙"));
    EXPECT_EQ(holding.annotations[2]->text, Gbk(u"乙"));
}

namespace {

// A version-6 block body with the given title, layout and flag lists.
std::string Body(const Tgantt& g, const std::string& titles, const std::string& layout, const std::string& flags)
{
    // The version number is not included, so the caller puts it in front. The reserved lists hold
    // entries here, unlike in a block from a new state, so the loader has to step over them by
    // their counts and lengths to reach the flags.
    return WriteBytes([&](int h) { g.ganttSet.SaveToFile(h); }) +
           WriteBytes([&](int h) { WriteShowDataList(g.columns, h); }) + titles + layout +
           Bytes("02 00 00 00 01 00 00 00 61 00 00 00 00") + // reserved strings, any content
           Bytes("01 00 00 00 05 00 00 00") + flags + WriteBytes([&](int h) { g.rulerScale.SaveToFile(h); }) +
           WriteBytes([&](int h) { g.chartFrame.SaveToFile(h); }) + I32(0);
}

} // namespace

TEST(GanttBlock, VersionsAndShortOrLongLists)
{
    Tgantt source;
    source.rowHeight = 40;
    // After the count come title distance 11, a skipped 99, row height 40, line width 3, origin 61
    // and 62, and another skipped 99.
    const std::string layout7 = I32(7) + I32(11) + I32(99) + I32(40) + I32(3) + I32(61) + I32(62) + I32(99);
    // Only the first string of the list becomes the title; the second has to be read past.
    const std::string title = I32(2) + Str("T") + Str("ignored");

    // Versions 0 and 1 take nothing beyond the version number, while 7 and -1 are read like 6.
    // Lists may be shorter or longer than expected: with two flags the title frame and the child
    // row lines come out as in a new state, and with six the last two are dropped. A layout of
    // three numbers sets the row height to 41 and leaves the origin x at 50.
    const struct {
        const char* name;
        std::string bytes;
        std::int32_t rowHeight, originX, titleDistance;
        std::string title;
        bool resource, underline, frame, childLines;
    } cases[] = {
        {"version 1 holds nothing", I32(1), 28, 50, 20, Gbk(u"工程进度横道图"), true, true, false, true},
        {"version 0 holds nothing", I32(0), 28, 50, 20, Gbk(u"工程进度横道图"), true, true, false, true},
        {"version 7 as 6", I32(7) + Body(source, title, layout7, Bytes("04 00 00 00 00 00 01 00")), 40, 61, 11, "T",
         false, false, true, false},
        {"negative version as 6", I32(-1) + Body(source, title, layout7, Bytes("04 00 00 00 00 00 01 00")), 40, 61, 11,
         "T", false, false, true, false},
        {"two flags, empty title list, short layout",
         I32(6) + Body(source, I32(0), I32(3) + I32(12) + I32(0) + I32(41), Bytes("02 00 00 00 00 00")), 41, 50, 12,
         Gbk(u"工程进度横道图"), false, false, false, true},
        {"six flags", I32(6) + Body(source, title, layout7, Bytes("06 00 00 00 00 01 01 00 01 01")), 40, 61, 11, "T",
         false, true, true, false},
    };
    for (const auto& c : cases) {
        Tgantt g;
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            c.bytes + I32(123), [&](int h) { g.LoadFromFile(h); }, &left))
            << c.name;
        EXPECT_EQ(left, 4) << c.name; // the next record starts right after the block
        EXPECT_EQ(g.rowHeight, c.rowHeight) << c.name;
        EXPECT_EQ(g.originX, c.originX) << c.name;
        EXPECT_EQ(g.titleDistance, c.titleDistance) << c.name;
        EXPECT_EQ(g.title, c.title) << c.name;
        EXPECT_EQ(g.showResourceGraph, c.resource) << c.name;
        EXPECT_EQ(g.titleUnderline, c.underline) << c.name;
        EXPECT_EQ(g.titleFrame, c.frame) << c.name;
        EXPECT_EQ(g.showChildRowLines, c.childLines) << c.name;
    }
}

TEST(GanttBlock, DamagedAnnotationCountsStopTheRead)
{
    // No annotation data follows either count. A negative count and one far beyond the data must
    // both stop the read and leave the list empty.
    for (std::int32_t count : {-1, 1000000}) {
        Tgantt g;
        EXPECT_TRUE(ReadBytes(I32(count), [&](int h) { g.LoadAnnotations(h); })) << count;
        EXPECT_TRUE(g.annotations.empty());
    }
}

// ---- older layouts ---------------------------------------------------------------

namespace {

std::string FontRecord()
{
    TZkFont f;
    return WriteBytes([&](int h) { f.SaveToFile(h); });
}
// A version-2 font body: colour, stream string name, size marker.
std::string FontBodyV2() { return I32(0) + Str("abc") + I32(9); }

// Builds a version 4 or 5 block including its version number. Of the eleven numbers, the first is
// the title distance, the third and fourth are row height and line width, and the seventh and
// eighth are the origin. Those from 900 up must be skipped.
std::string V4Body(const Tgantt& columnsFrom, std::int32_t version, const std::string& flagList,
                   const std::string& annotationList)
{
    std::string b = I32(version);
    b += I32(11);
    for (std::int32_t v : {15, 900, 33, 3, 901, 902, 70, 80, 903, 904, 905}) b += I32(v);
    b += I32(3) + I32(1) + I32(2) + I32(3);
    b += flagList;
    b += I32(2) + Str("V4") + Str("second");
    b += FontRecord() + FontRecord();
    b += I32(1) + Str("x");
    b += I32(2) + I32(1) + I32(2);
    b += WriteBytes([&](int h) { WriteShowDataList(columnsFrom.columns, h); });
    b += WriteBytes([&](int h) { columnsFrom.rulerScale.SaveToFile(h); });
    b += WriteBytes([&](int h) { columnsFrom.chartFrame.SaveToFile(h); });
    // Only version 5 ends with annotations. The argument is ignored for version 4, so a test can
    // pass the same list for both.
    if (version >= 5) b += annotationList;
    return b;
}

// Here the numbers stand one after another without a count, so one field too many or too few
// shifts all that follow. Row height 34 and line width 4 surround a skipped 999, and the origin
// 71, 81 comes just before the chart frame.
std::string V2Body(const Tgantt& from, std::int32_t version)
{
    std::string b = I32(version);
    for (int i = 0; i < 6; ++i) b += I32(900 + i);
    b += FontRecord();
    b += I32(34) + I32(999) + I32(4);
    b += Str("ignored");
    b += I32(1) + I32(2) + I32(3) + I32(4);
    b += I32(71) + I32(81);
    b += WriteBytes([&](int h) { from.chartFrame.SaveToFile(h); });
    b += I32(2) + Str("a") + Str("bc");
    b += I32(3) + I32(1) + I32(2) + I32(3);
    b += I32(7) + I32(8) + I32(9);
    // This single zero byte is what switches the resource graph off in the loaded state.
    b += Bytes("00");
    b += FontRecord() + Str("s") + I32(1) + I32(2) + Str("t") + Str("u") + F64(1.5);
    for (int i = 0; i < 5; ++i) b += Str("g") + F64(2.0) + I32(i);
    b += WriteBytes([&](int h) { from.rulerScale.SaveToFile(h); });
    // Version 3 differs only by the title at the very end. A version 2 block has none, so the
    // default title remains.
    if (version >= 3) b += Str("V3");
    return b;
}

// An old chart frame record as its reader takes it from zero bytes.
std::string OldFrameBytes(double programVersion)
{
    // The length of the old frame record is measured, not written down: the reader runs over 4096
    // zero bytes and the rest is subtracted. If 4000 bytes were left, the record would be 96 zeros
    // long. The buffer must stay longer than the record for this to work.
    const std::string zeros(4096, '\0');
    std::int64_t left = 0;
    Tpertgrid frame;
    EXPECT_FALSE(ReadBytes(
        zeros, [&](int h) { frame.LoadFromFileOld(h, programVersion); }, &left));
    return std::string(zeros.size() - static_cast<std::size_t>(left), '\0');
}

// This layout holds no version number of its own. The program version is passed beside it and
// decides which parts are present, so body and loader must be given the same value.
std::string OldBody(double programVersion)
{
    std::string b;
    for (int i = 0; i < 6; ++i) b += I32(900 + i);
    b += FontBodyV2();
    b += I32(35) + I32(999) + I32(5);
    b += Str("ignored");
    b += I32(1) + I32(2) + I32(3) + I32(4);
    b += I32(72) + I32(82);
    b += OldFrameBytes(programVersion);
    b += I32(2) + Str("a") + Str("bc");
    b += I32(3) + I32(1) + I32(2) + I32(3);
    b += I32(7);
    // The zero byte in this part turns the resource graph off. Below 1.2 the part is absent and
    // the graph stays on.
    if (programVersion >= 1.2)
        b += I32(1) + I32(2) + Bytes("00") + FontBodyV2() + Str("s") + I32(1) + I32(2) + Str("t") + Str("u");
    if (programVersion > 1.28) {
        b += F64(1.5);
        for (int i = 0; i < 3; ++i) b += Str("g") + F64(2.0) + I32(i);
    }
    // The ruler scale belongs to this last part, so 1.519 itself still lacks it and 1.52 has it.
    if (programVersion > 1.519) {
        for (int i = 0; i < 2; ++i) b += Str("g") + F64(2.0) + I32(i);
        // old ruler scale: default scale, one interval
        b += F64(3.25) + I32(1) + F64(0.0) + F64(5.0) + F64(7.0);
    }
    return b;
}

} // namespace

TEST(GanttOlderBlocks, Versions4And5)
{
    Tgantt from;
    TShowDataList fromColumns = from.columns.Get();
    // Three columns instead of the default 23 show that the loaded list really came from the
    // block.
    fromColumns.erase(fromColumns.begin() + 3, fromColumns.end());
    from.columns.Set(std::move(fromColumns));
    from.rulerScale.SetScale(0.0, 4.0, 2.0);
    auto stored = Annotation(4, u"丁");
    const std::string annotationList = I32(1) + WriteBytes([&](int h) { stored->SaveToFile(h); });

    for (std::int32_t version : {4, 5}) {
        Tgantt g;
        // A new state has the underline on, so it is switched off first to show that loading
        // leaves it alone. The annotation added next must likewise survive: version 4 ends with
        // that one, version 5 with two.
        g.titleUnderline = false;
        g.annotations.push_back(Annotation(1, u"甲"));
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            V4Body(from, version, Bytes("01 00 00 00 00"), annotationList) + I32(5), [&](int h) { g.LoadFromFile(h); },
            &left));
        EXPECT_EQ(left, 4) << version;
        EXPECT_EQ(g.titleDistance, 15);
        EXPECT_EQ(g.rowHeight, 33);
        EXPECT_EQ(g.lineWidthFactor, 3);
        EXPECT_EQ(g.originX, 70);
        EXPECT_EQ(g.originY, 80);
        EXPECT_FALSE(g.showResourceGraph);
        EXPECT_FALSE(g.titleUnderline); // not held by the layout
        EXPECT_EQ(g.title, "V4");
        EXPECT_EQ(g.columns.size(), 3u);
        EXPECT_TRUE(g.rulerScale.IsEqual(from.rulerScale));
        ASSERT_EQ(g.annotations.size(), version == 5 ? 2u : 1u);
        if (version == 5) {
            EXPECT_TRUE(g.annotations[1]->IsEqual(*stored));
        }
    }

    // An empty flag list shows the resource curves.
    Tgantt g;
    // Starts from false, so the true afterwards must have been set by the load, even though the
    // block holds no flag.
    g.showResourceGraph = false;
    ReadBytes(V4Body(from, 4, I32(0), ""), [&](int h) { g.LoadFromFile(h); });
    EXPECT_TRUE(g.showResourceGraph);
}

TEST(GanttOlderBlocks, Versions2And3)
{
    Tgantt from;
    from.rulerScale.SetScale(0.0, 4.0, 2.0);
    from.chartFrame.SetFirstMargin(44);
    for (std::int32_t version : {2, 3}) {
        Tgantt g;
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            V2Body(from, version) + I32(5), [&](int h) { g.LoadFromFile(h); }, &left));
        EXPECT_EQ(left, 4) << version;
        EXPECT_EQ(g.rowHeight, 34);
        EXPECT_EQ(g.lineWidthFactor, 4);
        EXPECT_EQ(g.originX, 71);
        EXPECT_EQ(g.originY, 81);
        EXPECT_EQ(g.titleDistance, 20); // not held
        EXPECT_FALSE(g.showResourceGraph);
        EXPECT_EQ(g.chartFrame.LeftMargin, 44);
        EXPECT_TRUE(g.rulerScale.IsEqual(from.rulerScale));
        EXPECT_EQ(g.title, version == 3 ? "V3" : Gbk(u"工程进度横道图"));
        // These layouts carry no column list, so the 23 default columns remain.
        EXPECT_EQ(g.columns.size(), 23u);
    }
}

TEST(GanttOlderBlocks, OldestLayoutByProgramVersion)
{
    // The versions lie on and around the limits: 1.2 is the first with the resource flag, and 1.28
    // and 1.519 are the last without the part that follows them. Where the scale is not read, its
    // default of 14.5 stays instead of the stored 3.25.
    const struct {
        double programVersion;
        bool resourceRead;
        bool scaleRead;
    } cases[] = {
        {1.1, false, false}, {1.2, true, false}, {1.28, true, false}, {1.519, true, false}, {1.52, true, true}};
    for (const auto& c : cases) {
        Tgantt g;
        g.titleFrame = true;
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            OldBody(c.programVersion) + I32(5), [&](int h) { g.LoadFromFileOld(h, c.programVersion); }, &left));
        EXPECT_EQ(left, 4) << c.programVersion;
        EXPECT_EQ(g.rowHeight, 35);
        EXPECT_EQ(g.lineWidthFactor, 5);
        EXPECT_EQ(g.originX, 72);
        EXPECT_EQ(g.originY, 82);
        EXPECT_EQ(g.titleDistance, 20);
        EXPECT_TRUE(g.titleFrame);
        EXPECT_EQ(g.showResourceGraph, !c.resourceRead) << c.programVersion;
        EXPECT_DOUBLE_EQ(g.rulerScale.defaultScale, c.scaleRead ? 3.25 : 14.5) << c.programVersion;
    }
}

TEST(GanttState, DefaultColumnsAreSharedUntilChanged)
{
    Tgantt a, b;
    ASSERT_TRUE(a.HasDefaultColumns() && b.HasDefaultColumns());
    // Edit gives this state a list of its own before the write. The other state and a newly built
    // one must still show 160, which proves that the common default list was not touched.
    a.columns.Edit()[3].Width = 99.0;
    EXPECT_FALSE(a.HasDefaultColumns());
    EXPECT_DOUBLE_EQ(b.columns[3].Width, 160.0);
    EXPECT_DOUBLE_EQ(Tgantt().columns[3].Width, 160.0);

    // A copy shares the copied list; changing either leaves the other as it was.
    b.Assign(a);
    // Equal addresses mean that the assignment shared the list and copied no columns. The Edit
    // that follows separates the two states again.
    EXPECT_EQ(&a.columns.Get(), &b.columns.Get());
    b.columns.Edit()[3].Width = 98.0;
    EXPECT_DOUBLE_EQ(a.columns[3].Width, 99.0);

    // Removing a custom item that is not there leaves the default list shared.
    Tgantt c;
    // The result tells whether an item was removed. With no match the function must not edit the
    // list, since that alone would end the sharing.
    EXPECT_EQ(c.RemoveCustomInfo(77), 0);
    EXPECT_TRUE(c.HasDefaultColumns());
    EXPECT_EQ(c.RemoveCustomInfo(2), 1);
    EXPECT_EQ(c.columns.size(), 22u);
    EXPECT_EQ(Tgantt().columns.size(), 23u);

    // Reading a block: default columns come back shared, changed ones as the state's own.
    for (Tgantt* written : {&b, &c}) {
        written->columns.Edit();
        Tgantt back;
        const std::string bytes = WriteBytes([&](int h) { written->SaveToFile(h); });
        ReadBytes(bytes, [&](int h) { back.LoadFromFile(h); });
        EXPECT_FALSE(back.HasDefaultColumns());
        // The loaded list is a separate one, so it is compared by content: one state has a changed
        // width, the other 22 columns.
        EXPECT_TRUE(back.columns.Get() == written->columns.Get());
    }
    Tgantt back;
    ReadBytes(WriteBytes([&](int h) { Tgantt().SaveToFile(h); }), [&](int h) { back.LoadFromFile(h); });
    // The block does store the default columns in full, so the loader has to recognise them as
    // equal to the defaults to share the common list again.
    EXPECT_TRUE(back.HasDefaultColumns());
}
