#include "gantt/cell_text.h"

#include <gtest/gtest.h>

TEST(CellText, ResourceAmountsInTheGeneralFormat)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {10.0, "10"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333"},
        {123456.4, "123456"},
        {999999.4, "999999"},
        {999999.6, "1E06"},
        {1234567.0, "1.23457E06"},
        {0.00001, "0.00001"},
        {0.0000123456, "0.0000123456"},
        {0.000009, "9E-06"},
        {-2.25, "-2.25"},
        {0.0, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGeneralNumber(c.value, 6, 2), c.text) << c.value;
}
