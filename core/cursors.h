// The program's cursor set: each setter makes one cursor the screen cursor.
#pragma once

#include "platform/cursor.h"

// Slots of the program's own cursors, 32 x 32 in two colours, hot spot (16, 16).
constexpr int crGanttBar = 1;   // "GanttbarCur": a double-headed arrow through a small box
constexpr int crGanttLink = 2;  // "GanttLinkCur": a double-headed arrow split in the middle
constexpr int crCellPrefix = 3; // "CELLPREFIXCUR": a thin cross

class TPertCurSor {
public:
    // Installs the three custom cursors in their slots.
    TPertCurSor();

    void SetDefaultCursor() const { platform::SetScreenCursor(crDefault); }
    void SetDragCursor() const { platform::SetScreenCursor(crDrag); }
    void SetHandCursor() const { platform::SetScreenCursor(crHandPoint); }
    void SetSelectCursor() const { platform::SetScreenCursor(crCross); }
    void SetWorkFrontCursor() const { platform::SetScreenCursor(crSizeNWSE); }
    void SetWorkBackCursor() const { platform::SetScreenCursor(crSizeNESW); }
    void SetWorkMoveCursor() const { platform::SetScreenCursor(crVSplit); }
    void SetGanttMoveCursor() const { platform::SetScreenCursor(crSizeAll); }
    void SetGroupCursor() const { platform::SetScreenCursor(crIBeam); }
    void SetGroupLineCursor() const { platform::SetScreenCursor(crVSplit); }
    void SetAnnotationMoveCursor() const { platform::SetScreenCursor(crSizeAll); }
    void SetAnnotationSizeCursor() const { platform::SetScreenCursor(crSizeNWSE); }
    void SetCellPrefixCursor() const { platform::SetScreenCursor(crCellPrefix); }
    void SetSplitCursor() const { platform::SetScreenCursor(crHSplit); }
    void SetGanttBarCursor() const { platform::SetScreenCursor(crGanttBar); }
    void SetGanttLinkCursor() const { platform::SetScreenCursor(crGanttLink); }
};
