// Comparing doubles to a number of decimals, numbers as the model's 8-bit text,
// and the checks of keys and texts typed into numeric fields.
//
// Every number the program writes or reads as text goes through these
// functions. They write and read a point whatever the user's locale (Qt sets
// the user's locale at start, and a printf or strtod would follow it), so a
// number reads and draws the same on every machine.
//
// A byte counts as a digit only when it is '0' to '9'; bytes of double-byte
// GBK characters never are.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

// |a - b| < 1 / 10^n, strictly; false when the arithmetic fails (an overflowing
// power, a non-finite difference).
bool IsDoubleEqual(double a, double b, int n);
bool IsSameValue(double a, double b, int n);
// The same double to the bit: a write of b over a changes nothing stored (0.0
// and -0.0 differ; a NaN never counts as the same, its payload may not
// survive a narrowing).
inline bool IsSameBits(double a, double b)
{
    return !std::isnan(a) && std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// A value that is 0 or whole to precision decimals is written as an integer
// ("0", "3", "-3"); any other value, and every value when forceFixed is set, in
// the fixed-point format with precision significant digits and digits decimals.
std::string FormatNumber(double value, int precision, int digits, bool forceFixed);
// Fixed-point text: the value rounded to precision significant digits (at most
// 18) and to digits decimals, then written with exactly digits decimals; a value
// whose integer part has more than precision digits is written in scientific
// form ("1.235E4"). Ties round away from zero.
std::string FormatFixedPoint(double value, int precision, int digits);
// Decimal text: '-' for negative values, no leading zeros, no grouping.
std::string IntToStdString(std::int64_t value);
// The C general format (%g) with precision significant digits: trailing zeros
// and a trailing point dropped, scientific form ("1.23457e+06", "1e-05") when
// the exponent is below -4 or not below the precision.
std::string FormatGeneralNumber(double value, int precision);
// The number a text holds when it is digits with at most one '.'; false, with
// the value untouched, for any other text.
bool ParseDecimal(const std::string& text, double& value);

// Key filters of numeric edits: true when the key may go into the text.
bool IsDigitOrBackspace(char key);
bool ContainsDot(const std::string& text);
bool IsDecimalKey(const std::string& text, char key);
// As IsDecimalKey, and a '-' at position 0.
bool IsSignedDecimalKey(const std::string& text, char key, int position);

// Text checks; the empty text passes none of them.
bool IsDigitText(const std::string& text);
bool IsAllDigits(const std::string& text);
// Digits and at most one '.', at least one digit ("." fails).
bool IsDecimalText(const std::string& text);
// An optional leading '-', then digits and at most one '.', at least one digit
// ("-", "." and "-." fail).
bool IsSignedNumberText(const std::string& text);
