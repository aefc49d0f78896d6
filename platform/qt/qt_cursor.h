// Shows the program's screen cursor through Qt: the application's override
// cursor, removed again for the default cursor.
#pragma once

#include <QCursor>

#include <string>

namespace platform {

// Installs the Qt hook of SetScreenCursor; call it once the application exists.
void InstallQtCursors();
// The Qt cursor of a cursor number (built-in or an installed custom slot).
QCursor QtCursorFor(int cursor);
// The program's own cursor picture of that name (32 x 32, black and white,
// hot spot 16, 16); the arrow for an unknown name.
QCursor CustomQtCursor(const std::string& name);

} // namespace platform
