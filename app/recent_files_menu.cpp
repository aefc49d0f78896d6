#include "app/recent_files_menu.h"

#include "app/preferences.h"

#include <QAction>
#include <QMenu>

void LoadFileMenu(TAddFilemenu& files, const std::string& iniPath, QMenu* menu, int index,
                  const std::function<void(QAction*)>& onClick)
{
    if (!files.LoadList(iniPath) || files.Entries().empty()) return;
    QList<QAction*> existing = menu->actions();
    QAction* before = index >= 0 && index < existing.size() ? existing[index] : nullptr;
    // The items go in front of the new separator, which goes in front of the
    // item that stood at index.
    QAction* separator = menu->insertSeparator(before);
    for (const UnicodeString& path : files.Entries()) {
        auto* item = new QAction(QString::fromStdU16String(path), menu);
        QObject::connect(item, &QAction::triggered, menu, [item, onClick] { onClick(item); });
        menu->insertAction(separator, item);
    }
}
