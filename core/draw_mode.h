// LOCAL SCAFFOLD, not committed.
#pragma once
#include "platform/canvas.h"
#include "platform/datetime.h"
#include <string>
struct TPosition2D { double x = 0, y = 0; TPosition2D() = default; TPosition2D(double a, double b) : x(a), y(b) {} };
// Zoom is a percentage, 100 meaning unscaled. Here the scales are fixed at 1 and LogicalToDevice
// leaves both coordinates as given, so logical and device coordinates are the same.
class TPertDrawMode { public: TCanvas* Canvas = nullptr; int OutputKind = 0; double Zoom = 100;
  double GetScaleX() const { return 1; } double GetScaleY() const { return 1; }
  template <class A, class B> void LogicalToDevice(A&, B&) const {} };
inline void DrawFocusFrame(TCanvas&, TPosition2D, TPosition2D) {}
inline std::string FormatDateParts(TDateTime, bool, bool, bool) { return {}; }
