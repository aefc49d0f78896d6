/*
 * Turns doubles into text and judges typed text. FormatNumber first tries the value as a whole
 * number within a tolerance and otherwise hands it to FormatFixedPoint, which rounds a string of
 * decimal digits by hand. The key filters judge one key against the text so far, the text checks
 * judge a whole text, and ParseDecimal converts only what such a check has passed.
 */
#include "core/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// 10^n for the decimals every caller uses: exact, as pow gives them, without
// its cost in the schedule's inner loops.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

} // namespace

bool IsDoubleEqual(double a, double b, int n)
{
    const double power = n >= 0 && n <= 22 ? kPowersOfTen[n] : std::pow(10.0, n);
    // An n whose power overflows, or falls to zero or a subnormal, leaves no usable tolerance:
    // even identical values then compare as unequal.
    if (!std::isnormal(power)) return false;
    const double tolerance = 1.0 / power;
    const double diff = std::fabs(a - b);
    // Two equal infinities subtract to NaN and so count as unequal, which lets FormatNumber pass
    // them on to the fixed-point text.
    if (!std::isfinite(tolerance) || !std::isfinite(diff)) return false;
    return diff < tolerance;
}

bool IsSameValue(double a, double b, int n) { return IsDoubleEqual(a, b, n); }

std::string IntToStdString(std::int64_t value) { return std::to_string(value); }

std::string FormatGeneralNumber(double value, int precision)
{
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    return std::string(buf, result.ptr);
}

std::string FormatFixedPoint(double value, int precision, int digits)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // The limits hold keep to at most 18, well inside the 41 digits produced below, so rounding
    // has a next digit to look at.
    precision = std::clamp(precision, 1, 18);
    digits = std::clamp(digits, 0, 18);

    // The exact decimal digits of the value: |value| = 0.D x 10^point.
    char buffer[80];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(static_cast<long double>(value)),
                                       std::chars_format::scientific, 40);
    *written.ptr = '\0';
    std::string d;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p) {
        if (*p != '.') d.push_back(*p);
    }
    // The exponent counts from behind the first digit, point from before it, hence the added 1:
    // 1234.5 is written 1.2345e+03 and gives point 4.
    int point = std::atoi(p + 1) + 1;

    // Round to precision significant digits and to digits decimals, ties away from zero.
    const int keep = std::min(precision, point + digits);
    // Below zero the value is under a tenth of the last decimal's unit and rounds to nothing. At
    // exactly 0 it may still round up: 0.006 to 2 decimals has point -2 and first digit 6, so the
    // carry makes d "1" and point -1, giving "0.01".
    if (keep < 0) {
        d.clear();
    } else {
        const bool up = static_cast<std::size_t>(keep) < d.size() && d[static_cast<std::size_t>(keep)] >= '5';
        d.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            // The carry runs left through nines. When it passes the first digit, the number grows
            // by one place: 9.996 to 2 decimals keeps 999, becomes 1000 with point 2, and reads
            // "10.00".
            for (; i >= 0 && d[static_cast<std::size_t>(i)] == '9'; --i) d[static_cast<std::size_t>(i)] = '0';
            if (i >= 0) {
                ++d[static_cast<std::size_t>(i)];
            } else {
                d.insert(d.begin(), '1');
                ++point;
            }
        }
    }
    // Tested after rounding, so that -0.001 to 2 decimals reads "0.00" without a minus.
    const bool zero = d.find_first_not_of('0') == std::string::npos;
    const std::string sign = value < 0 && !zero ? "-" : "";

    if (!zero && point > precision) {
        // Trailing zeros are dropped here, so 10000 at precision 4 reads "1E4"; a nonzero digit is
        // known to remain.
        d.erase(d.find_last_not_of('0') + 1);
        std::string text = sign + d.substr(0, 1);
        if (d.size() > 1) text += "." + d.substr(1);
        return text + "E" + std::to_string(point - 1);
    }
    // Places outside d read as '0': the zeros between the point and the first digit, and the
    // padding behind the last kept one.
    auto digitAt = [&](int i) {
        return !zero && i >= 0 && i < static_cast<int>(d.size()) ? d[static_cast<std::size_t>(i)] : '0';
    };
    std::string text = sign;
    if (zero || point <= 0) text += '0';
    for (int i = 0; i < point && !zero; ++i) text += digitAt(i);
    if (digits > 0) text += '.';
    for (int i = 0; i < digits; ++i) text += digitAt(point + i);
    return text;
}

namespace {

// A whole value as integer text; beyond 64 bits the fixed-point text.
std::string WholeText(double whole, int precision, int digits)
{
    // The limit lies just under 2^63, about 9.22e18, because converting a double outside the
    // 64-bit range is undefined.
    if (std::fabs(whole) < 9.2e18) return IntToStdString(static_cast<std::int64_t>(whole));
    return FormatFixedPoint(whole, precision, digits);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits and at most one '.', at least one digit: a point alone (".", "-.")
// would pass the check and then fail as a number.
bool IsDigitsWithOneDot(const std::string& text, std::size_t from)
{
    int dots = 0;
    bool digit = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '.') {
            if (++dots > 1) return false;
        } else if (IsDigit(text[i])) {
            digit = true;
        } else {
            return false;
        }
    }
    return digit;
}

} // namespace

std::string FormatNumber(double value, int precision, int digits, bool forceFixed)
{
    if (forceFixed) return FormatFixedPoint(value, precision, digits);
    if (IsSameValue(value, 0.0, precision)) return "0";
    const double f = std::floor(value);
    if (IsSameValue(f, value, precision)) return WholeText(f, precision, digits);
    const double c = std::ceil(value);
    if (IsSameValue(c, value, precision)) return WholeText(c, precision, digits);
    return FormatFixedPoint(value, precision, digits);
}

bool IsDigitOrBackspace(char key) { return key == 8 || IsDigit(key); }

bool ContainsDot(const std::string& text) { return text.find('.') != std::string::npos; }

bool IsDecimalKey(const std::string& text, char key)
{
    return IsDigitOrBackspace(key) || (key == '.' && !ContainsDot(text));
}

bool IsSignedDecimalKey(const std::string& text, char key, int position)
{
    if (key == '-' && position == 0) return true;
    return IsDecimalKey(text, key);
}

// all_of is true for an empty range, so emptiness needs its own test.
bool IsDigitText(const std::string& text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit); }

bool IsAllDigits(const std::string& text) { return IsDigitText(text); }

bool IsDecimalText(const std::string& text) { return IsDigitsWithOneDot(text, 0); }

bool IsSignedNumberText(const std::string& text)
{
    return IsDigitsWithOneDot(text, !text.empty() && text[0] == '-' ? 1 : 0);
}

bool ParseDecimal(const std::string& text, double& value)
{
    // from_chars alone would also take "-5", "1e5" or "inf"; the check keeps these out.
    if (!IsDecimalText(text)) return false;
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Digits too many for a double still pass the check above and are refused here as out of
    // range.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}
