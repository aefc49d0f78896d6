/*
 * Checks the set of 15 display flags: its defaults, its accessors and the record forms it can be
 * read from. A record's version decides how many flags are read, and flags it does not supply keep
 * their defaults, so each form is checked for the resulting flags and for the bytes left unread.
 */
#include "calendar/time_data_flags.h"
#include "core/record_io.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

TEST(TimeDataFlags, DefaultRecordBytes)
{
    EXPECT_EQ(Hex(WriteBytes([](int h) { TTimeDataShowMode().SaveToFile(h); })),
              Hex(Bytes("03 00 00 00 01 01 01 01 01 01 01 00 01 01 01 00 00 00 00")));
}

TEST(TimeDataFlags, ReadsEveryRecordForm)
{
    // Fourteen flags, the content of version 2; version 3 adds one more. The oldest form has no
    // version field, so its reader takes the first eight bytes as flags and leaves six.
    const std::string all = "00 00 01 01 00 00 01 01 00 01 00 01 01 01";
    const struct {
        const char* name;
        std::string bytes;
        bool old;
        std::array<std::uint8_t, 15> flags;
        std::int64_t left;
    } cases[] = {
        {"version 3", "03 00 00 00 " + all + " 01 FF", false, {0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1}, 1},
        {"version 2 keeps flag 14",
         "02 00 00 00 " + all + " 01",
         false,
         {0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 0},
         1},
        {"version 1 reads only the version",
         "01 00 00 00 " + all,
         false,
         {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0},
         14},
        {"version 0", "00 00 00 00 " + all, false, {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0}, 14},
        {"oldest: flags 0 to 7", all, true, {0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0}, 6},
    };
    for (const auto& c : cases) {
        TTimeDataShowMode m;
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            Bytes(c.bytes), [&](int h) { c.old ? m.LoadFromFileOld(h) : m.LoadFromFile(h); }, &left));
        EXPECT_EQ(m.Flags, c.flags) << c.name;
        EXPECT_EQ(left, c.left) << c.name;
    }
}

TEST(TimeDataFlags, AccessorsAndCompare)
{
    TTimeDataShowMode m;
    m.SetMonthDayOnly(true);
    EXPECT_TRUE(m.IsMonthDayOnly());
    m.SetMonthDayOnly(false);
    EXPECT_FALSE(m.IsMonthDayOnly());
    EXPECT_TRUE(m.Get(TTimeDataShowMode::DateYear));

    // Both groups are set before either is read back, to show that neither overwrites the other.
    // The alternating values would expose two swapped neighbours.
    m.SetTimeParamFlags(true, false, true, false, true, false);
    m.SetLineOptions(false, true);
    bool p[6];
    m.GetTimeParamFlags(p[0], p[1], p[2], p[3], p[4], p[5]);
    EXPECT_EQ((std::vector<bool>(p, p + 6)), (std::vector<bool>{true, false, true, false, true, false}));
    // Start values are the opposite of the expected ones, so the getter has to write both.
    bool line = true, nonCritical = false;
    m.GetLineOptions(line, nonCritical);
    EXPECT_FALSE(line);
    EXPECT_TRUE(nonCritical);

    TTimeDataShowMode a, b;
    // Flag 12 is off by default, so setting it makes the two differ.
    b.Set(12, true);
    EXPECT_FALSE(a.IsEqual(b));
    a.Assign(b);
    EXPECT_TRUE(a.IsEqual(b));
}
