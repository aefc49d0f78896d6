#include "gantt/cell_text.h"

#include <charconv>

std::string FormatGeneralNumber(double value, int precision)
{
    // The same text as printf's %g, with a point whatever the locale.
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    return std::string(buf, result.ptr);
}
