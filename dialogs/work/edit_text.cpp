/*
 * Trims typed text and sizes the search list for the one-line edits.
 */
#include "dialogs/work/edit_text.h"

#include "core/record_io.h"
#include "platform/text.h"

#include <algorithm>

UnicodeString TrimBlanks(const UnicodeString& text) { return platform::Trim(text); }

std::string AutoSearchText(const UnicodeString& text) { return ConvertToStdString(TrimBlanks(text)); }

int AutoSearchListHeight(int count)
{
    if (count <= 0) return 0;
    // Three entries give 50; ten give 130.
    return kAutoSearchItemHeight * std::min(count, kAutoSearchVisibleRows) + 2;
}
