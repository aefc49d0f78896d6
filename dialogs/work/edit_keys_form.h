// Typed characters of the one-line edits, handed to a key-press event as
// characters (Enter 13, Tab 9, Backspace 8) that the event may drop or change.
#pragma once

#include <functional>

class QKeyEvent;
class QLineEdit;

using TKeyPressEvent = std::function<void(char16_t& key)>;

// The character a key event types: 13 for Enter, 9 for Tab, 8 for Backspace,
// the first character of its text otherwise; 0 for keys that type nothing and
// for shortcuts (copy, paste, undo).
char16_t TypedCharacter(const QKeyEvent* event);

// Runs the key-press event for the character the key types: a dropped
// character is swallowed, a changed one typed in its place. False when the key
// types nothing or goes in unchanged, and for a dropped Enter or Escape, which
// types nothing but still reaches the dialog: the edit's own handling then
// follows.
bool HandleTypedKey(QLineEdit* edit, QKeyEvent* event, const TKeyPressEvent& onKeyPress);
