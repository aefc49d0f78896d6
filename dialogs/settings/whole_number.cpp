/*
 * Reads a signed whole number digit by digit and leaves value untouched unless the entire text is
 * accepted.
 */
#include "dialogs/settings/whole_number.h"

bool ParseWholeNumber(const UnicodeString& text, std::int32_t& value)
{
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && text[i] == u' ') ++i;
    while (end > i && text[end - 1] == u' ') --end;
    const bool negative = i < end && text[i] == u'-';
    if (negative) ++i;
    // Refuses empty or blank text and a lone '-'.
    if (i == end) return false;
    std::int64_t v = 0;
    for (; i < end; ++i) {
        if (text[i] < u'0' || text[i] > u'9') return false;
        v = v * 10 + (text[i] - u'0');
        // Lets 2147483648 through, as its negative fits int32, and stops longer input before v can
        // overflow.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    // Without a minus, 2147483648 is refused here.
    if (v > 2147483647LL) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}
