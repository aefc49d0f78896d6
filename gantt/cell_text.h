// Helpers of the texts the Gantt table and the bar texts show for a work.
#pragma once

#include <string>

// The general number format: the shortest text of the value rounded to
// precision significant digits, trailing zeros and a trailing point dropped;
// scientific form ("1.23457E07", "1E-06", at least expDigits exponent digits)
// when the integer part has more than precision digits or |value| < 0.00001.
std::string FormatGeneralNumber(double value, int precision, int expDigits);
