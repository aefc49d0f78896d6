#include "app/mdi_arrange.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

std::vector<QRect> TileRects(const QRect& area, int count, bool horizontal)
{
    std::vector<QRect> rects;
    if (count <= 0) return rects;
    const int total = horizontal ? area.height() : area.width();
    const int step = total / count;
    for (int i = 0; i < count; ++i) {
        const int from = i * step;
        const int size = i + 1 == count ? total - from : step;
        if (horizontal)
            rects.emplace_back(area.left(), area.top() + from, area.width(), size);
        else
            rects.emplace_back(area.left() + from, area.top(), size, area.height());
    }
    return rects;
}

void TileSubWindows(QMdiArea* area, bool horizontal)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
        if (!w->isMinimized() && w->isVisible()) windows.append(w);
    const std::vector<QRect> rects = TileRects(area->viewport()->rect(), static_cast<int>(windows.size()), horizontal);
    for (int i = 0; i < windows.size(); ++i) {
        if (windows[i]->isMaximized()) windows[i]->showNormal();
        windows[i]->setGeometry(rects[static_cast<std::size_t>(i)]);
    }
}

void MinimizeAllSubWindows(QMdiArea* area)
{
    for (QMdiSubWindow* w : area->subWindowList()) w->showMinimized();
}

void FillWindowList(QMenu* menu, QMdiArea* area, int fixedEntries)
{
    QList<QAction*> actions = menu->actions();
    for (int i = fixedEntries; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty()) return;
    menu->addSeparator();
    QMdiSubWindow* active = area->currentSubWindow();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* w = windows[i];
        QAction* entry = menu->addAction(QStringLiteral("%1 %2").arg(i + 1).arg(w->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(w == active);
        QObject::connect(entry, &QAction::triggered, area, [area, w = QPointer<QMdiSubWindow>(w)] {
            if (!w) return;
            if (w->isMinimized()) w->showNormal();
            area->setActiveSubWindow(w);
        });
    }
}
