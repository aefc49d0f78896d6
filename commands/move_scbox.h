// Panning with the middle button: while it is held, the document window's
// scroll positions follow the pointer. The pan never touches the plan.
#pragma once

#include "core/draw_mode.h"

#include <cstdint>

// The scroll positions of a document window's scroll box, in pixels. Setting a
// position keeps it inside the scroll range.
class TScrollPositions {
public:
    virtual ~TScrollPositions() = default;
    virtual int GetHorzPosition() const = 0;
    virtual int GetVertPosition() const = 0;
    virtual void SetHorzPosition(int position) = 0;
    virtual void SetVertPosition(int position) = 0;
};

class TMoveScbox {
public:
    // Each returns 0.
    std::int32_t MouseDown(const TPertDrawMode& mode, TScrollPositions& scrollBox, const TPosition2D& point);
    std::int32_t MouseMove(const TPertDrawMode& mode, TScrollPositions& scrollBox, const TPosition2D& point);
    std::int32_t MouseUp(const TPertDrawMode& mode, TScrollPositions& scrollBox, const TPosition2D& point);

    std::int32_t GetPressCount() const { return pressCount_; }

private:
    std::int32_t pressCount_ = 0;
    TPosition2D lastPoint_;
    TPosition2D curPoint_;
    int savedCursor_ = 0;
};
