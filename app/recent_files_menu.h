// Puts the recent-files list into the main window's File menu.
#pragma once

#include <functional>
#include <string>

class QAction;
class QMenu;
class TAddFilemenu;

// Reads the list from the preferences file (GBK path) and, when it holds
// entries, inserts them into the menu from position index on, in list order,
// followed by a new separator and then by the item that stood at index. Each
// item's text is exactly the file's path; a click calls the handler with the
// item. A missing file adds nothing.
void LoadFileMenu(TAddFilemenu& files, const std::string& iniPath, QMenu* menu, int index,
                  const std::function<void(QAction*)>& onClick);
