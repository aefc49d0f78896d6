#include "commands/move_scbox.h"

#include "platform/cursor.h"
#include "platform/saturate.h"

std::int32_t TMoveScbox::MouseDown(const TPertDrawMode&, TScrollPositions&, const TPosition2D& point)
{
    ++pressCount_;
    if (pressCount_ == 1) {
        lastPoint_ = curPoint_ = point;
        savedCursor_ = platform::GetScreenCursor();
        platform::SetScreenCursor(crHandPoint);
    }
    return 0;
}

std::int32_t TMoveScbox::MouseMove(const TPertDrawMode& mode, TScrollPositions& scrollBox, const TPosition2D& point)
{
    // A second press while the middle button is held stops the pan until its release.
    if (pressCount_ != 1) return 0;
    curPoint_ = point;
    TPosition2D cur = curPoint_;
    TPosition2D last = lastPoint_;
    mode.ScalePoint(cur.x, cur.y);
    mode.ScalePoint(last.x, last.y);
    // The drawing follows the pointer, a little slower than it.
    scrollBox.SetHorzPosition(TruncateToInt(scrollBox.GetHorzPosition() - 0.75 * (cur.x - last.x)));
    scrollBox.SetVertPosition(TruncateToInt(scrollBox.GetVertPosition() - 0.75 * (cur.y - last.y)));
    platform::SetScreenCursor(crHandPoint);
    lastPoint_ = point;
    return 0;
}

std::int32_t TMoveScbox::MouseUp(const TPertDrawMode&, TScrollPositions&, const TPosition2D&)
{
    platform::SetScreenCursor(savedCursor_);
    pressCount_ = 0;
    return 0;
}
