// Plain rules of the one-line edits of the work dialogs: how typed text is
// trimmed before it is checked or searched, and the size of the search list.
#pragma once

#include "platform/types.h"

#include <string>

// The text without leading and trailing blanks and control characters (every
// character up to the space).
UnicodeString TrimBlanks(const UnicodeString& text);

// What the auto-search edit hands to its fill operation: the trimmed text in GBK.
std::string AutoSearchText(const UnicodeString& text);

// Rows of the auto-search list: a fixed height each, at most eight showing.
constexpr int kAutoSearchItemHeight = 16;
constexpr int kAutoSearchVisibleRows = 8;
// The list's height for count entries (0 when there are none, and it is hidden).
int AutoSearchListHeight(int count);
