// Arranging the document windows as the "窗口" menu does, which Qt's MDI area
// does not offer as desktop programs do: in a cascade that keeps the windows
// usable, side by side or one under another, minimising all, and the numbered
// list of windows at the end of the menu.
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

// The rectangles of count windows cascaded in the area: each window lies step
// pixels right of and below the one before, so that every title bar shows, and
// all are of one size, as large as the cascade leaves room for. A window never
// gets less than half the area's width and height: when more windows come than
// fit that way, the cascade starts again at the area's corner.
std::vector<QRect> CascadeRects(const QRect& area, int count, int step);

// Cascades the windows that are not minimised (maximised ones are restored
// first), stepping by the height of a title bar; the active window comes last,
// on top, and stays active.
void CascadeSubWindows(QMdiArea* area);

// Tiles the windows that are not minimised (maximised ones are restored first).
void TileSubWindows(QMdiArea* area, bool horizontal);
void MinimizeAllSubWindows(QMdiArea* area);

// Replaces the window list at the end of the menu (after its fixed entries):
// a separator and one checkable entry per window, "1 caption", "2 caption", ...,
// the active one checked; choosing an entry activates its window.
void FillWindowList(QMenu* menu, QMdiArea* area, int fixedEntries);
