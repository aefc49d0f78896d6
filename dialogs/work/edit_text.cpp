#include "dialogs/work/edit_text.h"

#include "core/record_io.h"

#include <algorithm>

UnicodeString TrimBlanks(const UnicodeString& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && text[first] <= u' ') ++first;
    while (last > first && text[last - 1] <= u' ') --last;
    return text.substr(first, last - first);
}

std::string AutoSearchText(const UnicodeString& text) { return ConvertToStdString(TrimBlanks(text)); }

int AutoSearchListHeight(int count)
{
    if (count <= 0) return 0;
    return kAutoSearchItemHeight * std::min(count, kAutoSearchVisibleRows) + 2;
}
