#include "core/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Numbers, DecimalComparison)
{
    const struct {
        double a, b;
        int n;
        bool equal;
    } cases[] = {
        {1.0, 1.000000001, 8, true}, {1.0, 1.00000002, 8, false}, {0.0, 0.5, 0, true},  {0.0, 1.0, 0, false},
        {1.0, 1.0, 400, false},      {1.0, 1.0, -400, false},     {NAN, NAN, 8, false}, {1e308, -1e308, 8, false},
        {5.0, 5.0, 10, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDoubleEqual(c.a, c.b, c.n), c.equal) << c.a << " " << c.b << " " << c.n;
        EXPECT_EQ(IsSameValue(c.a, c.b, c.n), c.equal);
    }
}

TEST(Numbers, FormatNumber)
{
    const struct {
        double value;
        int precision, digits;
        bool fixed;
        const char* text;
    } cases[] = {
        {0.000000001, 8, 2, false, "0"},
        {0.00000002, 8, 2, false, "0.00"},
        {2.9999999999, 8, 2, false, "3"},
        {-3.0, 8, 2, false, "-3"},
        {-0.5, 8, 2, false, "-0.50"},
        {12.5, 8, 2, false, "12.50"},
        {123.456, 4, 2, false, "123.50"}, // four significant digits, then two decimals
        {0.125, 6, 2, false, "0.13"},     // ties away from zero
        {0.006, 6, 2, false, "0.01"},
        {99.996, 8, 2, false, "100.00"},
        {-0.001, 8, 2, false, "0.00"},
        {12345.5, 4, 2, false, "1.235E4"},
        {5e9, 8, 2, false, "5000000000"},               // whole values beyond 32 bits
        {-123456789012.0, 20, 2, false, "-123456789012"},
        {1e20, 8, 2, false, "1E20"},
        {7.0, 8, 2, true, "7.00"},
        {2.5, 8, 0, true, "3"},
        {0.1, 20, 2, false, "0.10"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value, c.precision, c.digits, c.fixed), c.text) << c.value;
    EXPECT_EQ(IntToStdString(-42), "-42");
    EXPECT_EQ(IntToStdString(0), "0");
}

TEST(Numbers, KeyFilters)
{
    EXPECT_TRUE(IsDigitOrBackspace('\b'));
    EXPECT_TRUE(IsDigitOrBackspace('7'));
    EXPECT_FALSE(IsDigitOrBackspace('a'));
    EXPECT_FALSE(IsDecimalKey("1.5", '.'));
    EXPECT_TRUE(IsDecimalKey("15", '.'));
    EXPECT_TRUE(IsDecimalKey("1.5", '\b'));
    EXPECT_FALSE(IsDecimalKey("15", '-'));
    EXPECT_TRUE(IsSignedDecimalKey("-5", '-', 0));
    EXPECT_FALSE(IsSignedDecimalKey("5", '-', 1));
    EXPECT_TRUE(IsSignedDecimalKey("5", '3', 1));
    EXPECT_TRUE(ContainsDot("a.b"));
}

TEST(Numbers, TextChecks)
{
    const char* texts[] = {"", "-", ".", "12", "1.5", "-1.5", "1.2.3", "1a", "\xb9\xa4"};
    const struct {
        const char* name;
        bool (*check)(const std::string&);
        bool expected[9];
    } checks[] = {
        {"digits", IsDigitText, {false, false, false, true, false, false, false, false, false}},
        {"all digits", IsAllDigits, {false, false, false, true, false, false, false, false, false}},
        {"decimal", IsDecimalText, {false, false, true, true, true, false, false, false, false}},
        {"signed", IsSignedNumberText, {false, false, true, true, true, true, false, false, false}},
    };
    for (const auto& c : checks) {
        for (int i = 0; i < 9; ++i) EXPECT_EQ(c.check(texts[i]), c.expected[i]) << c.name << " '" << texts[i] << "'";
    }
}
