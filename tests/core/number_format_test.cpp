/*
 * Checks numbers turned into text, text read as numbers, comparison within a tolerance, and the
 * filters for keys and texts. The tables for formatting and parsing sit in two helpers because
 * they run twice, once under the locale in force and once under one with a decimal comma, and must
 * give the same results both times. The loops go on after a mismatch, so the failure messages
 * carry the row's values.
 */
#include "core/number_format.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

void ExpectFormattedNumbers()
{
    // Without fixed, a value very near a whole number loses its decimals: 2.9999999999 gives 3 and
    // 1e-9 gives 0, but 2e-8 is too far off and gives 0.00. With fixed set, 7 is written as 7.00.
    // Where four significant digits do not reach the units, as in 12345.5, the exponent form is
    // used.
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
        {5e9, 8, 2, false, "5000000000"}, // whole values beyond 32 bits
        {-123456789012.0, 20, 2, false, "-123456789012"},
        {1e20, 8, 2, false, "1E20"},
        {7.0, 8, 2, true, "7.00"},
        {2.5, 8, 0, true, "3"},
        {0.1, 20, 2, false, "0.10"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value, c.precision, c.digits, c.fixed), c.text) << c.value;
    const struct {
        double value;
        int precision;
        const char* text;
    } general[] = {
        {2.5, 6, "2.5"}, {10.0, 6, "10"}, {1234567.0, 6, "1.23457e+06"}, {0.1, 15, "0.1"}, {-2.25, 15, "-2.25"}};
    for (const auto& c : general) EXPECT_EQ(FormatGeneralNumber(c.value, c.precision), c.text) << c.value;
}

void ExpectParsedDecimals()
{
    // Digits with at most one point are read, and the point may come first or last; a sign, a
    // comma, an exponent or a leading blank makes the read fail.
    const struct {
        const char* text;
        bool read;
        double value; // what a failed read leaves: the value before, 7
    } cases[] = {
        {"2.5", true, 2.5}, {"10", true, 10.0}, {".5", true, 0.5},   {"3.", true, 3.0},     {"2,5", false, 7.0},
        {"-1", false, 7.0}, {"", false, 7.0},   {"1e3", false, 7.0}, {"1.2.3", false, 7.0}, {" 1", false, 7.0},
    };
    for (const auto& c : cases) {
        double value = 7.0;
        EXPECT_EQ(ParseDecimal(c.text, value), c.read) << "'" << c.text << "'";
        EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
}

} // namespace

TEST(Numbers, DecimalComparison)
{
    // The difference has to be below 10 to the power -n: at n = 0, 0.5 passes and 1.0 does not.
    // With n at 400 or -400 even 1.0 and 1.0 count as different, and so does NaN against itself.
    const struct {
        double a, b;
        int n;
        bool equal;
    } cases[] = {
        {1.0, 1.000000001, 8, true}, {1.0, 1.00000002, 8, false}, {0.0, 0.5, 0, true},
        {0.0, 1.0, 0, false},        {1.0, 1.0, 400, false},      {1.0, 1.0, -400, false},
        {NAN, NAN, 8, false},        {1e308, -1e308, 8, false},   {5.0, 5.0, 10, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDoubleEqual(c.a, c.b, c.n), c.equal) << c.a << " " << c.b << " " << c.n;
        EXPECT_EQ(IsSameValue(c.a, c.b, c.n), c.equal);
    }
}

TEST(Numbers, FormatNumber)
{
    ExpectFormattedNumbers();
    EXPECT_EQ(IntToStdString(-42), "-42");
    EXPECT_EQ(IntToStdString(0), "0");
}

TEST(Numbers, ParseDecimal) { ExpectParsedDecimals(); }

// Qt gives the C library the user's locale: numbers keep their point under a
// locale whose own numbers have a decimal comma.
TEST(Numbers, WrittenAndReadWithAPointUnderADecimalCommaLocale)
{
    const testsupport::ScopedLocale comma(testsupport::kDecimalCommaLocale);
    if (!comma.Usable()) GTEST_SKIP() << comma.Missing();
    ExpectFormattedNumbers();
    ExpectParsedDecimals();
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
    // A minus is accepted at 0 even though the text already has one, and refused at 1.
    EXPECT_TRUE(IsSignedDecimalKey("-5", '-', 0));
    EXPECT_FALSE(IsSignedDecimalKey("5", '-', 1));
    EXPECT_TRUE(IsSignedDecimalKey("5", '3', 1));
    EXPECT_TRUE(ContainsDot("a.b"));
}

TEST(Numbers, TextChecks)
{
    // A number needs a digit: "." and "-." are none.
    const char* texts[] = {"", "-", ".", "12", "1.5", "-1.5", "1.2.3", "1a", "\xb9\xa4", "-.", ".5", "-0.5", "5."};
    // expected[i] belongs to texts[i], so a new text needs an entry at the same place in each row
    // and a higher loop bound. The text at index 8 has bytes that are negative where char is
    // signed, which isdigit must not be given unconverted.
    const struct {
        const char* name;
        bool (*check)(const std::string&);
        bool expected[13];
    } checks[] = {
        {"digits",
         IsDigitText,
         {false, false, false, true, false, false, false, false, false, false, false, false, false}},
        {"all digits",
         IsAllDigits,
         {false, false, false, true, false, false, false, false, false, false, false, false, false}},
        {"decimal",
         IsDecimalText,
         {false, false, false, true, true, false, false, false, false, false, true, false, true}},
        {"signed",
         IsSignedNumberText,
         {false, false, false, true, true, true, false, false, false, false, true, true, true}},
    };
    for (const auto& c : checks) {
        for (int i = 0; i < 13; ++i) EXPECT_EQ(c.check(texts[i]), c.expected[i]) << c.name << " '" << texts[i] << "'";
    }
}
