/*
 * Converts points between logical and device coordinates for one drawing pass and holds the small
 * geometry helpers that go with it. Setup supplies the canvas, zoom percentage and origin that the
 * conversions and ApplyZoomToCanvas then use. The conversions let the canvas do the arithmetic
 * through SetZoomMapping, while the per-axis scales are applied separately, by ScalePoint and
 * UnscalePoint.
 */
#include "core/draw_mode.h"

#include "core/record_io.h"
#include "platform/canvas.h"
#include "platform/saturate.h"

#include <algorithm>
#include <cmath>

void TPertDrawMode::Setup(TCanvas* canvas, int outputKind, double zoom, double originX, double originY)
{
    Canvas = canvas;
    OutputKind = outputKind;
    Zoom = zoom;
    OriginX = originX;
    OriginY = originY;
}

bool TPertDrawMode::ScalePoint(double& x, double& y) const
{
    x *= ScaleX;
    y *= ScaleY;
    return true;
}

bool TPertDrawMode::UnscalePoint(double& x, double& y) const
{
    x /= ScaleX;
    y /= ScaleY;
    return true;
}

// The point is cut to whole units before the canvas maps it, so a round trip through
// LogicalToDevice can lose a fraction. The mapping is set only between SaveDC and RestoreDC, which
// keeps the canvas as the painter left it.
void TPertDrawMode::DeviceToLogical(double& x, double& y) const
{
    if (Zoom == 100.0) return;
    TPoint p(TruncateToInt(x - OriginX), TruncateToInt(y - OriginY));
    if (Canvas) {
        const int saved = Canvas->SaveDC();
        SetZoomMapping(*Canvas, static_cast<float>(Zoom), static_cast<float>(Zoom));
        Canvas->DPtoLP(p);
        Canvas->RestoreDC(saved);
    }
    x = p.x;
    y = p.y;
}

void TPertDrawMode::LogicalToDevice(double& x, double& y) const
{
    if (Zoom == 100.0) return;
    TPoint p(TruncateToInt(x), TruncateToInt(y));
    if (Canvas) {
        const int saved = Canvas->SaveDC();
        SetZoomMapping(*Canvas, static_cast<float>(Zoom), static_cast<float>(Zoom));
        Canvas->LPtoDP(p);
        Canvas->RestoreDC(saved);
    }
    x = p.x + OriginX;
    y = p.y + OriginY;
}

bool TPertDrawMode::ApplyZoomToCanvas() const
{
    if (!Canvas) return false;
    SetZoomMapping(*Canvas, static_cast<float>(Zoom), static_cast<float>(Zoom));
    Canvas->SetViewportOrg(TruncateToInt(-OriginX), TruncateToInt(-OriginY));
    return true;
}

bool TPertDrawMode::IsPrintKind(int outputKind)
{
    return outputKind == kOutputScreenPrintColors || outputKind == kOutputPicture ||
           outputKind == kOutputPrintPreview || outputKind == kOutputPrinter;
}

int SetZoomMapping(TCanvas& dc, float sx, float sy)
{
    if (sx == 1.0f && sy == 1.0f) return dc.SetMapMode(MM_TEXT);
    dc.SetMapMode(MM_ANISOTROPIC);
    // Extents count only in a mode that scales, so the mode is set first. With sx 150, 100 logical
    // units cover 150 device units.
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(TruncateToInt(sx), TruncateToInt(sy));
    return 1;
}

double TPosition2D::Distance(const TPosition2D& a, const TPosition2D& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double d = std::sqrt(std::fabs(dx * dx + dy * dy));
    // An overflowing or NaN distance becomes 1, so callers get a finite number.
    return std::isfinite(d) ? d : 1.0;
}

void TPosition2D::SaveToFile(int handle) const
{
    WriteDouble(handle, x);
    WriteDouble(handle, y);
}

void TPosition2D::LoadFromFile(int handle)
{
    ReadField(handle, x);
    ReadField(handle, y);
}

_box2d NormalizeRect(const TPosition2D& a, const TPosition2D& b)
{
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

_box2d NormalizeRect(double x1, double y1, double x2, double y2) { return NormalizeRect({x1, y1}, {x2, y2}); }

// Needs p1 to be the smaller corner, as NormalizeRect gives; points on an edge are outside.
bool PointInRectStrict(const _box2d& box, double x, double y)
{
    return box.p1.x < x && x < box.p2.x && box.p1.y < y && y < box.p2.y;
}

bool PointInRectStrict(const _box2d& box, const TPosition2D& p) { return PointInRectStrict(box, p.x, p.y); }
