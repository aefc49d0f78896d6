// Faults found by fuzzing the open of plan files, each with a saved plan of
// which a few bytes are changed: values that overflow on their way to the
// canvas, numbers that are not finite, texts the converter does not know,
// older records and stored degrees that a second open would see otherwise.
#include "core/messages.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "tests/file/older_layout_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

using namespace filetest;
using testsupport::TempDir;

namespace {

template <typename T>
std::string BytesOf(T v)
{
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

// The one place of the pattern in the bytes; fails the test when it is not exactly one.
std::size_t OnlyPlace(const std::string& bytes, const std::string& pattern, const std::string& what = "")
{
    const std::size_t at = bytes.find(pattern);
    if (at == std::string::npos) {
        ADD_FAILURE() << what << ": the pattern is not in the file";
        return 0;
    }
    EXPECT_EQ(bytes.find(pattern, at + 1), std::string::npos) << what << ": the pattern is not unique";
    return at;
}

std::string SavedBytes(Tpertgra& plan, const TempDir& dir)
{
    const std::string path = dir.File("saved.prt");
    EXPECT_TRUE(Save(plan, path));
    return FileBytes(path);
}

std::unique_ptr<Tpertgra> OpenBytes(const TempDir& dir, const std::string& bytes, const char* name = "changed.prt")
{
    const std::string path = dir.File(name);
    testsupport::WriteAll(path, bytes);
    return Open(path);
}

// Opens the bytes, saves the plan and opens it again: both must open and be equal.
void ExpectRoundTrip(const TempDir& dir, const std::string& bytes, const std::string& what)
{
    auto first = OpenBytes(dir, bytes, "first.prt");
    ASSERT_NE(first, nullptr) << what;
    ASSERT_TRUE(Save(*first, dir.File("first.prt"))) << what;
    auto second = Open(dir.File("first.prt"));
    ASSERT_NE(second, nullptr) << what;
    EXPECT_TRUE(first->IsEqual(second.get())) << what;
    EXPECT_TRUE(second->IsEqual(first.get())) << what;
}

// A scheduled plan of two works: a -> b -> c.
std::unique_ptr<Tpertgra> SmallPlan()
{
    auto plan = std::make_unique<Tpertgra>();
    plan->SetProjectStartSeconds(kStart);
    Net net(*plan, 3);
    net.Work(0, 1, 4.0, "first");
    net.Work(1, 2, 6.0, "second");
    plan->RenumberAndRecalculate();
    return plan;
}

} // namespace

TEST(DamagedValues, FontSizesNearTheIntRangeSaturate)
{
    // The title font's size field holds a value near the ends of the int range:
    // it opens with the largest size a height can give and saves as it opened.
    TempDir dir;
    auto plan = SmallPlan();
    plan->titleFont->SetFont(std::string("MarkFont"), 9, 0x123456);
    const std::string saved = SavedBytes(*plan, dir);
    // Name, then the colour, then the size.
    const std::size_t size = OnlyPlace(saved, "MarkFont") + 8 + 4;
    const std::int32_t sizes[] = {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::min() + 1, 1610612736};
    for (std::int32_t value : sizes) {
        std::string bytes = saved;
        bytes.replace(size, 4, BytesOf(value));
        auto opened = OpenBytes(dir, bytes);
        ASSERT_NE(opened, nullptr) << value;
        EXPECT_EQ(opened->titleFont->GetFont().Size(), 1610612735) << value;
        ExpectRoundTrip(dir, bytes, "size " + std::to_string(value));
    }
}

TEST(DamagedValues, FontHeightsAndSizesAtTheEndsOfTheRange)
{
    const struct {
        int points;
        int height;
        int size;
    } cases[] = {
        {8, -11, 8},
        {-8, 11, 8},
        {std::numeric_limits<int>::max(), -std::numeric_limits<int>::max(), 1610612735},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1610612735},
    };
    for (const auto& c : cases) {
        TFont f;
        f.SetSize(c.points);
        EXPECT_EQ(f.Height(), c.height) << c.points;
        EXPECT_EQ(f.Size(), c.size) << c.points;
    }
    TFont f;
    f.SetHeight(std::numeric_limits<int>::min());
    EXPECT_EQ(f.Size(), 1610612736);
}

TEST(DamagedValues, NumbersThatAreNotFiniteAreDamage)
{
    struct Case {
        const char* what;
        std::function<void(Tpertgra&)> mark; // gives the field a value found nowhere else
        std::string pattern;                 // that value's bytes in the file
        bool isFloat;
    };
    const Case cases[] = {
        {"work duration", [](Tpertgra& p) { p.GetNode(0)->GetFirstWork()->SetDuration(1234.5); }, BytesOf(1234.5),
         false},
        {"node time",
         [](Tpertgra& p) {
             p.GetNode(0)->GetFirstWork()->SetDuration(1234.5);
             p.RenumberAndRecalculate();
         },
         BytesOf(1240.5f), true},
        {"work quantity", [](Tpertgra& p) { p.GetNode(0)->GetFirstWork()->GetWorkdata()->quantity = 98.765; },
         BytesOf(98.765), false},
        {"resource amount",
         [](Tpertgra& p) { GiveResources(p, p.GetNode(0)->GetFirstWork(), {ResourceRow("steel", 777.25, 0)}); },
         BytesOf(777.25), false},
        {"custom resource daily amount",
         [](Tpertgra& p) {
             p.ResizeCustomResourceDays(0, 4);
             p.customResources[1] = CustomUse("Z1", 3.875f);
         },
         BytesOf(3.875), false},
        {"displacement width", [](Tpertgra& p) { p.AddDisplacement(2.0, 1.5, 96.125); }, BytesOf(96.125), false},
        {"ruler scale", [](Tpertgra& p) { p.scaleIntervals.defaultScale = 17.375; }, BytesOf(17.375), false},
        {"chart-frame day step", [](Tpertgra& p) { p.grid->DayStep = 2.625f; }, BytesOf(2.625f), true},
        {"annotation time", [](Tpertgra& p) { p.annotations.push_back(Annotation(55.125, 1.0, "a")); }, BytesOf(55.125),
         false},
        {"time-data label place", [](Tpertgra& p) { p.GetNode(0)->GetFirstWork()->GetTimeData().spanWidth = 3.3125; },
         BytesOf(3.3125), false},
        {"title bar height", [](Tpertgra& p) { p.grid->GetExplain()->RightTitleBar.Height = 41.8125; },
         BytesOf(41.8125), false},
        {"title bar caption width", [](Tpertgra& p) { p.grid->GetExplain()->LeftTitleBar.CaptionWidth = 77.4375; },
         BytesOf(77.4375), false},
        {"title bar text width", [](Tpertgra& p) { p.grid->GetExplain()->LeftTitleBar.TextWidth = 201.5625; },
         BytesOf(201.5625), false},
        {"legend width", [](Tpertgra& p) { p.grid->GetExplain()->Tuli.TuliWidth = 66.6875; }, BytesOf(66.6875), false},
        {"legend height", [](Tpertgra& p) { p.grid->GetExplain()->Tuli.TuliHeight = 33.1875; }, BytesOf(33.1875),
         false},
        {"notes table place", [](Tpertgra& p) { p.SetGroupColumnPosition(TPosition2D(52.3125, 103.5625)); },
         BytesOf(103.5625), false},
        {"notes table width", [](Tpertgra& p) { p.SetGroupColumnWidth(88.9375); }, BytesOf(88.9375), false},
        {"notes table second size", [](Tpertgra& p) { p.groups.secondSize = 7.8125; }, BytesOf(7.8125), false},
        {"notes row place and size",
         [](Tpertgra& p) {
             Tfenzu cell;
             cell.position = TPosition2D(12.5625, 12.5625);
             cell.height = 12.5625;
             cell.width = 12.5625;
             p.groups.cells.push_back(cell);
         },
         BytesOf(12.5625), false},
        {"print metrics reserved value", [](Tpertgra& p) { p.printMetrics.reservedFloat = 5.796875f; },
         BytesOf(5.796875f), true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        auto plan = SmallPlan();
        c.mark(*plan);
        const std::string saved = SavedBytes(*plan, dir);
        ASSERT_NE(OpenBytes(dir, saved), nullptr) << c.what;
        const std::string bad[] = {
            c.isFloat ? BytesOf(std::numeric_limits<float>::quiet_NaN())
                      : BytesOf(std::numeric_limits<double>::quiet_NaN()),
            c.isFloat ? BytesOf(std::numeric_limits<float>::infinity())
                      : BytesOf(std::numeric_limits<double>::infinity()),
            c.isFloat ? BytesOf(-std::numeric_limits<float>::infinity())
                      : BytesOf(-std::numeric_limits<double>::infinity()),
        };
        // Every place the value is stored at, one at a time.
        std::size_t places = 0;
        for (std::size_t at = saved.find(c.pattern); at != std::string::npos; at = saved.find(c.pattern, at + 1)) {
            ++places;
            for (const std::string& value : bad) {
                std::string bytes = saved;
                bytes.replace(at, value.size(), value);
                TScriptedMessageBoxes boxes;
                EXPECT_EQ(OpenBytes(dir, bytes), nullptr) << c.what << " at " << at;
                ASSERT_EQ(boxes.Messages().size(), 1u) << c.what << " at " << at;
                EXPECT_EQ(boxes.Messages()[0].Text, UnicodeString(msg::DamagedFile)) << c.what;
            }
        }
        EXPECT_GT(places, 0u) << c.what;
    }
}

TEST(DamagedValues, TextsKeepTheirBytesThroughOpenAndSave)
{
    // A font name and a label caption whose bytes the converter cannot decode:
    // a code of a user-defined area, a lead byte without its trail, bytes that
    // are no code at all.
    const std::string unknown[] = {"\xAA\xA1\xFE\xFF", "\xA1\x40\x81\x30", "\x80\xFF\xA7\xA0", "\xF8\xA1\xC3\x7F"};
    TempDir dir;
    for (const std::string& text : unknown) {
        auto plan = SmallPlan();
        plan->workFont->SetFont(std::string("FONT"), 9, 0);
        Tedge* work = plan->GetNode(0)->GetFirstWork();
        work->GetTimeData().SetCaptions(u"CAPT", u"b", u"c", u"d", u"e", u"f");
        std::string bytes = SavedBytes(*plan, dir);
        bytes.replace(OnlyPlace(bytes, "FONT"), 4, text);
        bytes.replace(OnlyPlace(bytes, "CAPT"), 4, text);
        ExpectRoundTrip(dir, bytes, platform::GbkToUtf8(text));
        // The bytes come back where they were.
        auto opened = OpenBytes(dir, bytes);
        ASSERT_NE(opened, nullptr);
        const std::string resaved = SavedBytes(*opened, dir);
        EXPECT_EQ(resaved, bytes);
    }
}

TEST(DamagedValues, ResourceUsesOfOlderWorkDataAreCompleteAtTheFirstOpen)
{
    // A work-data record of version 2 stores a use of 12 t in total without its
    // end or daily amount; the work lasts 6 days.
    TempDir dir;
    const std::string bytes = Envelope("2", SectionWithOlderWorkData());
    auto plan = OpenBytes(dir, bytes);
    ASSERT_NE(plan, nullptr);
    const Tworkdata* data = plan->GetNode(0)->GetFirstWork()->GetWorkdata();
    ASSERT_EQ(data->resourceUses.size(), 1u);
    const Trecsource& use = data->resourceUses[0];
    EXPECT_FLOAT_EQ(use.Start, static_cast<float>(data->GetStart()));
    EXPECT_FLOAT_EQ(use.End, static_cast<float>(data->GetFinish()));
    EXPECT_FLOAT_EQ(use.DayAmount, 2.0f);
    EXPECT_DOUBLE_EQ(use.TotalAmount, 12.0);
    ExpectRoundTrip(dir, bytes, "version-2 work data");
}

TEST(DamagedValues, DegreesOfVersionTwoSectionsAreCountedFromTheWorks)
{
    // The stored degrees of the middle node say 5 in and 7 out; it has one of each.
    TempDir dir;
    const std::string bytes = Envelope("2", VersionTwoSection([](Tpertgra& p) {
                                           p.GetNode(1)->SetInDegree(5);
                                           p.GetNode(1)->SetOutDegree(7);
                                           p.GetNode(0)->SetInDegree(3);
                                       }));
    auto plan = OpenBytes(dir, bytes);
    ASSERT_NE(plan, nullptr);
    const std::int32_t in[] = {0, 1, 1};
    const std::int32_t out[] = {1, 1, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plan->GetNode(i)->GetInDegree(), in[i]) << i;
        EXPECT_EQ(plan->GetNode(i)->GetOutDegree(), out[i]) << i;
    }
    ExpectRoundTrip(dir, bytes, "version-2 degrees");
}

TEST(DamagedValues, ANegativeSectionVersionIsDamage)
{
    TempDir dir;
    auto plan = SmallPlan();
    const std::string saved = SavedBytes(*plan, dir);
    // The version text "2" takes 5 bytes; the section version follows.
    for (std::int32_t version : {-1, std::numeric_limits<std::int32_t>::min(), -3}) {
        std::string bytes = saved;
        bytes.replace(5, 4, BytesOf(version));
        TScriptedMessageBoxes boxes;
        EXPECT_EQ(OpenBytes(dir, bytes), nullptr) << version;
        ASSERT_EQ(boxes.Messages().size(), 1u) << version;
        EXPECT_EQ(boxes.Messages()[0].Text, UnicodeString(msg::DamagedFile)) << version;
    }
}

TEST(DamagedValues, RestDaysOfTheOldestLayoutStayOneIntervalPerDay)
{
    // Three consecutive days, then one apart, stored ascending.
    TempDir dir;
    const std::vector<std::int32_t> days{kStart + 2 * kDay, kStart + 3 * kDay, kStart + 4 * kDay, kStart + 9 * kDay};
    auto plan = OpenBytes(dir, Envelope("1.54", OldestFile(1.54, {5, 0, 9}, days)));
    ASSERT_NE(plan, nullptr);
    const auto intervals = plan->GetRestDays();
    ASSERT_EQ(intervals.size(), days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
        EXPECT_EQ(intervals[i].start, days[i]) << i;
        EXPECT_EQ(intervals[i].end, days[i] + kDay) << i;
    }
}

TEST(DamagedValues, ZeroBytesInOlderTextsAreKeptAsASaveWritesThem)
{
    // A time-data label of the oldest layout: four doubles, a version-2 font
    // body, two colours, six stream strings and six flags. A save writes the
    // name and the captions up to their first zero byte, so they are read so.
    const std::string captions[] = {std::string("E\0S", 3), "LS", std::string("\0EF", 3), "LF", "TF", "FF"};
    const std::string older = testsupport::WriteBytes([&](int h) {
        for (double d : {1.0, 2.0, 3.0, 0.0}) WriteDouble(h, d);
        WriteInt32(h, clRed);
        WriteCountedString(h, std::string("A\0ial", 5));
        WriteInt32(h, 9);
        WriteInt32(h, clBlue);
        WriteInt32(h, clGreen);
        for (const std::string& c : captions) WriteCountedString(h, c);
        for (int i = 0; i < 6; ++i) WriteField(h, std::uint8_t{1});
    });
    TWorkTimeData read;
    std::int64_t left = -1;
    ASSERT_FALSE(testsupport::ReadBytes(
        older, [&](int h) { read.LoadFromFileOld(h); }, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(read.GetFont().GetFont().Name, u"A");
    EXPECT_EQ(read.GetCaption(TTimeLabelTexts::ES), u"E");
    EXPECT_EQ(read.GetCaption(TTimeLabelTexts::EF), u"");
    EXPECT_EQ(read.GetCaption(TTimeLabelTexts::LS), u"LS");

    const std::string saved = testsupport::WriteBytes([&](int h) { read.SaveToFile(h); });
    TWorkTimeData again;
    ASSERT_FALSE(testsupport::ReadBytes(saved, [&](int h) { again.LoadFromFile(h); }));
    EXPECT_TRUE(again.IsEqual(read));
    EXPECT_TRUE(read.IsEqual(again));
    EXPECT_EQ(testsupport::WriteBytes([&](int h) { again.SaveToFile(h); }), saved);
}
