/*
 * Decides about typed characters and finished texts from the arguments alone, without touching an
 * edit.
 */
#include "dialogs/work/digit_edit_ctr.h"

#include "core/number_format.h"
#include "core/record_io.h"
#include "dialogs/work/edit_text.h"

#include <algorithm>

char16_t DigitKeyFilter(const UnicodeString& text, int selStart, int selLength, char16_t key)
{
    if (key == 13 || key == 9) return 0;
    if (key == u'。') key = u'.';
    // Keeps the narrowing to char below within ASCII.
    if (key >= 0x80) return 0;
    const std::size_t start = std::min(static_cast<std::size_t>(std::max(selStart, 0)), text.size());
    const std::size_t end = std::min(start + static_cast<std::size_t>(std::max(selLength, 0)), text.size());
    // The key is judged as if the selection were gone: in "12.5" with ".5" selected, a typed point
    // meets "12" and is accepted.
    const UnicodeString rest = text.substr(0, start) + text.substr(end);
    return IsSignedDecimalKey(ConvertToStdString(rest), static_cast<char>(key), static_cast<int>(start)) ? key : 0;
}

TDigitExit DigitExitCheck(const UnicodeString& text)
{
    if (TrimBlanks(text).empty()) return TDigitExit::Zero;
    return IsSignedNumberText(ConvertToStdString(text)) ? TDigitExit::Keep : TDigitExit::Refuse;
}
