// The screen cursor of the program: one current cursor for all its windows.
//
// Built-in cursors have negative numbers (and 0, the default: each window
// shows its own); positive numbers are slots of the program's own cursors,
// installed by name. The user-interface layer installs a hook that shows the
// cursor; without one only the current value is kept.
#pragma once

#include <functional>
#include <string>

constexpr int crDefault = 0;
constexpr int crNone = -1;
constexpr int crArrow = -2;
constexpr int crCross = -3;
constexpr int crIBeam = -4;
constexpr int crSizeNESW = -6;
constexpr int crSizeNS = -7;
constexpr int crSizeNWSE = -8;
constexpr int crSizeWE = -9;
constexpr int crUpArrow = -10;
constexpr int crHourGlass = -11;
constexpr int crDrag = -12;
constexpr int crNoDrop = -13;
constexpr int crHSplit = -14;
constexpr int crVSplit = -15;
constexpr int crMultiDrag = -16;
constexpr int crSQLWait = -17;
constexpr int crNo = -18;
constexpr int crAppStart = -19;
constexpr int crHelp = -20;
constexpr int crHandPoint = -21;
constexpr int crSizeAll = -22;

namespace platform {

// Makes the program's cursor picture of that name the cursor of a slot (> 0).
void InstallCustomCursor(int slot, const std::string& name);
// The picture name of a slot; "" when none is installed.
std::string CustomCursorName(int slot);

void SetScreenCursor(int cursor);
int GetScreenCursor();
void SetScreenCursorHook(std::function<void(int cursor)> hook);

} // namespace platform
