/*
 * Peels lines off the end of a title, measuring the height once on the uncut text.
 */
#include "plan/title_lines.h"

#include "core/draw_mode.h"
#include "core/record_io.h"
#include "platform/canvas.h"

double SplitTextAtBackslashes(const std::string& text, std::vector<UnicodeString>& lines, const TPertDrawMode& drawMode)
{
    // Converted before the search because a GBK trail byte can equal a backslash.
    UnicodeString rest = ConvertToUnicodeString(text);
    const double h = drawMode.Canvas ? drawMode.Canvas->TextHeight(rest) : 0.0;
    std::size_t at = rest.rfind(u'\\');
    if (at == UnicodeString::npos) {
        lines.push_back(rest);
        return h;
    }
    // One backslash gives two lines and h + h + h = 3h.
    double total = h;
    while (at != UnicodeString::npos) {
        lines.push_back(rest.substr(at + 1));
        total += h;
        rest.resize(at);
        at = rest.rfind(u'\\');
    }
    lines.push_back(rest);
    return total + h;
}
