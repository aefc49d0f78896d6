#include "core/screen_measure.h"

#include "core/text_layout.h"
#include "platform/canvas.h"

namespace {

// The canvas of the pass open on this thread; painting runs on one thread, and
// each thread keeps its own so that a worker never measures on another's canvas.
thread_local TCanvas* passCanvas = nullptr;

} // namespace

TScreenMeasurePass::TScreenMeasurePass()
{
    if (passCanvas) return;
    canvas_ = CreateScreenCanvas();
    passCanvas = canvas_.get();
}

TScreenMeasurePass::~TScreenMeasurePass()
{
    if (canvas_) passCanvas = nullptr;
}

TScreenMeasure::TScreenMeasure() : canvas_(passCanvas)
{
    if (canvas_) return;
    own_ = CreateScreenCanvas();
    canvas_ = own_.get();
}

TScreenMeasure::~TScreenMeasure() = default;
