// The byte layout of the network section: the six typed settings lists, the
// main block of a new plan and the drawing-metrics image.
#include "calendar/chart_frame.h"
#include "calendar/rest_days.h"
#include "file/draw_metrics_record.h"
#include "gantt/gantt.h"
#include "plan/pertgra.h"
#include "tests/file/byte_layout.h"

#include <gtest/gtest.h>

using filetest::Layout;
using testsupport::Hex;

namespace {

// Checks the bytes of the network section's settings and main blocks by building the expected
// bytes with Layout and comparing them with what Tpertgra writes, then feeding hand-made bytes to
// its readers. A list in the settings block is a version, a count and the elements, without names,
// so position and version alone decide which member an element reaches. The readers run one after
// another on the same file handle, so each must stop exactly where its list ends. Markers and
// counts of unread bytes check that.
const std::string kDefaultTitle = "\xb9\xa4\xb3\xcc\xbd\xf8\xb6\xc8\xcd\xf8\xc2\xe7\xbc\xc6\xbb\xae\xcd\xbc";

} // namespace

TEST(SettingsBlock, NewPlanWritesTheDocumentedBytesBeforeTheMainBlock)
{
    Tpertgra plan;
    // Taken from the plan instead of a fixed number; a new plan has the same value in all four of
    // its times.
    const std::int32_t start = plan.GetProjectStart();
    const std::string expected = Layout()
                                     .I32(1)
                                     .I32(2)
                                     .Ints({20, 0, 0, 1, 1, plan.thirdKindLineWidth, 0, 0})
                                     .I32(1)
                                     .I32(0)
                                     .I32(2)
                                     .Flags({0, 1, 1, 1, 0, 0, 0, 0, 1})
                                     .I32(1)
                                     .Ints({start, start, start, start})
                                     .I32(1)
                                     .Ints({0, 0xFF00FF, 0, 0x00FFFF, 0x808000, 0, 0x00FFFF, 0,
                                            plan.thirdKindScreenColor, plan.thirdKindPrintColor})
                                     .I32(1)
                                     .I32(2)
                                     .Str(kDefaultTitle)
                                     .Str("")
                                     .bytes;
    // Guards the expected bytes themselves. Block version 4, integers 40, reals 8, flags 17, times
    // 24, colours 48, and texts 16 without their characters make 157; the title adds 18 and the
    // empty file name nothing.
    ASSERT_EQ(expected.size(), 157u + 18u);
    const std::string written = filetest::Written([&](int h) { plan.SaveSettingsBlock(h); });
    ASSERT_GE(written.size(), expected.size());
    // Only the beginning is compared, because the main block follows in the same output.
    EXPECT_EQ(Hex(written.substr(0, expected.size())), Hex(expected));
}

// What a reader takes from a list: the list's bytes, the reader, and what the
// plan holds afterwards. Every list is followed by a marker int32 that must be
// the next thing in the file after the reader.
struct ListCase {
    const char* name;
    std::string bytes;
    // A pointer to the member function, so that one loop can run the readers of the different
    // lists.
    void (Tpertgra::*reader)(int);
    // Runs after the marker was checked and sees the plan as the reader left it.
    std::function<void(const Tpertgra&)> check;
};

TEST(SettingsBlock, ReadersTakeTheirElementsByPositionAndVersion)
{
    const ListCase cases[] = {
        {"integer list of version 1 keeps the date format", Layout().I32(1).Ints({7, 1, 1, 4, 5, 6, 1}).bytes,
         &Tpertgra::LoadIntSettings,
         [](const Tpertgra& p) {
             // A list of version 1 has seven integers here. The first goes to titleGap, the sixth
             // to thirdKindLineWidth and the seventh to showResourceValues.
             EXPECT_EQ(p.titleGap, 7);
             EXPECT_EQ(p.networkKind, 1);
             EXPECT_EQ(p.thirdKindLineWidth, 6);
             EXPECT_EQ(p.showResourceValues, 1);
             // Still the 3 set before reading, since this version brings no date format.
             EXPECT_EQ(p.dateMode, 3);
         }},
        {"integer list of version 3 keeps the date format", Layout().I32(3).Ints({7, 1, 1, 4, 5, 6, 1, 5}).bytes,
         &Tpertgra::LoadIntSettings,
         [](const Tpertgra& p) {
             // The eighth integer has two meanings: in version 3 it is this line width, in version
             // 2 the date format. The next case stores the same 5 under version 2 and expects it
             // in dateMode, with the two integers behind it read and dropped.
             EXPECT_EQ(p.suspendedLineWidth, 5);
             EXPECT_EQ(p.dateMode, 3);
         }},
        {"integer list of version 2 with ten elements", Layout().I32(2).Ints({7, 1, 1, 4, 5, 6, 1, 5, 99, 98}).bytes,
         &Tpertgra::LoadIntSettings, [](const Tpertgra& p) { EXPECT_EQ(p.dateMode, 5); }},
        {"absent integer list", Layout().I32(0).bytes, &Tpertgra::LoadIntSettings,
         [](const Tpertgra& p) {
             // Version 0 is the whole list: no count follows, and the members keep the values of a
             // new plan.
             EXPECT_EQ(p.titleGap, 20);
             EXPECT_EQ(p.dateMode, 3);
         }},
        {"five flags clear the four others", Layout().I32(2).Flags({1, 0, 0, 0, 1}).bytes, &Tpertgra::LoadFlagSettings,
         [](const Tpertgra& p) {
             EXPECT_TRUE(p.showTitleWithoutGrid);
             EXPECT_FALSE(p.showGrid);
             EXPECT_TRUE(p.showProgressLine);
             // The ninth flag is missing from the list of five. A new plan has it set, so false
             // shows that the reader clears what the list does not bring.
             EXPECT_FALSE(p.showTitleLine);
         }},
        {"twelve flags, any non-zero byte is true", Layout().I32(2).Flags({0, 2, 1, 1, 0, 7, 1, 1, 1, 1, 1, 1}).bytes,
         &Tpertgra::LoadFlagSettings,
         [](const Tpertgra& p) {
             // The second byte is 2, which must count as true like a 1. Bytes ten to twelve have
             // no member here but must still be consumed, or the marker would not come next.
             EXPECT_TRUE(p.showGrid);
             EXPECT_TRUE(p.calendarDays);
             EXPECT_TRUE(p.criticalDoubleLine);
             EXPECT_TRUE(p.showTitleFrame);
             EXPECT_TRUE(p.showTitleLine);
         }},
        {"absent flag list", Layout().I32(0).bytes, &Tpertgra::LoadFlagSettings,
         [](const Tpertgra& p) {
             EXPECT_TRUE(p.showGrid);
             // Unlike the short list above, an absent one clears nothing.
             EXPECT_TRUE(p.showTitleLine);
         }},
        {"real list is consumed and dropped", Layout().I32(1).I32(3).F64(1).F64(2).F64(3).bytes,
         &Tpertgra::LoadDoubleSettings, [](const Tpertgra& p) { EXPECT_EQ(p.titleGap, 20); }},
        {"time list", Layout().I32(1).Ints({86400, 2 * 86400, 3 * 86400, 4 * 86400}).bytes, &Tpertgra::LoadTimeSettings,
         [](const Tpertgra& p) {
             // Four different days, so that two swapped times would show.
             EXPECT_EQ(p.projectStart, 86400);
             EXPECT_EQ(p.progressDate, 2 * 86400);
             EXPECT_EQ(p.displayRangeStart, 3 * 86400);
             EXPECT_EQ(p.displayRangeEnd, 4 * 86400);
         }},
        {"colour list", Layout().I32(1).Ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}).bytes, &Tpertgra::LoadColorSettings,
         [](const Tpertgra& p) {
             // Each colour equals its position in the list, so a reader that is off by one gives a
             // number that tells where it went wrong.
             EXPECT_EQ(p.titlePrintColor, 1);
             EXPECT_EQ(p.workTextScreenColor, 4);
             EXPECT_EQ(p.auxiliaryScreenColor, 5);
             EXPECT_EQ(p.auxiliaryPrintColor, 6);
             EXPECT_EQ(p.thirdKindPrintColor, 10);
         }},
        {"text list keeps the path being opened", Layout().I32(1).I32(2).Str("T").Str("/elsewhere/x.prt").bytes,
         &Tpertgra::LoadTextSettings,
         [](const Tpertgra& p) {
             EXPECT_EQ(p.title, "T");
             // The stored path is read, to get past it, but the name under which the file was
             // opened wins; otherwise a file that was moved would take its old place as its name.
             EXPECT_EQ(p.fileName, "/opened.prt");
         }},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tpertgra plan;
        // Neither the value of a new plan, 0, nor the 5 in the lists, so a date format left alone
        // can be told from one reset or read.
        plan.dateMode = 3;
        plan.fileName = "/opened.prt";
        std::int32_t next = 0;
        const bool damaged = testsupport::ReadBytes(Layout().Add(c.bytes).I32(0x5A5A).bytes, [&](int h) {
            (plan.*c.reader)(h);
            // A reader that takes too few or too many bytes leaves the file at the wrong place,
            // and this value is then not the marker.
            next = ReadInt32(h);
        });
        EXPECT_FALSE(damaged);
        EXPECT_EQ(next, 0x5A5A);
        c.check(plan);
    }
}

TEST(SettingsBlock, ANegativeCountIsDamage)
{
    Tpertgra plan;
    // The version is valid, so the count is what causes the damage; the members must not have been
    // touched by then.
    EXPECT_TRUE(testsupport::ReadBytes(Layout().I32(2).I32(-1).bytes, [&](int h) { plan.LoadIntSettings(h); }));
    EXPECT_EQ(plan.titleGap, 20);
}

TEST(SettingsBlock, BlockVersionZeroReadsNothingMore)
{
    Tpertgra plan;
    std::int64_t left = 0;
    testsupport::ReadBytes(
        Layout().I32(0).I32(2).Ints({99}).bytes, [&](int h) { plan.LoadSettingsBlock(h); }, &left);
    // The input has 16 bytes: the block version, a list version, a count and one integer. Only the
    // first four may be taken, which leaves 12.
    EXPECT_EQ(left, 12);
    EXPECT_EQ(plan.titleGap, 20);
}

TEST(SettingsBlock, WrittenListsReadBackIntoEveryMember)
{
    Tpertgra a;
    // The values differ from those of a new plan, so a member that is not written or not read back
    // shows up in the final comparison.
    a.titleGap = 33;
    a.networkKind = 1;
    a.showWorkTimeData = 1;
    a.thirdKindLineWidth = 4;
    a.dateMode = 6;
    a.showTitleWithoutGrid = true;
    a.showGrid = false;
    a.calendarDays = true;
    a.showTitleFrame = true;
    a.showTitleLine = false;
    a.projectStart = 1000 * 86400;
    a.displayRangeEnd = 1010 * 86400;
    a.thirdKindScreenColor = 0x123456;
    a.title = "Plan";
    const std::string bytes = filetest::Written([&](int h) {
        a.SaveIntSettings(h);
        a.SaveDoubleSettings(h);
        a.SaveFlagSettings(h);
        a.SaveTimeSettings(h);
        a.SaveColorSettings(h);
        a.SaveTextSettings(h);
    });
    Tpertgra b;
    // Starts at -1 so that the 0 expected below can only come from the reading.
    std::int64_t left = -1;
    EXPECT_FALSE(testsupport::ReadBytes(
        bytes,
        [&](int h) {
            // The same order as the writing above. The lists carry no mark of their kind, so a
            // changed order would fill the wrong members.
            b.LoadIntSettings(h);
            b.LoadDoubleSettings(h);
            b.LoadFlagSettings(h);
            b.LoadTimeSettings(h);
            b.LoadColorSettings(h);
            b.LoadTextSettings(h);
        },
        &left));
    EXPECT_EQ(left, 0);
    // The text list does not hand over the stored file name, so it is made equal here before the
    // whole plans are compared.
    b.fileName = a.fileName;
    EXPECT_TRUE(b.IsEqual(&a));
}

TEST(MainBlock, NewPlanWritesItsElementsInOrder)
{
    Tpertgra plan;
    // Lets each element write itself through its own saver. The test therefore fixes the order of
    // the elements and the plain integers between them, not the inner layout of fonts, charts or
    // brushes.
    auto record = [](auto&& writer) { return filetest::Written(writer); };
    const std::string expected = Layout()
                                     .I32(3)
                                     .Add(record([&](int h) { plan.titleFont->SaveToFile(h); }))
                                     .Add(record([&](int h) { plan.workFont->SaveToFile(h); }))
                                     .Add(record([&](int h) { plan.nodeFont->SaveToFile(h); }))
                                     .I32(1)
                                     .Add(record([&](int h) { WriteDrawMetricsImage(h, plan.metrics); }))
                                     .Add(record([&](int h) { WriteDrawMetricsImage(h, plan.printMetrics); }))
                                     .Add(record([&](int h) { WriteDrawMetricsImage(h, plan.screenMetrics); }))
                                     .Add(record([&](int h) { plan.grid->SaveToFile(h); }))
                                     .I32(0) // no custom-resource days
                                     .I32(0) // no shown resources
                                     .Add(record([&](int h) { plan.ganttChart->SaveToFile(h); }))
                                     .Add(record([&](int h) { plan.ganttSecond->SaveToFile(h); }))
                                     .Add(record([&](int h) { plan.ganttScreen->SaveToFile(h); }))
                                     .Add(record([&](int h) { plan.groups.SaveToFile(h); }))
                                     .Add(record([&](int h) { plan.resourceScreenBrush.SaveToFile(h); }))
                                     .Add(record([&](int h) { plan.resourcePrintBrush.SaveToFile(h); }))
                                     .Add(record([&](int h) { plan.scaleIntervals.SaveToFile(h); }))
                                     .Add(record([&](int h) { plan.restDays->SaveToFile(h); }))
                                     .Add(record([&](int h) { plan.timeDataShowMode.SaveToFile(h); }))
                                     .I32(0) // no annotations
                                     .Add(record([&](int h) { plan.resources.SaveToFile(h); }))
                                     .I32(0)
                                     .I32(0) // displacement list version 0, no displacements
                                     .bytes;
    // Written after the expected bytes from the same plan, so the savers must not change what they
    // save.
    const std::string written = filetest::Written([&](int h) { plan.SaveMainBlock(h); });
    EXPECT_EQ(Hex(written), Hex(expected));
}

// Each field of the image at its offset, gaps as zero bytes.
TEST(MainBlock, DrawingMetricsImageHasFixedOffsets)
{
    Tpertgra plan;
    const std::string image = filetest::Written([&](int h) { WriteDrawMetricsImage(h, plan.metrics); });
    // Checked first, because substr below needs the offsets up to 148 to lie inside the image.
    ASSERT_EQ(image.size(), 152u);
    // Integers stand low byte first, so 50 is 32 00 00 00 and the float 16.0 is 00 00 80 41. A
    // flag takes one byte; comparing four also covers the gap behind it, where leftover memory
    // would make equal plans give different files.
    const std::pair<std::size_t, std::string> fields[] = {
        {0, "32 00 00 00"},   // row height 50
        {12, "00 00 80 41"},  // reserved float 16.0
        {28, "09 00 00 00"},  // node half width
        {36, "ff 00 00 00"},  // critical colour red
        {96, "01 00 00 00"},  // work durations shown, then three zero bytes
        {100, "78 00 00 00"}, // resource row height 120
        {128, "01 00 00 00"}, // print zoom locked, then three zero bytes
        {148, "01 00 00 00"}, // screen colours used, then three zero bytes
    };
    for (const auto& [offset, hex] : fields)
        EXPECT_EQ(Hex(image.substr(offset, 4)), Hex(testsupport::Bytes(hex))) << offset;

    TDrawMetrics back;
    EXPECT_FALSE(testsupport::ReadBytes(image, [&](int h) { ReadDrawMetricsImage(h, back); }));
    EXPECT_TRUE(IsEqualDrawMetrics(back, plan.metrics));
    // Checked apart from the comparison above: the plain image reader passes the stored value on,
    // whereas loading the metrics block sets it for the active metrics.
    EXPECT_FLOAT_EQ(back.reservedFloat, 16.0f);
}

TEST(MainBlock, ActiveMetricsAlwaysReadBackWithTheirReservedValue)
{
    Tpertgra source;
    // A value other than 16.0 is stored on purpose, so reading back 16.0 means that the loader put
    // it there.
    source.metrics.reservedFloat = 3.0f;
    source.metrics.rowHeight = 70;
    const std::string block = filetest::Written([&](int h) { source.SaveDrawMetrics(h); });
    Tpertgra plan;
    EXPECT_FALSE(testsupport::ReadBytes(block, [&](int h) { plan.LoadDrawMetrics(h); }));
    // Shows that the image was really read and that only the reserved value was replaced.
    EXPECT_EQ(plan.metrics.rowHeight, 70);
    EXPECT_FLOAT_EQ(plan.metrics.reservedFloat, 16.0f);
}

// Older main blocks end earlier: version 1 before the resource list, version 2
// before the displacements. A displacement list of another version is only its version.
TEST(MainBlock, VersionDecidesWhichTrailingListsAreRead)
{
    Tpertgra source;
    TRecSource steel;
    steel.NameSpec = "steel";
    // One resource and one displacement are enough: a count of 1 or 0 in the loaded plan then
    // tells whether its list was read.
    source.resources.FindOrAdd(steel);
    source.AddDisplacement(2.0, 1.0, 3.0);
    const std::string block = filetest::Written([&](int h) { source.SaveMainBlock(h); });
    // The two lists stand at the end of the block, resources before displacements. Their sizes are
    // measured by writing each alone, so the cuts below land exactly on the borders between lists.
    const std::size_t resourcesSize = filetest::Written([&](int h) { source.resources.SaveToFile(h); }).size();
    const std::size_t displacementsSize = filetest::Written([&](int h) { source.SaveDisplacements(h); }).size();
    // Makes an older block from the current one by cutting bytes off the end and overwriting the
    // version in the first four bytes. Version 2 loses the displacements, version 1 the resources
    // as well.
    auto withVersion = [&](std::int32_t version, std::size_t cut) {
        std::string b = block.substr(0, block.size() - cut);
        std::memcpy(b.data(), &version, 4);
        return b;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t resources;
        std::size_t displacements;
    };
    // A version above 3 is read like 3 and still gets both lists. In the last case a displacement
    // list of version 1 stands in for the real one, and just its four bytes may be consumed.
    const Case cases[] = {
        {"version 3", block, 1, 1},
        {"version 4 reads as 3", withVersion(4, 0), 1, 1},
        {"version 2", withVersion(2, displacementsSize), 1, 0},
        {"version 1", withVersion(1, displacementsSize + resourcesSize), 0, 0},
        {"version 0", Layout().I32(0).bytes, 0, 0},
        {"displacements of version 1", withVersion(3, displacementsSize) + Layout().I32(1).bytes, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tpertgra plan;
        std::int64_t left = -1;
        EXPECT_FALSE(testsupport::ReadBytes(
            c.bytes, [&](int h) { plan.LoadMainBlock(h); }, &left));
        // Nothing may be left over: a reader that skipped a list which is present would get the
        // right plan for the wrong reason and leave its bytes behind.
        EXPECT_EQ(left, 0);
        EXPECT_EQ(plan.resources.GetItems().size(), c.resources);
        EXPECT_EQ(plan.GetDisplacements().size(), c.displacements);
    }
}
