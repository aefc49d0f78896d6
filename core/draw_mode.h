// The drawing context every drawing, hit test and mouse conversion receives,
// the 2-D point of the plan and the rectangle of two points.
#pragma once

#include <cstdint>

class TCanvas;

// Output kinds of a drawing context. 6, 7, 8 and 9 are the print kinds: they
// draw in the print colours; 7, 8 and 9 go to paper or a picture.
constexpr int kOutputScreen = 0;
constexpr int kOutputDragFeedback = 3;
constexpr int kOutputScreenPrintColors = 6;
constexpr int kOutputPicture = 7;
constexpr int kOutputPrintPreview = 8;
constexpr int kOutputPrinter = 9;

// Lives for one paint, redraw, mouse event, export or print job; borrows the
// canvas and owns nothing. Copies carry every field.
class TPertDrawMode {
public:
    double OriginX = 0.0; // scroll origin in device pixels
    double OriginY = 0.0;
    double ScaleX = 1.0; // chart units to device units; always positive
    double ScaleY = 1.0;
    std::int32_t OutputKind = kOutputScreen;
    TCanvas* Canvas = nullptr;
    double Zoom = 1.0; // percent; 100 and the constructor's 1.0 both mean 1:1

    TPertDrawMode() = default;
    TPertDrawMode(const TPertDrawMode&) = default;
    TPertDrawMode& operator=(const TPertDrawMode&) = default;
    virtual ~TPertDrawMode() = default;

    // Stores the five values; the scales stay.
    void Setup(TCanvas* canvas, int outputKind, double zoom, double originX, double originY);
    double GetScaleX() const { return ScaleX; }
    double GetScaleY() const { return ScaleY; }
    // Chart units to device units and back; always true.
    virtual bool ScalePoint(double& x, double& y) const;
    bool UnscalePoint(double& x, double& y) const;
    // A device point of the canvas to a chart point and back, through the zoom
    // mapping on the canvas's current state (restored afterwards). At a zoom of
    // exactly 100 both leave the point as it is.
    void DeviceToLogical(double& x, double& y) const;
    void LogicalToDevice(double& x, double& y) const;
    // Sets the zoom mapping and the viewport origin (-OriginX, -OriginY) on the
    // canvas for drawing, without saving its state.
    bool ApplyZoomToCanvas() const;
    bool IsPrinting() const { return IsPrintKind(OutputKind); }
    static bool IsPrintKind(int outputKind);
};

// 1.0 and 1.0 set the text mapping mode; any other pair an anisotropic mapping
// of window extent 100 x 100 onto the viewport extent (sx, sy) truncated, so
// 100 and 100 is 1:1. Returns the result of the last mapping call.
int SetZoomMapping(TCanvas& dc, float sx, float sy);

// A point or a vector of the plan; its file record is x and y as two doubles.
struct TPosition2D {
    double x = 0.0;
    double y = 0.0;

    TPosition2D() = default;
    TPosition2D(double ax, double ay) : x(ax), y(ay) {}

    // 1.0 when the arithmetic fails.
    static double Distance(const TPosition2D& a, const TPosition2D& b);
    // Closer than 1e-4.
    bool IsSame(const TPosition2D& other) const { return Distance(*this, other) < 1e-4; }
    bool IsNear(const TPosition2D& other, double limit) const { return Distance(*this, other) < limit; }

    friend bool operator==(const TPosition2D& a, const TPosition2D& b) { return a.IsSame(b); }
    friend bool operator!=(const TPosition2D& a, const TPosition2D& b) { return !a.IsSame(b); }
    friend TPosition2D operator+(const TPosition2D& a, const TPosition2D& b) { return {a.x + b.x, a.y + b.y}; }
    friend TPosition2D operator-(const TPosition2D& a, const TPosition2D& b) { return {a.x - b.x, a.y - b.y}; }
    friend TPosition2D operator*(const TPosition2D& a, double f) { return {a.x * f, a.y * f}; }

    void SaveToFile(int handle) const;
    void LoadFromFile(int handle);
};

// A rectangle of two corners; built by NormalizeRect, p1 is the minimum corner.
struct _box2d {
    TPosition2D p1;
    TPosition2D p2;
};

_box2d NormalizeRect(const TPosition2D& a, const TPosition2D& b);
_box2d NormalizeRect(double x1, double y1, double x2, double y2);
// Strictly inside: a point on the border is outside.
bool PointInRectStrict(const _box2d& box, const TPosition2D& p);
bool PointInRectStrict(const _box2d& box, double x, double y);
