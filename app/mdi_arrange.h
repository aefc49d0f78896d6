// Arranging the document windows as the "窗口" menu does, which Qt's MDI area
// does not offer: side by side or one under another, minimising all, and the
// numbered list of windows at the end of the menu.
#pragma once

#include <QRect>

#include <vector>

class QMdiArea;
class QMenu;

// The rectangles of count windows in the area: "水平" (horizontal) stacks them
// one under another, each as wide as the area; vertical puts them side by
// side, each as high as the area. Rounding goes to the last window, so the
// rectangles cover the area exactly without overlap.
std::vector<QRect> TileRects(const QRect& area, int count, bool horizontal);

// Tiles the windows that are not minimised (maximised ones are restored first).
void TileSubWindows(QMdiArea* area, bool horizontal);
void MinimizeAllSubWindows(QMdiArea* area);

// Replaces the window list at the end of the menu (after its fixed entries):
// a separator and one checkable entry per window, "1 caption", "2 caption", ...,
// the active one checked; choosing an entry activates its window.
void FillWindowList(QMenu* menu, QMdiArea* area, int fixedEntries);
