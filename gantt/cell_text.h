// Helpers of the texts the Gantt table and the bar texts show for a work.
#pragma once

#include <string>

// The C general format (%g) with precision significant digits and a point
// whatever the locale: trailing zeros and a trailing point dropped, scientific
// form ("1.23457e+06", "1e-05") when the exponent is below -4 or not below the
// precision.
std::string FormatGeneralNumber(double value, int precision);
