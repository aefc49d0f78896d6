/*
 * Forwards the controller's requests to one document window, converting where the two sides
 * differ: captions are GBK here and UTF-16 in the window, and the visible centre is turned from
 * pixels into model coordinates. Most calls pass straight through; RefreshAndRedraw also sets up a
 * draw mode on this object's own measuring canvas.
 */
#include "app/document_side.h"

#include "app/pertfm.h"
#include "core/draw_mode.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "platform/screen_canvas.h"
#include "platform/text.h"

#include <QScrollArea>
#include <QScrollBar>

TPertfmSide::TPertfmSide(Tpertfm* window) : window_(window), measure_(CreateMeasureCanvas()) {}
TPertfmSide::~TPertfmSide() = default;

Tpertgra* TPertfmSide::GetPlan() const { return window_->GetPlan(); }

std::string TPertfmSide::GetCaption() const { return platform::Utf16ToGbk(window_->windowTitle().toStdU16String()); }

void TPertfmSide::SetCaption(const std::string& caption)
{
    window_->setWindowTitle(QString::fromStdU16String(platform::GbkToUtf16(caption)));
}

void TPertfmSide::Maximize()
{
    // The MDI frame around the window is what maximises.
    if (QWidget* frame = window_->parentWidget()) frame->showMaximized();
    else window_->showMaximized();
}

// The document is redrawn first, so that the paint box repaints from the new state.
void TPertfmSide::RedrawDocument()
{
    window_->RedrawDocument();
    window_->RepaintPaintBox();
}

void TPertfmSide::RecomputeAndRedraw() { window_->RecomputeAndRedraw(); }
void TPertfmSide::RelayoutAndRedraw() { window_->RelayoutAndRedraw(); }

// The draw mode lives only for this call, while the canvas it measures with is kept in measure_.
// Without a plan nothing is redrawn.
void TPertfmSide::RefreshAndRedraw()
{
    Tpertgra* plan = window_->GetPlan();
    if (!plan) return;
    TPertDrawMode mode;
    mode.Setup(measure_.get(), 0, 100.0, 0.0, 0.0);
    plan->Refresh(mode);
    RedrawDocument();
}

void TPertfmSide::ShrinkPicture() { window_->GetPicture().SetSize(0, 0); }
void TPertfmSide::StartHistory() { window_->StartHistory(); }
int TPertfmSide::Undo() { return window_->Undo(); }
int TPertfmSide::Redo() { return window_->Redo(); }
double TPertfmSide::GetZoom() const { return window_->GetZoom(); }

TPosition2D TPertfmSide::GetVisibleCentre() const
{
    const QWidget* view = window_->ScrollBox()->viewport();
    // The halving is in whole pixels: a view 801 wide, scrolled by 120, gives 400 + 120 = 520.
    // PixelToModel then replaces x and y in place.
    double x = view->width() / 2 + window_->GetHorzPosition();
    double y = view->height() / 2 + window_->GetVertPosition();
    window_->PixelToModel(x, y);
    return {x, y};
}

void TPertfmSide::ZoomIn(const TPosition2D& point, double factor) { window_->ZoomIn(point, factor); }
void TPertfmSide::ZoomOut(const TPosition2D& point, double factor) { window_->ZoomOut(point, factor); }

void TPertfmSide::ResetScrollPosition()
{
    window_->SetHorzPosition(0);
    window_->SetVertPosition(0);
}

void TPertfmSide::FocusScrollArea() { window_->ScrollBox()->setFocus(); }
void TPertfmSide::ShowProjectSummary() { window_->ShowProjectSummary(); }
