#include "platform/qt/qt_values.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Day values as forms show them and read them back.
struct TMomentCase {
    double value;
    QDate date;
    QTime time;
    double readBack;
};

const TMomentCase kMoments[] = {
    {0.0, {1899, 12, 30}, {0, 0}, 0.0},
    {-1.0, {1899, 12, 29}, {0, 0}, -1.0},
    {45000.0, {2023, 3, 15}, {0, 0}, 45000.0},
    {45000.5, {2023, 3, 15}, {12, 0}, 45000.5},
    {45000.0 + 13.0 / 24.0, {2023, 3, 15}, {13, 0}, 45000.0 + 13.0 / 24.0},
    // A whole-day finish that lost a trace to binary arithmetic is the next midnight.
    {45001.0 - 1e-9, {2023, 3, 16}, {0, 0}, 45001.0},
    {45000.0 + 86399.0 / 86400.0, {2023, 3, 15}, {23, 59, 59}, 45000.0 + 86399.0 / 86400.0},
};

TEST(QtValues, MomentsShowAndReadBack)
{
    for (const TMomentCase& c : kMoments) {
        SCOPED_TRACE(c.value);
        const QDateTime shown = ToQDateTime(c.value);
        EXPECT_EQ(shown.date(), c.date);
        EXPECT_EQ(shown.time(), c.time);
        EXPECT_NEAR(FromQDateTime(shown), c.readBack, 1e-9);
    }
}

TEST(QtValues, DateAndTimePickersKeepTheValuesDay)
{
    for (const TMomentCase& c : kMoments) {
        SCOPED_TRACE(c.value);
        const QDate date = ToQDate(c.value);
        EXPECT_EQ(date, ToQDate(std::floor(c.value)));
        EXPECT_EQ(FromQDate(date), std::floor(c.value));
        const QTime time = ToQTime(c.value);
        EXPECT_TRUE(time.isValid());
        // Both pickers together read back within a millisecond of the value.
        EXPECT_NEAR(FromQDate(date) + FromQTime(time), c.value, 1.0 / 86400000.0);
    }
}

TEST(QtValues, TextsAreUtf16)
{
    EXPECT_EQ(ToQString(u"属性设置"), QString::fromUtf8("属性设置"));
    EXPECT_TRUE(ToQString(UnicodeString()).isEmpty());
}

} // namespace
