// Puts the recent-files list into the main window's File menu.
#pragma once

#include "platform/types.h"

#include <deque>
#include <functional>
#include <string>

class QAction;
class QMenu;
class TAddFilemenu;

// Replaces the recent files shown in the menu by the entries: one item per
// entry, its text exactly the file's path, in list order, followed by a
// separator, all in front of `before` (at the end when none). An empty list
// shows no items and no separator. A click calls the handler with the item.
void ShowRecentFiles(QMenu* menu, QAction* before, const std::deque<UnicodeString>& entries,
                     const std::function<void(QAction*)>& onClick);

// Reads the list from the preferences file (GBK path) and, when it holds
// entries, inserts them into the menu from position index on, in list order,
// followed by a new separator and then by the item that stood at index. A
// missing file adds nothing.
void LoadFileMenu(TAddFilemenu& files, const std::string& iniPath, QMenu* menu, int index,
                  const std::function<void(QAction*)>& onClick);
