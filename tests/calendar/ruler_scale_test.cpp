/*
 * Checks the piecewise-linear scale of a time ruler: a list of ranges, each with its own units per
 * day, over a default scale that applies everywhere else. TimeToX adds up the widths of the
 * stretches before a time and XToTime inverts that, while SetScale edits the list and keeps its
 * ranges sorted and free of overlaps. The record tests cover the current form, the short version 1
 * forms and the oldest form, which has no version and needs its own reader.
 */
#include "calendar/ruler_scale.h"
#include "core/record_io.h"
#include "platform/messagebox.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

Tlistdurinterval_x List(std::vector<Tdurinterval_x> ranges, double defaultScale = kDefaultDayScale)
{
    Tlistdurinterval_x l;
    l.intervals = std::move(ranges);
    l.defaultScale = defaultScale;
    return l;
}

// Used as the failure text of the SetScale cases, where IsEqual alone would not show which range
// differs.
std::string Describe(const Tlistdurinterval_x& l)
{
    std::string s;
    for (const auto& r : l.intervals)
        s += "[" + std::to_string(r.start) + "," + std::to_string(r.end) + ")@" + std::to_string(r.scale) + " ";
    return s;
}

} // namespace

TEST(RulerScale, MapsTimeToXAndBack)
{
    // Worked example: with 10 to 20 at 29 a day, time 15 lies at 10 * 14.5 + 5 * 29 = 290. A
    // hidden range has scale 0 and no width, so times 10 to 20 all share x 145; going back from
    // there gives 10, which is why its inside and end are not checked in reverse.
    const struct {
        const char* name;
        Tlistdurinterval_x list;
        double t;
        double x;
        bool roundTrip;
    } cases[] = {
        {"empty", List({}), 7.0, 101.5, true},
        {"empty, negative", List({}), -2.0, -29.0, true},
        {"before a stretched range", List({{10, 20, 29}}), 5, 72.5, true},
        {"inside a stretched range", List({{10, 20, 29}}), 15, 290, true},
        {"end of a stretched range", List({{10, 20, 29}}), 20, 435, true},
        {"after a stretched range", List({{10, 20, 29}}), 30, 580, true},
        {"after a compressed range", List({{10, 20, 7.25}}), 30, 362.5, true},
        {"start of a hidden range", List({{10, 20, 0}}), 10, 145, true},
        {"inside a hidden range", List({{10, 20, 0}}), 15, 145, false},
        {"end of a hidden range", List({{10, 20, 0}}), 20, 145, false},
        {"after a hidden range", List({{10, 20, 0}}), 20 + 1 / 14.5, 146, true},
        {"two ranges", List({{0, 10, 29}, {20, 30, 0}}), 40, 290 + 145 + 145, true},
        {"a negative range is passed over", List({{-5, 5, 29}}), 3, 43.5, false},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.list.TimeToX(c.t), c.x, 1e-9) << c.name;
        if (c.roundTrip) {
            EXPECT_NEAR(c.list.XToTime(c.x), c.t, 1e-9) << c.name;
        }
    }
    // Compared exactly: a time this close to zero snaps to 0 and does not come out as 1.45e-9.
    EXPECT_EQ(List({}).TimeToX(1e-10), 0.0);
    // The distance is signed, second time minus first: 290 - 435.
    EXPECT_NEAR(List({{10, 20, 29}}).GetXDistance(20, 15), -145, 1e-9);
}

TEST(RulerScale, ScaleZeroFromAFileDoesNotDivide)
{
    // Default scale 0: times come out at the start of the axis or of a range.
    const struct {
        Tlistdurinterval_x list;
        double x;
        double t;
    } cases[] = {
        {List({}, 0.0), 50, 0},
        {List({{10, 20, 5}}, 0.0), 0, 10},
        {List({{10, 20, 5}}, 0.0), 100, 20},
        {List({{10, 20, 0}}, 0.0), 3, 20},
    };
    // Where the default scale is 0, time outside the ranges has no width. The range 10 to 20 at 5
    // a day then covers x 0 to 50, so x 0 gives its start and x 100, past everything, gives its
    // end.
    for (const auto& c : cases) {
        const double t = c.list.XToTime(c.x);
        EXPECT_TRUE(std::isfinite(t));
        EXPECT_EQ(t, c.t);
    }
}

TEST(RulerScale, ScaleAtATime)
{
    // Both ends of a range belong to it, and at a shared bound the earlier range wins: time 20
    // gives 5, not 8. GetLengthAt uses the scale at the start time for the whole length, so 2 days
    // from 20 measure 10 although they run into the next range. The range with a negative start is
    // ignored.
    const Tlistdurinterval_x l = List({{10, 20, 5}, {20, 30, 8}, {-10, -1, 3}});
    const struct {
        double t;
        double scale;
    } cases[] = {{5, 14.5}, {10, 5}, {20, 5}, {25, 8}, {30, 8}, {31, 14.5}, {-5, 14.5}};
    for (const auto& c : cases) {
        EXPECT_EQ(l.GetScaleAt(c.t), c.scale) << c.t;
        EXPECT_EQ(l.GetLengthAt(c.t, 2), 2 * c.scale) << c.t;
    }
}

TEST(RulerScale, SetScaleMergesRanges)
{
    // A start of -1 sets the default scale and leaves the ranges alone. A new range cuts back
    // neighbours that stick out on one side, but a range that encloses it is removed and not
    // split: setting 10 to 20 inside 0 to 30 returns 0 to 10 and 20 to 30 to the default scale.
    const struct {
        const char* name;
        Tlistdurinterval_x list;
        Tdurinterval_x set;
        Tlistdurinterval_x want;
    } cases[] = {
        {"into empty", List({}), {10, 20, 10}, List({{10, 20, 10}})},
        {"default scale", List({{5, 15, 5}}), {-1, 0, 7.5}, List({{5, 15, 5}}, 7.5)},
        {"trims both neighbours",
         List({{5, 15, 5}, {18, 25, 8}}),
         {10, 20, 10},
         List({{5, 10, 5}, {10, 20, 10}, {20, 25, 8}})},
        {"inside replaces the whole range", List({{0, 30, 5}}), {10, 20, 10}, List({{10, 20, 10}})},
        {"inside, shared start", List({{0, 30, 5}}), {0, 20, 10}, List({{0, 20, 10}})},
        {"covers several", List({{5, 15, 5}, {18, 25, 8}}), {0, 40, 3}, List({{0, 40, 3}})},
        {"same bounds to 8 decimals", List({{10, 20, 5}}), {10.000000001, 20, 12}, List({{10, 20, 12}})},
        {"touching after", List({{10, 20, 5}}), {20, 30, 6}, List({{10, 20, 5}, {20, 30, 6}})},
        {"touching before", List({{10, 20, 5}}), {0, 10, 6}, List({{0, 10, 6}, {10, 20, 5}})},
    };
    for (const auto& c : cases) {
        Tlistdurinterval_x l = c.list;
        l.SetScale(c.set.start, c.set.end, c.set.scale);
        EXPECT_TRUE(l.IsEqual(c.want)) << c.name << ": " << Describe(l);
    }
}

TEST(RulerScale, CompareAssignAndRemove)
{
    const Tlistdurinterval_x a = List({{10, 20, 5}, {20, 30, 6}});
    EXPECT_FALSE(a.IsEqual(List({{20, 30, 6}, {10, 20, 5}}))); // order matters
    EXPECT_TRUE(a.IsEqual(List({{10, 20 + 1e-11, 5}, {20, 30, 6}})));
    EXPECT_FALSE(a.IsEqual(List({{10, 20, 5}, {20, 30, 6}}, 14.6)));
    Tlistdurinterval_x b;
    b.Assign(a);
    b.Assign(b);
    EXPECT_TRUE(b.IsEqual(a));

    // Has to exist before the two bad calls so that it collects their messages. Index 2 is one
    // past the end; both calls leave the list as it was.
    TScriptedMessageBoxes boxes;
    b.RemoveAt(-1);
    b.RemoveAt(2);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"超过数组范围 ", "超过数组范围 "}));
    b.RemoveAt(0);
    EXPECT_TRUE(b.IsEqual(List({{20, 30, 6}})));
}

TEST(RulerScale, Records)
{
    const Tlistdurinterval_x l = List({{1, 2, 0}}, 1.0);
    // Version 2, default scale 1.0 and count 1, then the range's own version 2 and its start 1.0,
    // end 2.0 and scale 0.0 as little-endian doubles.
    const std::string bytes =
        Bytes("02 00 00 00 00 00 00 00 00 00 F0 3F 01 00 00 00 "
              "02 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40 00 00 00 00 00 00 00 00");
    EXPECT_EQ(Hex(WriteBytes([&](int h) { l.SaveToFile(h); })), Hex(bytes));

    Tlistdurinterval_x back = List({{5, 6, 7}, {8, 9, 10}});
    EXPECT_FALSE(ReadBytes(bytes, [&](int h) { back.LoadFromFile(h); }));
    EXPECT_TRUE(back.IsEqual(l));

    // A list record of version 1 is its version alone; a range of version 1 is
    // its version alone and appended with the defaults.
    std::int64_t left = 0;
    // Filled first to show that a version 1 record changes nothing: four of the eight bytes are
    // read and the ranges stay.
    back = l;
    ReadBytes(
        Bytes("01 00 00 00 00 00 00 00"), [&](int h) { back.LoadFromFile(h); }, &left);
    EXPECT_EQ(left, 4);
    EXPECT_TRUE(back.IsEqual(l));
    ReadBytes(
        Bytes("02 00 00 00 00 00 00 00 00 00 F0 3F 01 00 00 00 01 00 00 00"), [&](int h) { back.LoadFromFile(h); },
        &left);
    EXPECT_EQ(left, 0);
    // The range takes the built-in 14.5, not the default scale 1.0 just read for the list.
    EXPECT_TRUE(back.IsEqual(List({{0, 0, 14.5}}, 1.0)));

    // Oldest form: default scale, count, three doubles a range.
    EXPECT_FALSE(ReadBytes(Bytes("00 00 00 00 00 00 F0 3F 01 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40 "
                                 "00 00 00 00 00 00 00 00"),
                           [&](int h) { back.LoadFromFileOld(h); }));
    EXPECT_TRUE(back.IsEqual(l));
}

TEST(RulerScale, DamagedCountsAreRefused)
{
    // Three counts have no data behind them; the last claims two ranges, 48 bytes of doubles, with
    // only four bytes left.
    const struct {
        const char* bytes;
        bool old;
    } cases[] = {
        {"02 00 00 00 00 00 00 00 00 00 F0 3F FF FF FF FF", false},
        {"02 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 10", false},
        {"00 00 00 00 00 00 F0 3F FF FF FF FF", true},
        {"00 00 00 00 00 00 F0 3F 02 00 00 00 00 00 00 00", true},
    };
    for (const auto& c : cases) {
        Tlistdurinterval_x l;
        EXPECT_TRUE(ReadBytes(Bytes(c.bytes), [&](int h) { c.old ? l.LoadFromFileOld(h) : l.LoadFromFile(h); }))
            << c.bytes;
    }
}
