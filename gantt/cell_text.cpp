#include "gantt/cell_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string TrimFraction(std::string s)
{
    if (s.find('.') == std::string::npos) return s;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

} // namespace

std::string FormatGeneralNumber(double value, int precision, int expDigits)
{
    if (value == 0.0) return "0";
    if (!std::isfinite(value)) return value != value ? "NAN" : (value > 0 ? "INF" : "-INF");
    precision = std::clamp(precision, 1, 18);
    expDigits = std::clamp(expDigits, 0, 4);
    // The exponent after rounding to the significant digits (9.999995 becomes 1E01).
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
    const char* e = std::strchr(buf, 'e');
    const int exponent = std::atoi(e + 1);
    if (exponent < precision && std::fabs(value) >= 0.00001) {
        std::snprintf(buf, sizeof buf, "%.*f", std::max(0, precision - 1 - exponent), value);
        return TrimFraction(buf);
    }
    std::string text = TrimFraction(std::string(static_cast<const char*>(buf), e));
    std::snprintf(buf, sizeof buf, "E%s%0*d", exponent < 0 ? "-" : "", expDigits, std::abs(exponent));
    return text + buf;
}
