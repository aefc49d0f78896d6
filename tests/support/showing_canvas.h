// A recording canvas that shows only the given logical rectangle, so tests can
// check what drawing code leaves out beyond what shows.
#pragma once

#include "platform/recording_canvas.h"

class TShowingCanvas : public TRecordingCanvas {
public:
    explicit TShowingCanvas(TRect shown) : shown_(shown) {}
    bool GetVisibleBounds(TRect& bounds) const override
    {
        bounds = shown_;
        return true;
    }

private:
    TRect shown_;
};
