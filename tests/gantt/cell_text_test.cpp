/*
 * Checks FormatGeneralNumber at six significant digits, first against fixed texts and then against
 * printf. Rounding comes before the choice of form: 999999.4 stays "999999", while 999999.6 rounds
 * to a seventh digit and becomes "1e+06".
 */
#include "gantt/cell_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

TEST(CellText, ResourceAmountsInTheGeneralFormat)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {10.0, "10"},
        {2.5, "2.5"},
        {1234.5, "1234.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333"},
        {123456.4, "123456"},
        {999999.4, "999999"},
        {999999.6, "1e+06"},
        {1234567.0, "1.23457e+06"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {0.0000123456, "1.23456e-05"},
        {-2.25, "-2.25"},
        {0.0, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGeneralNumber(c.value, 6), c.text) << c.value;
}

TEST(CellText, GeneralFormatIsPrintfsG)
{
    // printf in the C locale is the oracle, over magnitudes from 1e-9 to 1e12.
    char expected[64];
    for (int e = -9; e <= 12; ++e) {
        // The values 9.999995 and 9.9999949 lie at and just below the point where six digits carry
        // over to 10, which also raises the exponent.
        for (double mantissa : {1.0, 1.5, 2.25, 9.999995, 9.9999949, 3.14159265, 7.0000001}) {
            for (double sign : {1.0, -1.0}) {
                const double v = sign * mantissa * std::pow(10.0, e);
                std::snprintf(expected, sizeof expected, "%.6g", v);
                EXPECT_EQ(FormatGeneralNumber(v, 6), expected) << v;
            }
        }
    }
}
