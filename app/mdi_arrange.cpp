/*
 * Splits arranging into pure geometry and its application: CascadeRects and TileRects only compute
 * rectangles, while CascadeSubWindows and TileSubWindows collect the movable windows, pass their
 * count and the viewport's rectangle, and apply the results by index. The window list and the
 * rectangles must therefore keep the same order and length. Nothing is kept between calls;
 * FillWindowList rebuilds its entries from the area's current windows each time.
 */
#include "app/mdi_arrange.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStyle>

#include <algorithm>

namespace {

// The windows an arrangement moves: those not minimised, in creation order.
QList<QMdiSubWindow*> ArrangedWindows(QMdiArea* area)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
        if (!w->isMinimized() && w->isVisible()) windows.append(w);
    return windows;
}

void PlaceWindow(QMdiSubWindow* window, const QRect& rect)
{
    // Restoring brings back the window's earlier geometry, so it must come before the new
    // rectangle is set.
    if (window->isMaximized()) window->showNormal();
    window->setGeometry(rect);
}

} // namespace

std::vector<QRect> CascadeRects(const QRect& area, int count, int step)
{
    std::vector<QRect> rects;
    if (count <= 0) return rects;
    step = std::max(step, 1);
    // The offsets of one run of the cascade take at most half the area's
    // shorter side, so that each window keeps at least half of each side.
    const int room = std::min(area.width(), area.height()) / 2;
    // In an 800 by 600 area with step 30, room is 300 and a run holds at most 11 windows. Twelve
    // windows then get 500 by 300 each, and the twelfth starts again at the corner; three windows
    // get 740 by 540.
    const int perRun = std::clamp(room / step + 1, 1, count);
    const int width = area.width() - (perRun - 1) * step;
    const int height = area.height() - (perRun - 1) * step;
    for (int i = 0; i < count; ++i) {
        const int offset = (i % perRun) * step;
        rects.emplace_back(area.left() + offset, area.top() + offset, width, height);
    }
    return rects;
}

void CascadeSubWindows(QMdiArea* area)
{
    QList<QMdiSubWindow*> windows = ArrangedWindows(area);
    if (windows.isEmpty()) return;
    QMdiSubWindow* active = area->activeSubWindow();
    // Windows are raised in list order, so the last one ends on top.
    if (active && windows.removeOne(active)) windows.append(active);
    int step = windows.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front());
    if (step <= 0) step = windows.front()->fontMetrics().height() + 8;
    const std::vector<QRect> rects = CascadeRects(area->viewport()->rect(), static_cast<int>(windows.size()), step);
    for (int i = 0; i < windows.size(); ++i) {
        PlaceWindow(windows[i], rects[static_cast<std::size_t>(i)]);
        windows[i]->raise();
    }
    if (active) area->setActiveSubWindow(active);
}

std::vector<QRect> TileRects(const QRect& area, int count, bool horizontal)
{
    std::vector<QRect> rects;
    if (count <= 0) return rects;
    const int total = horizontal ? area.height() : area.width();
    const int step = total / count;
    for (int i = 0; i < count; ++i) {
        const int from = i * step;
        // Three windows over 1000 pixels get 333, 333 and 334.
        const int size = i + 1 == count ? total - from : step;
        if (horizontal) rects.emplace_back(area.left(), area.top() + from, area.width(), size);
        else rects.emplace_back(area.left() + from, area.top(), size, area.height());
    }
    return rects;
}

void TileSubWindows(QMdiArea* area, bool horizontal)
{
    const QList<QMdiSubWindow*> windows = ArrangedWindows(area);
    const std::vector<QRect> rects = TileRects(area->viewport()->rect(), static_cast<int>(windows.size()), horizontal);
    for (int i = 0; i < windows.size(); ++i) PlaceWindow(windows[i], rects[static_cast<std::size_t>(i)]);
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
        // removeAction only detaches the entry. Deletion waits for the event loop, so an entry
        // whose signal is still being delivered stays valid.
        actions[i]->deleteLater();
    }
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty()) return;
    menu->addSeparator();
    // Unlike activeSubWindow, this still names a window while the application is inactive.
    QMdiSubWindow* active = area->currentSubWindow();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* w = windows[i];
        // The title is inserted last, so a "%1" within it stays as it is.
        QAction* entry = menu->addAction(QStringLiteral("%1 %2").arg(i + 1).arg(w->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(w == active);
        // The window may be gone when the entry is chosen, which the QPointer detects; with area
        // as context, the connection ends when the area is destroyed.
        QObject::connect(entry, &QAction::triggered, area, [area, w = QPointer<QMdiSubWindow>(w)] {
            if (!w) return;
            if (w->isMinimized()) w->showNormal();
            area->setActiveSubWindow(w);
        });
    }
}
