// One screen measuring canvas for a whole paint or layout pass.
//
// A pass measures thousands of work labels in the same few fonts. A measuring
// canvas made anew for each label looks every text up anew; one canvas kept for
// the pass answers a text it has met before in the same font from the extents
// it remembers, and measures exactly as a fresh one does. Widths themselves
// come from the program-wide table (platform/text_widths.h) the drawing
// canvases share, so a label is measured once for layout and drawing alike.
//
// While a TScreenMeasurePass lives on this thread, every TScreenMeasure made on
// the thread hands out the pass's one canvas; outside any pass a TScreenMeasure
// makes a canvas of its own. A pass opened inside another keeps the outer one's
// canvas. Whoever measures sets the font first, as on a fresh canvas.
#pragma once

#include <memory>

class TCanvas;

class TScreenMeasurePass {
public:
    TScreenMeasurePass();
    ~TScreenMeasurePass();
    TScreenMeasurePass(const TScreenMeasurePass&) = delete;
    TScreenMeasurePass& operator=(const TScreenMeasurePass&) = delete;

private:
    std::unique_ptr<TCanvas> canvas_; // null when an outer pass holds the canvas
};

class TScreenMeasure {
public:
    TScreenMeasure();
    ~TScreenMeasure();
    TScreenMeasure(const TScreenMeasure&) = delete;
    TScreenMeasure& operator=(const TScreenMeasure&) = delete;

    TCanvas& operator*() const { return *canvas_; }
    TCanvas* operator->() const { return canvas_; }
    TCanvas* get() const { return canvas_; }

private:
    std::unique_ptr<TCanvas> own_; // only outside a pass
    TCanvas* canvas_ = nullptr;
};
