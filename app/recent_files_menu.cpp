#include "app/recent_files_menu.h"

#include "app/preferences.h"

#include <QAction>
#include <QMenu>

namespace {

// Marks the items and the separator that show the list, so that the next list
// replaces exactly them.
constexpr char kRecentFileMark[] = "pertplanRecentFile";

} // namespace

void ShowRecentFiles(QMenu* menu, QAction* before, const std::deque<UnicodeString>& entries,
                     const std::function<void(QAction*)>& onClick)
{
    for (QAction* old : menu->actions()) {
        if (!old->property(kRecentFileMark).toBool()) continue;
        menu->removeAction(old);
        old->deleteLater();
    }
    if (entries.empty()) return;
    // The items go in front of the new separator, which goes in front of `before`.
    QAction* separator = menu->insertSeparator(before);
    separator->setProperty(kRecentFileMark, true);
    for (const UnicodeString& path : entries) {
        auto* item = new QAction(QString::fromStdU16String(path), menu);
        item->setProperty(kRecentFileMark, true);
        QObject::connect(item, &QAction::triggered, menu, [item, onClick] { onClick(item); });
        menu->insertAction(separator, item);
    }
}

void LoadFileMenu(TAddFilemenu& files, const std::string& iniPath, QMenu* menu, int index,
                  const std::function<void(QAction*)>& onClick)
{
    if (!files.LoadList(iniPath) || files.Entries().empty()) return;
    const QList<QAction*> existing = menu->actions();
    ShowRecentFiles(menu, index >= 0 && index < existing.size() ? existing[index] : nullptr, files.Entries(), onClick);
}
