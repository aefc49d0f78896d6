// The resource bands under a chart: for every shown resource number the use by
// the works and the custom uses, each as a step area or a comb histogram
// against its own amount axis, with the rest days hatched under the curve.
//
// x values are multiplied by the horizontal scale and y values by the vertical
// one, so that on a printer with unequal resolutions the steps stay on their days.
#include "plan/pertgra.h"

#include "calendar/chart_frame.h"
#include "calendar/project_calendar.h"
#include "core/draw_mode.h"
#include "core/line_shapes.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "gantt/cell_text.h"
#include "gantt/gantt.h"
#include "plan/time_axis.h"
#include "platform/canvas.h"
#include "platform/saturate.h"
#include "resources/dated_piece.h"
#include "resources/resource_record.h"
#include "resources/usage_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A point of a curve: x on the time axis (plan units), y the per-day amount.
double Amount(const TPosition2D& p) { return p.y; }

// The C general format with a point whatever the locale (the application sets
// the user's locale, where printf could write a comma).
UnicodeString General(double v, int precision) { return ConvertToUnicodeString(FormatGeneralNumber(v, precision)); }

// The border width of the view's chart frame; 0 for a network whose frame is hidden.
int FrameLineWidth(const Tpertgra& plan)
{
    const Tpertgrid* frame = plan.GetActiveGrid();
    if (!frame || (plan.IsNetworkView() && !plan.showGrid)) return 0;
    return frame->FrameLineWidth;
}

} // namespace

// Stacks one band per shown resource below the chart, in the order of shownResources. With
// origin.y 100, a ruler of 60, a content height of 400 and rows of 80, the bands start at 560, 640
// and so on.
void Tpertgra::DrawResourceCurves(const TPosition2D& origin, double contentHeight, TPertDrawMode& mode)
{
    if (shownResources.empty() || !mode.Canvas) return;
    TCanvas& c = *mode.Canvas;
    const double s = mode.GetScaleX(), t = mode.GetScaleY();
    const double y0 = origin.y + GetRulerHeight() + contentHeight;
    // In this view the bands are parted from the network by a line of their own. It begins left of
    // the time axis, so that it also runs under the ruler titles and the group column.
    if (GetViewKind() == 1) {
        const double left = origin.x - (grid ? grid->GetRulerTitleWidth() : 0.0) - GetGroupColumnWidth();
        const double right = TimeToXAfter(origin.x, GetCalendarLength());
        c.Pen.Mode = pmCopy;
        c.Pen.Style = psSolid;
        c.Pen.Width = FrameLineWidth(*this) / 2;
        c.Pen.Color = GetFrameLineColor(mode);
        c.MoveTo(TruncateToInt(left * s), TruncateToInt(y0 * t));
        c.LineTo(TruncateToInt(right * s), TruncateToInt(y0 * t));
    }
    // Every band's two profiles are built first, from one walk of the works and
    // one of the custom table, then drawn band by band, works' curve first.
    std::vector<TUsageProfile> works, custom;
    // The loop below reads works[i] and custom[i] for resource i, so both builders must return one
    // profile per number, in the order given, with an empty one for a resource without use.
    BuildWorkResourceProfiles(shownResources, works);
    BuildCustomResourceProfiles(shownResources, custom);
    TPosition2D band(origin.x, y0);
    for (std::size_t i = 0; i < shownResources.size(); ++i) {
        DrawUsageProfile(band, works[i], mode);
        DrawUsageProfile(band, custom[i], mode);
        // The band moves on even when neither profile drew anything, so a resource without use
        // still keeps its row.
        band.y += metrics.resourceRowHeight;
    }
}

// Draws the works' curve of a single resource through the same builder as the full set, with a
// list of one number; front() relies on getting a profile back for it.
void Tpertgra::DrawWorkResourceCurve(const TPosition2D& band, const std::string& number, TPertDrawMode& mode)
{
    std::vector<TUsageProfile> profiles;
    BuildWorkResourceProfiles({number}, profiles);
    DrawUsageProfile(band, profiles.front(), mode);
}

void Tpertgra::DrawCustomResourceCurve(const TPosition2D& band, const std::string& number, TPertDrawMode& mode)
{
    std::vector<TUsageProfile> profiles;
    BuildCustomResourceProfiles({number}, profiles);
    DrawUsageProfile(band, profiles.front(), mode);
}

// The search starts at 0, so an empty profile yields 0. DrawUsageProfile takes 0 as nothing to
// draw and must do so, because it divides by this value.
double Tpertgra::GetProfileMaximum(const TUsageProfile& profile)
{
    double max = 0.0;
    for (const auto& piece : profile)
        if (piece->GetPerDayAmount() > max) max = piece->GetPerDayAmount();
    return max;
}

void Tpertgra::GetPiecePoints(const TRecSource_dt& piece, const TPosition2D& band, TPosition2D& first,
                              TPosition2D& second) const
{
    const double v = piece.GetPerDayAmount();
    first = TPosition2D(TimeToXInDisplace(band.x, SecondsToDayOffset(piece.GetStartSeconds())), v);
    second = TPosition2D(TimeToXInDisplace(band.x, SecondsToDayOffset(piece.GetEndSeconds())), v);
}

// Appends without clearing, since DrawUsageProfile may already have put a base point in the list.
// Each piece adds its start and end at one height: 2 a day from x 10 to 30, then 5 a day to x 40,
// gives (10,2), (30,2), (30,5), (40,5). The y values stay amounts; the drawing methods apply
// yscale.
void Tpertgra::GetCurvePoints(const TPosition2D& band, double /*yscale*/, const TUsageProfile& profile,
                              std::vector<TPosition2D>& points) const
{
    // The points of GetPiecePoints, on one time axis fetched for all pieces.
    const auto axis = GetTimeAxis();
    for (const auto& piece : profile) {
        const double v = piece->GetPerDayAmount();
        points.push_back(TPosition2D(axis->TimeToXInDisplace(band.x, SecondsToDayOffset(piece->GetStartSeconds())), v));
        points.push_back(TPosition2D(axis->TimeToXInDisplace(band.x, SecondsToDayOffset(piece->GetEndSeconds())), v));
    }
}

// Draws one profile in its band: the axis first, then the curve over it, then the rest days over
// the curve. The first piece supplies the name, unit and kind for the whole profile.
void Tpertgra::DrawUsageProfile(const TPosition2D& band, const TUsageProfile& profile, TPertDrawMode& mode)
{
    if (profile.empty()) return;
    const double max = GetProfileMaximum(profile);
    if (IsDoubleEqual(max, 0, 8)) return;
    const double H = metrics.resourceRowHeight, M = metrics.resourceGraphMargin;
    // The largest amount reaches exactly to the graph margin below the band's top. With a row of
    // 100, a margin of 20 and a maximum of 8, one unit of amount is 10 high and the peak is 80.
    const double yscale = (H - M) / max;
    const TRecSource& first = profile.front()->GetRecSource();
    std::string title;
    if (!first.NameSpec.empty()) title = first.NameSpec + "(" + first.Unit + ")";
    DrawResourceAxis(mode, band, yscale, max, title);

    std::vector<TPosition2D> points;
    const double yBase = band.y + H;
    switch (profile.front()->Kind) {
    case 0:
        // The points of amount 0 before and after the pieces bring the outline down to the base
        // line, along which the polygon then closes.
        points.push_back(TPosition2D(band.x, 0));
        GetCurvePoints(band, yscale, profile, points);
        // This zero also ends the last run for DrawCurveValues, which writes a run's amount once a
        // different amount follows.
        points.push_back(TPosition2D(points.back().x, 0));
        FillCurveArea(band, yscale, points, mode);
        DrawCurveValues(points, yBase, yscale, mode);
        break;
    case 1:
        GetCurvePoints(band, yscale, profile, points);
        DrawHistogram(points, yBase, yscale, mode);
        DrawCurveValues(points, yBase, yscale, mode);
        break;
    default: break;
    }
    ShadeRestDaysUnderCurve(points, band, yscale, mode);
}

// The band position arrives in plan units and is scaled here, so yBase is already in output units,
// unlike the yBase handed to the histogram and value methods. yscale is still per plan unit, hence
// the extra factor t wherever it is used.
void Tpertgra::DrawResourceAxis(TPertDrawMode& mode, const TPosition2D& band, double yscale, double max,
                                const std::string& title)
{
    TCanvas& c = *mode.Canvas;
    const double s = mode.GetScaleX(), t = mode.GetScaleY();
    const double H = metrics.resourceRowHeight, M = metrics.resourceGraphMargin;
    const int N = metrics.resourceScaleCount;
    const double p0x = band.x * s, p0y = band.y * t;
    const double yBase = p0y + H * t;
    const double xEnd = GetTimeAxisEndX() * s;
    const double w = metrics.reservedWidth * s;
    const Tprojectscale& ruler = grid->Rulers[Tpertgrid::ProjectDayRuler];
    c.Pen.Style = psSolid;
    c.Pen.Mode = pmCopy;
    c.Pen.Color = GetRowLineColor(mode);
    // A tick count below 1 (only a file gives one) draws no ticks: it divides the maximum.
    if (N >= 1) {
        // The ticks divide the maximum evenly and the last one stands at the maximum itself: a
        // maximum of 8 with 4 ticks and a yscale of 10 puts 2, 4, 6 and 8 at 20, 40, 60 and 80
        // above the base.
        const double step = max / N;
        for (int i = 1; i <= N; ++i) {
            const int yi = TruncateToInt(yBase - i * step * yscale * t);
            // Set again in every pass, because the dotted line further down leaves the pen in the
            // grid line colour.
            c.Pen.Color = GetRowLineColor(mode);
            c.Pen.Width = TruncateToInt(w);
            c.MoveTo(TruncateToInt(p0x), yi);
            c.LineTo(TruncateToInt(p0x - 5 * w), yi);
            c.Pen.Color = ruler.GridLineColor;
            DrawDottedHLine(c, p0x, TruncateToInt(xEnd), yi, 3 * c.Pen.Width);
            const UnicodeString label = General(i * step, 6);
            c.Font.Assign(ruler.ScaleFont.GetFont());
            c.Brush.Style = bsClear;
            // The label ends at the outer tip of the tick and is centred on it vertically.
            c.TextOut(TruncateToInt(p0x - 5 * w - c.TextWidth(label)), TruncateToInt(yi - 0.5 * c.TextHeight(label)),
                      label);
        }
    }
    const UnicodeString text = ConvertToUnicodeString(title);
    c.Font.Assign(ruler.TitleFont.GetFont());
    c.Brush.Style = bsClear;
    // The title is placed upwards from the level of the maximum, p0y + M × t, into the margin that
    // yscale keeps free of the curve.
    c.TextOut(TruncateToInt(p0x + 5 * w), TruncateToInt(p0y + M * t - 5 * w - 1.6 * c.TextHeight(text)), text);
    c.Pen.Color = GetRowLineColor(mode);
    c.Pen.Width = TruncateToInt(w);
    // The band is framed on the left, at the base and on the right; its top stays open.
    c.MoveTo(TruncateToInt(p0x), TruncateToInt(p0y));
    c.LineTo(TruncateToInt(p0x), TruncateToInt(yBase));
    c.LineTo(TruncateToInt(xEnd), TruncateToInt(yBase));
    c.MoveTo(TruncateToInt(xEnd), TruncateToInt(p0y));
    c.LineTo(TruncateToInt(xEnd), TruncateToInt(yBase));
}

namespace {

// The pen, brush and background the area and the histogram are filled with.
void UseFill(const Tpertgra& plan, TCanvas& c, const TPertDrawMode& mode)
{
    c.Pen.Style = psSolid;
    c.Pen.Mode = pmCopy;
    c.Pen.Color = plan.GetRowLineColor(mode);
    if (mode.OutputKind == kOutputScreen) c.Brush.Color = plan.resourceScreenBrush.Color;
    else if (mode.IsPrinting()) c.Brush.Color = plan.resourcePrintBrush.Color;
    c.Brush.Style = static_cast<TBrushStyle>(plan.resourceScreenBrush.Style);
    // With a hatched brush the background colour is what fills the space between the hatch lines.
    c.SetBkColor(plan.GetBackgroundColor(mode.OutputKind));
}

} // namespace

void Tpertgra::FillCurveArea(const TPosition2D& band, double yscale, const std::vector<TPosition2D>& points,
                             TPertDrawMode& mode)
{
    if (points.empty()) return;
    TCanvas& c = *mode.Canvas;
    UseFill(*this, c, mode);
    // Canvas y grows downwards, so amounts are subtracted from the base. With a base of 660 and a
    // yscale of 10, an amount of 5 lies at 610 before the vertical scale is applied.
    const double base = band.y + metrics.resourceRowHeight;
    std::vector<TPoint> polygon;
    polygon.reserve(points.size());
    for (const TPosition2D& p : points)
        polygon.push_back(
            {TruncateToInt(p.x * mode.GetScaleX()), TruncateToInt((base - Amount(p) * yscale) * mode.GetScaleY())});
    c.Polygon(polygon);
}

void Tpertgra::DrawHistogram(const std::vector<TPosition2D>& points, double yBase, double yscale, TPertDrawMode& mode)
{
    if (points.size() < 2) return;
    TPosition2D a = points.front();
    for (std::size_t i = 1; i < points.size(); ++i) {
        const TPosition2D& next = points[i];
        // Two points at the same x are the jump from one piece to the next and have no width to
        // fill. Any other pair gets a bar as high as its first point.
        if (!IsDoubleEqual(a.x, next.x, 10)) DrawHistogramBar(a, next, yBase, yscale, mode);
        a = next;
    }
}

void Tpertgra::DrawHistogramBar(const TPosition2D& a, const TPosition2D& next, double yBase, double yscale,
                                TPertDrawMode& mode)
{
    if (a.x > next.x) return;
    TCanvas& c = *mode.Canvas;
    UseFill(*this, c, mode);
    const double s = mode.GetScaleX(), t = mode.GetScaleY();
    const double top = yBase - Amount(a) * yscale;
    // Blocks 12 wide with gaps of 3; a last block of 3 or less is left out.
    for (double x = a.x; x < next.x;) {
        // From 0 to 40 the blocks are 0 to 12, 15 to 27 and 30 to 40; from 0 to 32 the last would
        // be only 2 wide and is dropped. The widths are plan units, scaled afterwards, so every
        // output shows the same number of blocks.
        const double xe = std::min(x + 12.0, next.x);
        if (xe - x > 3.0)
            c.Rectangle(TruncateToInt(x * s), TruncateToInt(top * t), TruncateToInt(xe * s), TruncateToInt(yBase * t));
        x = xe + 3.0;
    }
}

// Joins neighbouring points of equal amount into one run, so pieces that continue at the same
// height share a single number. For (10,2), (30,2), (30,5) the third point ends the first run, and
// 2 is written centred on x 20 with its foot on the curve. Runs of amount 0 get no number.
void Tpertgra::DrawCurveValues(const std::vector<TPosition2D>& points, double yBase, double yscale, TPertDrawMode& mode)
{
    if (!showResourceValues || points.size() < 2) return;
    TCanvas& c = *mode.Canvas;
    const double s = mode.GetScaleX(), t = mode.GetScaleY();
    c.Pen.Style = psSolid;
    c.Pen.Mode = pmCopy;
    c.Pen.Color = GetRowLineColor(mode);
    c.Font.Assign(grid->Rulers[Tpertgrid::ProjectDayRuler].TitleFont.GetFont());
    TPosition2D a = points.front(), b = points.front();
    for (const TPosition2D& p : points) {
        if (IsDoubleEqual(Amount(p), Amount(a), 10)) {
            b = p;
            continue;
        }
        // The run from a to b has ended: its amount stands centred over it.
        const double amount = Amount(a);
        if (amount > 0) {
            const UnicodeString text = General(amount, 15);
            c.Brush.Style = bsClear;
            c.TextOut(TruncateToInt((a.x * s + b.x * s) * 0.5 - 0.5 * c.TextWidth(text)),
                      TruncateToInt((yBase - amount * yscale) * t - c.TextHeight(text)), text);
        }
        a = p;
        b = p;
    }
}

// The Gantt chart shades with its own frame's brush and the other views with the network grid's.
// Without a grid the canvas keeps the brush it has, which in ShadeRestDaysUnderStep is the solid
// background one.
void Tpertgra::SelectRestDayBrush(TCanvas* canvas, int outputKind)
{
    const Tpertgrid* frame = GetViewKind() == 0 ? &GetGantt()->chartFrame : grid.get();
    if (frame) frame->SelectShadeBrush(canvas, outputKind);
}

void Tpertgra::ShadeRestDaysUnderCurve(const std::vector<TPosition2D>& points, const TPosition2D& band, double yscale,
                                       TPertDrawMode& mode)
{
    if (points.size() < 2) return;
    // The boxes are fetched once here and handed to every step.
    const std::vector<_box2d> boxes = GetRestDayBoxes();
    if (boxes.empty()) return;
    for (std::size_t i = 1; i < points.size(); ++i)
        ShadeRestDaysUnderStep(points[i - 1], points[i], band, yscale, mode, boxes);
}

void Tpertgra::ShadeRestDaysUnderStep(const TPosition2D& p, const TPosition2D& q, const TPosition2D& band,
                                      double yscale, TPertDrawMode& mode, const std::vector<_box2d>& boxes)
{
    // The upright edges of the curve have no width and hold no rest day.
    if (IsDoubleEqual(p.x, q.x, 8)) return;
    TCanvas& c = *mode.Canvas;
    const double s = mode.GetScaleX(), t = mode.GetScaleY();
    const double base = band.y + metrics.resourceRowHeight;
    const double top = base - std::max(Amount(p), Amount(q)) * yscale;
    const TColor background = GetBackgroundColor(mode.OutputKind);
    // Boxes are sorted by x: only those from the first starting at p.x can lie inside.
    auto it =
        std::lower_bound(boxes.begin(), boxes.end(), p.x, [](const _box2d& box, double x) { return box.p1.x < x; });
    for (; it != boxes.end() && it->p1.x <= q.x; ++it) {
        // Only a box that lies wholly within the step is hatched. For a step from 10 to 30, a box
        // from 14 to 28 is drawn and one from 28 to 32 is passed over.
        if (it->p2.x > q.x) continue;
        const TRect r(TruncateToInt(it->p1.x * s), TruncateToInt(top * t), TruncateToInt(it->p2.x * s),
                      TruncateToInt(base * t));
        c.Pen.Mode = pmCopy;
        c.Pen.Color = background;
        c.Pen.Style = psSolid;
        c.Brush.Color = background;
        c.Brush.Style = bsSolid;
        c.SetBkColor(background);
        // This first rectangle wipes out the curve's fill in the background colour. The second
        // one, with the shading brush and a dotted outline, must follow it, or the fill would show
        // between the hatch lines.
        c.Rectangle(r);
        SelectRestDayBrush(&c, mode.OutputKind);
        c.Pen.Style = psDot;
        c.SetBkColor(background);
        c.Rectangle(r);
    }
}
