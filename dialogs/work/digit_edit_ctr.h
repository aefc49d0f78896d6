// What the numeric edit accepts: the filter of typed characters and the check
// of the whole text when the edit is left.
#pragma once

#include "platform/types.h"

// The character that goes into the text when key is typed into text whose
// selection starts at selStart and holds selLength characters; 0 drops it.
// Enter and Tab never go in; the ideographic full stop goes in as a point;
// besides those, digits, Backspace, one point in the text left outside the
// selection, and a minus sign in front of everything.
char16_t DigitKeyFilter(const UnicodeString& text, int selStart, int selLength, char16_t key);

enum class TDigitExit {
    Keep,   // a number
    Zero,   // blank: the text becomes "0"
    Refuse, // no number: warned and the last change undone
};
// The check when the edit is left. A number needs at least one digit.
TDigitExit DigitExitCheck(const UnicodeString& text);
