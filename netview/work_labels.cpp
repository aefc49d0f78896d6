// The texts of a work line in the network views: its line width and name font,
// the band its labels take, the name above the line and the duration below it.
#include "model/edge.h"

#include "core/number_format.h"
#include "core/record_io.h"
#include "core/screen_measure.h"
#include "core/text_layout.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "netview/network_paint_pass.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "platform/saturate.h"

#include <algorithm>
#include <cmath>

namespace {

// Half the node width on both sides: labels keep clear of the nodes.
double NodeHalfWidth(const Tpertgra& plan) { return plan.GetDrawMetrics().nodeHalfWidth; }

} // namespace

// The tests run from weakest to strongest and a later match replaces an earlier one, so their
// order is the precedence: a critical work that is also suspended gets suspendedLineWidth, and a
// custom width beats them all. The result is unscaled; the label code below uses it as a distance
// from the row.
double Tedge::GetLineWidth(const Tpertgra& plan) const
{
    const TDrawMetrics m = plan.GetDrawMetrics();
    double width = IsCritical() ? m.criticalLineWidth : m.workLineWidth;
    if (IsAuxiliary()) width = plan.auxiliaryLineWidth;
    if (IsSuspended()) width = plan.suspendedLineWidth;
    if (IsMilestone()) width = m.milestoneLineWidth;
    if (workdata_->customLineWidth) width = workdata_->lineWidth;
    return width;
}

// Replaces the canvas font and does not restore it. Measuring and drawing must both go through
// here, or the wrapped lines would not fit the band computed for them.
void Tedge::SelectNameFont(TCanvas& canvas, const Tpertgra& plan) const
{
    canvas.Font = workdata_->customFont ? workdata_->font.Get().GetFont() : plan.workFont->GetFont();
}

// Finds the horizontal band x1 to x2 for a label, in plan units. Positions 1 to 3 take the line's
// own stretch, 0 chooses by the width of the name, and other values take the whole space between
// the nodes.
void Tedge::GetLabelExtent(const Tpertgra& plan, int namePosition, bool joinSegments, double& x1, double& x2) const
{
    const double w0 = NodeHalfWidth(plan);
    const double nodeL = GetStartNodePosX() + w0;
    double nodeR = GetEndNodePosX() - w0;
    double lineL = lineStart_.x;
    double lineR = lineEnd_.x;
    if (joinSegments) {
        // Each following segment overwrites the right ends, so the last one decides them, while
        // the left ends stay with this work.
        for (const Tedge* s = nextSegment_; s; s = s->GetNextSegment()) {
            nodeR = s->GetEndNodePosX() - w0;
            lineR = s->lineEnd_.x;
        }
    }
    const double nodeSpan = nodeR - nodeL;
    // The line is clipped to the space between the nodes, so a late start or early finish narrows
    // the band but a label never begins under a node.
    lineL = std::max(lineL, nodeL);
    lineR = std::min(lineR, nodeR);
    const double lineSpan = lineR - lineL;
    const TScreenMeasure canvas;
    SelectNameFont(*canvas, plan);
    const double tw = canvas->TextWidth(ConvertToUnicodeString(GetName()));
    auto band = [&](double a, double b) {
        x1 = a;
        x2 = b;
    };
    switch (namePosition) {
    case 1:
    case 2:
    case 3: return band(lineL, lineR);
    case 0: break;
    default: return band(nodeL, nodeR);
    }
    // Order matters here. With nodes at 0 and 100 and a name 40 wide, a line from 60 to 90 is too
    // short, and 90 + 20 passes 100, so the band is pushed back to 60..100. A line from 40 to 60
    // clears both nodes and the name is centred on it, at 30..70.
    if (tw > nodeSpan) return band(nodeL, nodeR);
    if (tw < lineSpan) return band(lineL, lineR);
    if (lineR + tw / 2 > nodeR) return band(nodeR - tw, nodeR);
    if (lineL - tw / 2 < nodeL) return band(nodeL, nodeL + tw);
    if (tw == lineSpan) return band(nodeL, nodeR);
    x1 = (lineL + lineR) / 2 - tw / 2;
    x2 = x1 + tw;
}

// Returns the block's height in plan units, even when nothing is drawn; bottomY is its lower edge.
// Placement 0 wraps the text to the band, 1 keeps it on one line, and other values give 0 and draw
// nothing.
double Tedge::DrawLabelText(const TPertDrawMode& mode, const Tpertgra& plan, bool joinSegments, double bottomY,
                            const std::string& text, int placement, const TNetworkPaintPass* pass) const
{
    double x1, x2;
    const int position = GetNamePosition();
    GetLabelExtent(plan, position, joinSegments, x1, x2);
    const double w = x2 - x1;
    const TScreenMeasure screen;
    SelectNameFont(*screen, plan);
    std::vector<std::string> lines;
    double h = 0.0;
    if (placement == 0) {
        const double wrapped = WrapTextToLines(screen.get(), text, w, kWrapEqualCounts, lines);
        // One unit of gap goes between neighbouring lines, so three lines add 2. The draw call at
        // the end passes the same gap, scaled.
        if (!lines.empty()) h = (lines.size() - 1) * 1.0 + wrapped;
    } else if (placement == 1) {
        lines.push_back(text);
        h = screen->TextHeight(ConvertToUnicodeString(text));
    } else {
        return 0.0;
    }
    // With no canvas the call only measures.
    if (!mode.Canvas || lines.empty()) return h;
    int alignment = 0;
    if (position == 0 || position == 1 || position == 4) alignment = 1;
    else if (position == 3 || position == 6) alignment = 2;
    TCanvas& canvas = *mode.Canvas;
    // The font is set before the visibility test so that a skipped label leaves the same font
    // behind as a drawn one.
    SelectNameFont(canvas, plan);
    const double xs = mode.ScaleX, ys = mode.ScaleY;
    if (pass && !pass->MayShowLabel(*this, x1 * xs, x2 * xs, bottomY * ys, text.size(), lines.size())) {
        // The canvas as drawing the lines leaves it.
        canvas.Brush.Style = bsClear;
        return h;
    }
    const double cw = canvas.TextWidth(u"\u5de5");
    double X1 = x1 * xs, X2 = x2 * xs;
    // A band narrower than one Chinese character is widened about its middle: 100..104 with a
    // character 12 wide becomes 96..108.
    if (X2 - X1 < cw) {
        const double m = (X1 + X2) / 2;
        X1 = m - cw / 2;
        X2 = m + cw / 2;
    }
    // The band across, the block's height and line gap down: on a printer with
    // unequal resolutions the text stays on its line.
    TRect rect;
    rect.Left = TruncateToInt(X1);
    rect.Right = TruncateToInt(X2);
    rect.Bottom = TruncateToInt(bottomY * ys);
    rect.Top = TruncateToInt(rect.Bottom - h * ys);
    DrawTextLines(canvas, lines, rect, 1.0 * ys, alignment, kLinesFromBottom, true, false);
    return h;
}

void Tedge::DrawDuration(const TPertDrawMode& mode, const Tpertgra& plan, const TNetworkPaintPass* pass) const
{
    if (IsDummy() || !plan.GetDrawMetrics().showWorkDuration) return;
    const bool perSegment = GetPerSegmentDisplay();
    // When the segments share one label, only the first writes it, across the joined band;
    // otherwise each segment writes its own.
    if (!perSegment && IsLaterSegment()) return;
    const std::string text = FormatGeneralNumber(GetSegmentedDuration(!perSegment), 6);
    const TScreenMeasure screen;
    SelectNameFont(*screen, plan);
    const double h = screen->TextHeight(ConvertToUnicodeString(text));
    // The text height is added because DrawLabelText takes the lower edge. With the row at 100, a
    // line width of 2 and a text height of 12, the text spans 102 to 114.
    DrawLabelText(mode, plan, !perSegment, GetRowY(plan) + GetLineWidth(plan) + h, text, 1, pass);
}

// The name's band runs over all following segments, and its lower edge lies one line width above
// the row, so further wrapped lines grow upward.
double Tedge::DrawName(const TPertDrawMode& mode, const Tpertgra& plan, const TNetworkPaintPass* pass) const
{
    return DrawLabelText(mode, plan, true, GetRowY(plan) - GetLineWidth(plan), GetName(), GetPlacement(), pass);
}
