// How a time-scale ruler draws itself along a chart's time axis. The axis
// counts calendar days from the project start: day t covers x from X(t) to
// X(t + 1), rest days included.
//
// x values are multiplied by the horizontal scale and y values by the
// vertical one, so that on a printer with unequal resolutions the marks stay
// on their dates. Calendar fields of seconds values come from the model's
// fixed clock, never from the machine's time zone.
#include "calendar/time_ruler.h"

#include "core/draw_mode.h"
#include "core/line_shapes.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "plan/pertgra.h"
#include "plan/time_axis.h"
#include "platform/canvas.h"
#include "platform/datetime.h"
#include "platform/saturate.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

namespace {

// The remainder of a step test; a step of 0 divides everything.
double StepRemainder(double value, double step) { return step == 0 ? 0.0 : std::fmod(value, step); }

// Titles are kept as GBK, like every model text.
std::string Gbk(const char* utf8) { return platform::Utf8ToGbk(utf8); }

UnicodeString Number(std::int64_t n) { return ConvertToUnicodeString(IntToStdString(n)); }

// A number in the general format with up to 15 significant digits ("2", "2.5").
UnicodeString General(double v) { return ConvertToUnicodeString(FormatGeneralNumber(v, 15)); }

// Calendar fields on the model's fixed clock.
struct CivilDate {
    int year, month, day;
};

// TZkTime takes an int, so seconds outside the 32-bit range are held at its nearest end instead of
// wrapping round to an unrelated date.
CivilDate DateOf(std::int64_t seconds)
{
    std::uint16_t y = 0, m = 0, d = 0;
    TZkTime(static_cast<int>(std::clamp<std::int64_t>(seconds, INT32_MIN, INT32_MAX))).DecodeDate(y, m, d);
    return {y, m, d};
}

// Counts from zero: 1 January gives 0 and 31 December 364, or 365 in a leap year. GetYearEndDay
// counts the same way, so the two can be subtracted.
int DayOfYear(const CivilDate& d)
{
    return static_cast<int>(EncodeDate(d.year, d.month, d.day) - EncodeDate(d.year, 1, 1));
}

// The first n from `first` in steps of `stride` (first, first + stride, ...),
// below `limit`, for which n * width exceeds need; 0 when none does. Equal to
// counting up one by one, without walking a long axis whose days are narrow.
double FirstWideEnough(double first, double stride, double limit, double width, double need)
{
    // The negated test also turns away a NaN width. The limit is exclusive, which is why callers
    // pass LastDay + 1 to let LastDay itself be chosen.
    if (!(width > 0) || first >= limit) return 0;
    // Jumps straight to the first multiple past need / width. With first 1, stride 1, width 4 and
    // need 18: floor(4.5 - 1) + 1 = 4, so n = 5, and 5 * 4 = 20 exceeds 18 while 4 * 4 = 16 does
    // not.
    double k = std::floor((need / width - first) / stride) + 1;
    if (!(k >= 0)) k = 0;
    // The division may round either way, so n is only an estimate. The two loops below step it
    // back or forward until it meets the exact test.
    double n = first + k * stride;
    while (n - stride >= first && (n - stride) * width > need) n -= stride;
    while (n < limit && !(n * width > need)) n += stride;
    return n < limit ? n : 0;
}

} // namespace

// Everything one drawing needs, gathered by MakePaint and passed to the bodies as const; the
// mutable members are caches filled on the way. It holds references to the mode, canvas and plan,
// so it must not outlive the drawing call. MakePaint fills it by position: a field added or moved
// here must be added or moved there too.
struct Tprojectscale::Paint {
    const TPertDrawMode& mode;
    TCanvas& canvas;
    Tpertgra& plan;
    TPosition2D origin;
    double sx, sy;
    // These four are already multiplied by the scales, as are the results of X, whereas origin and
    // the ruler's own members are still in chart units. Scaling twice would shift the marks.
    double yTop, yBottom, hS, penW;
    double startDate;          // day value of the project start
    std::int64_t startSeconds; // seconds value of the project start
    double lastDay;
    mutable double dayStepNeed; // width of "30" and a line, measured once per drawing
    // The plan's time axis, held for the whole drawing.
    std::shared_ptr<const TNetTimeAxis> axis;
    // What can show: marks whose reach lies wholly beyond these bounds (widened
    // by the margin, more than any label reaches) are left out, which changes
    // no pixel of the picture.
    bool culled = false;
    // Meaningful only while culled is true.
    TRect visible;
    double margin = 0;
    // The day step last chosen and the day width and wanted step it was chosen
    // for: the day rulers ask for every day of the axis, whose days mostly
    // share one width.
    mutable double stepForWidth = std::nan("");
    // NaN equals nothing, not even itself, so the first request cannot match the empty cache.
    mutable double stepForDayStep = std::nan("");
    mutable double chosenStep = 0;

    double X(double t) const { return axis->TimeToXInDisplace(origin.x, t) * sx; }
    // True when everything drawn between the two x values lies outside.
    bool Outside(double xa, double xb) const
    {
        return culled && (std::max(xa, xb) < visible.Left - margin || std::min(xa, xb) > visible.Right + margin);
    }
};

// ---- shared marks ----

void Tprojectscale::DrawLabel(const Paint& p, double x, const UnicodeString& text) const
{
    // A clear brush keeps the text from painting a filled background over marks already drawn. The
    // caller must have selected the font, since the height is measured here to centre the label in
    // the ruler's band.
    p.canvas.Brush.Style = bsClear;
    p.canvas.TextOut(TruncateToInt(x), TruncateToInt((p.hS - p.canvas.TextHeight(text)) / 2 + p.yTop), text);
}

void Tprojectscale::DrawSeparator(const Paint& p, double x) const
{
    // The whole pen is set again because DrawGridLine leaves it dotted and in another colour and
    // width.
    TCanvas& c = p.canvas;
    c.Pen.Mode = pmCopy;
    c.Pen.Style = psSolid;
    c.Pen.Width = TruncateToInt(p.penW);
    c.Pen.Color = LineColor;
    c.MoveTo(TruncateToInt(x), TruncateToInt(p.yTop));
    c.LineTo(TruncateToInt(x), TruncateToInt(p.yBottom));
}

void Tprojectscale::DrawGridLine(const Paint& p, double x) const
{
    if (GridLineLength < 0 || !GridLine) return;
    TCanvas& c = p.canvas;
    const double gw = GridLineWidth * p.sx;
    // A width that truncates to 0, such as 0.6, is raised to 1. The gap below still comes from the
    // unrounded width.
    c.Pen.Width = TruncateToInt(gw) == 0 ? 1 : TruncateToInt(gw);
    c.Pen.Color = GridLineColor;
    c.Pen.Style = psDot;
    c.Pen.Mode = pmCopy;
    // The line's vertical position comes from GridLineTop alone and does not depend on the ruler's
    // origin.
    int y1 = TruncateToInt(GridLineTop * p.sy), y2 = TruncateToInt((GridLineTop + GridLineLength) * p.sy);
    const int gap = TruncateToInt(3 * gw);
    if (p.culled) {
        if (p.Outside(x, x)) return;
        // Dashes wholly above or below the visible part are left out; those that
        // stay keep their places.
        const long long step = std::max<long long>(1, static_cast<long long>(std::max(1, c.Pen.Width)) + gap);
        const long long top = p.visible.Top - c.Pen.Width - 1;
        // The start moves down by whole dash periods, which keeps the pattern in place. With y1 =
        // 0, top = 103 and a period of 4, it moves to 25 * 4 = 100. Starting at top itself would
        // shift the dashes whenever the visible part changes.
        if (y1 < top) y1 = static_cast<int>(y1 + (top - y1) / step * step);
        y2 = std::min(y2, p.visible.Bottom + 1);
    }
    DrawDottedVLine(c, y1, y2, TruncateToInt(x), gap);
}

// Draws a pair of ticks: one down from the upper edge and its mirror image up from the lower edge.
// y is already scaled, length is in chart units and is scaled here.
void Tprojectscale::DrawTick(const Paint& p, double x, double y, double length) const
{
    TCanvas& c = p.canvas;
    const double w = ScaleLineWidth * p.sy;
    const double h = Height * p.sy;
    c.Pen.Mode = pmCopy;
    c.Pen.Style = psSolid;
    c.Pen.Width = TruncateToInt(w);
    c.Pen.Color = LineColor;
    c.MoveTo(TruncateToInt(x), TruncateToInt(y));
    c.LineTo(TruncateToInt(x), TruncateToInt(y + length * p.sy));
    // Callers pass a y that lies one line width below the ruler's top, so taking w off again lands
    // on the lower edge. With origin 0, height 30, line width 1 and scale 1, y is 1 and the lower
    // tick starts at 1 + 30 - 1 = 30.
    c.MoveTo(TruncateToInt(x), TruncateToInt(y + h - w));
    c.LineTo(TruncateToInt(x), TruncateToInt(y + h - w - length * p.sy));
}

void Tprojectscale::DrawDayNumber(const Paint& p, int day, double x, double yTick) const
{
    TCanvas& c = p.canvas;
    const UnicodeString text = Number(day);
    c.Brush.Style = bsClear;
    const double axisStart = p.origin.x * p.sx;
    // Two digits and more start one digit left of their tick, never left of the axis.
    const double left = day < 10 ? std::max(x, axisStart) : std::max(x - c.TextWidth(u"0"), axisStart);
    c.TextOut(TruncateToInt(left), TruncateToInt((Height * p.sy - c.TextHeight(text)) / 2 + yTick), text);
}

// ---- edges and title ----

void Tprojectscale::DrawEdges(const TPosition2D& origin, Tpertgra* plan, int lineMode, const TPertDrawMode& mode) const
{
    if (!mode.Canvas || !plan) return;
    TCanvas& c = *mode.Canvas;
    const double sx = mode.GetScaleX(), sy = mode.GetScaleY();
    const int x0 = TruncateToInt(origin.x * sx), y0 = TruncateToInt(origin.y * sy);
    const int x1 = TruncateToInt(plan->TimeToXAfter(origin.x, LastDay) * sx),
              y1 = TruncateToInt((origin.y + Height) * sy);
    c.Pen.Mode = pmCopy;
    c.Pen.Style = psSolid;
    c.Pen.Width = TruncateToInt(EdgeLineWidth * sx);
    c.Pen.Color = LineColor;
    // Line mode 0 draws the top edge, 1 the bottom edge and 2 both; with other values just the two
    // sides drawn below remain.
    if (lineMode == 0 || lineMode == 2) {
        c.MoveTo(x0, y0);
        c.LineTo(x1, y0);
    }
    if (lineMode == 1 || lineMode == 2) {
        c.MoveTo(x0, y1);
        c.LineTo(x1, y1);
    }
    c.MoveTo(x0, y0);
    c.LineTo(x0, y1);
    c.MoveTo(x1, y0);
    c.LineTo(x1, y1);
}

void Tprojectscale::DrawTitleCell(const TPosition2D& origin, Tpertgra* plan, int lineMode,
                                  const TPertDrawMode& mode) const
{
    // View kind 0 gets no title cell, nor does a ruler whose title width is below 1.
    if (!mode.Canvas || !plan || plan->GetViewKind() == 0 || TitleWidth < 1) return;
    TCanvas& c = *mode.Canvas;
    // The cell lies to the left of the axis and ends where the axis begins.
    double l = origin.x - TitleWidth, t = origin.y, r = origin.x, b = origin.y + Height;
    mode.ScalePoint(l, t);
    mode.ScalePoint(r, b);
    c.Pen.Style = psSolid;
    c.Pen.Width = TruncateToInt(ScaleLineWidth * mode.GetScaleX());
    c.Pen.Color = LineColor;
    c.Pen.Mode = pmCopy;
    if (lineMode == 0 || lineMode == 2) {
        c.MoveTo(TruncateToInt(l), TruncateToInt(t));
        c.LineTo(TruncateToInt(r), TruncateToInt(t));
    }
    if (lineMode == 1 || lineMode == 2) {
        c.MoveTo(TruncateToInt(l), TruncateToInt(b));
        c.LineTo(TruncateToInt(r), TruncateToInt(b));
    }
    c.Font.Assign(TitleFont.GetFont());
    const UnicodeString title = ConvertToUnicodeString(Title);
    double ws = TitleWidth, hs = Height;
    mode.ScalePoint(ws, hs);
    // A title wider than its cell gets a negative offset and so overhangs evenly on both sides;
    // TextRect then clips it to the cell.
    const double x = (ws - c.TextWidth(title)) / 2 + l;
    const double y = (hs - c.TextHeight(title)) / 2 + t;
    c.Brush.Style = bsClear;
    c.TextRect(TRect(TruncateToInt(l), TruncateToInt(t), TruncateToInt(r), TruncateToInt(b)), TruncateToInt(x),
               TruncateToInt(y), title);
}

// ---- steps ----

int Tprojectscale::ChooseLabelStep(const Tpertgra& plan, double t) const
{
    const double scale = plan.GetScaleAt(t);
    // Tries 1, 2, 5, 10, 20, 30 and so on, and takes the first step whose width exceeds
    // LabelSpacing. With a spacing of 50 and 12 units per day, 1 gives 12, 2 gives 24 and 5 gives
    // 60, so the step is 5.
    for (int b = 1; b < LastDay + 1; b += b < 10 ? 1 : 10) {
        if ((b == 1 || b == 2 || b == 5 || b >= 10) && LabelSpacing < b * scale) return b;
    }
    // No candidate up to LastDay is wide enough. StepRemainder treats this 0 as dividing
    // everything.
    return 0;
}

double Tprojectscale::ChooseDayStep(const Paint& p, double dayStep, double t) const
{
    // The font must be selected before the measurement below, which is kept for the rest of the
    // drawing.
    p.canvas.Font.Assign(ScaleFont.GetFont());
    // MakePaint starts the value at -1, meaning not measured yet.
    if (p.dayStepNeed < 0) p.dayStepNeed = p.canvas.TextWidth(u"30") + ScaleLineWidth * p.sx;
    const double width = p.plan.GetSpanWidth(t, p.sx);
    if (width == p.stepForWidth && dayStep == p.stepForDayStep) return p.chosenStep;
    const double n = FirstWideEnough(1, 1, LastDay + 1, width, p.dayStepNeed);
    // The order of these tests matters, since a later one overrides an earlier one. n from 10 to
    // 15 gives 10, 16 to 25 gives 15, above 25 gives 30, and 0 stays 0; below 10 the wanted
    // dayStep is the minimum. With a need of 20 and days 1.5 wide, n is 14 (14 * 1.5 = 21), so the
    // step is 10.
    double step = std::max(n, dayStep);
    if (n >= 10) step = 10;
    if (n > 15) step = 15;
    if (n > 25) step = 30;
    if (n == 0) step = 0;
    p.stepForWidth = width;
    p.stepForDayStep = dayStep;
    p.chosenStep = step;
    return step;
}

double Tprojectscale::ChoosePeriodStep(const Paint& p, double period, double t) const
{
    // The start of the axis has no step of its own; DrawPeriodCells relies on this 0 to mark the
    // axis start.
    if (std::fabs(t) < 1e-8 || !(period > 0)) return 0;
    // Only whole multiples of the period are considered. With a period of 7 and days 1.5 wide at
    // scale 1, 7 gives 10.5 and 14 gives 21, the first above 18, so the step is 14.
    return FirstWideEnough(period, period, LastDay + 1, p.plan.GetSpanWidth(t, p.sx), 18 * p.sx);
}

// ---- bodies ----

void Tprojectscale::DrawProjectDayBody(const Paint& p) const
{
    TCanvas& c = p.canvas;
    c.Font.Assign(ScaleFont.GetFont());
    const double third = Height / 3; // a full tick
    const double yTick = (p.origin.y + ScaleLineWidth) * p.sy;
    const double xEnd = p.X(p.lastDay);
    const double zeroHeight = c.TextHeight(u"0");
    int lastLabel = 0;
    for (int d = 0; d <= p.lastDay; ++d) {
        const double x = p.X(d);
        // Day 0 gets at most its number, set just right of the axis start, and no tick. lastLabel
        // stays 0, so the first step is counted from here.
        if (d == 0) {
            if (p.plan.IsSpanVisible(0, p.sx)) {
                c.Brush.Style = bsClear;
                c.TextOut(TruncateToInt(x + 1), TruncateToInt((p.hS - zeroHeight) / 2 + yTick), u"0");
            }
            continue;
        }
        const bool last = d == p.lastDay;
        const int step = ChooseLabelStep(p.plan, d);
        const double scale = p.plan.GetScaleAt(d);
        const int units = TruncateToInt(scale); // chart units per day
        // Steps are counted from the last label, not from day 0, because the step may change along
        // the axis: after a label at 10, a step of 5 puts the next at 15. The last day is labelled
        // whatever the step.
        if ((StepRemainder(d - lastLabel, step) == 0 && p.plan.IsSpanVisible(d, p.sx)) || last) {
            // The marks of a label day reach from the previous label to one step on.
            if (p.Outside(p.X(lastLabel), p.X(std::min<double>(d + std::max(step, 1), p.lastDay)))) {
                // A label day that is left out must still move lastLabel, or the later labels
                // would land on other days than in a full drawing.
                lastLabel = d;
                goto dayMarks;
            }
            {
                const UnicodeString number = Number(d);
                // Numbers that would crowd the end of the axis are left out; the last one never.
                if (x + c.TextHeight(number) + zeroHeight < xEnd || last) DrawDayNumber(p, d, x, yTick);
                if (!last) DrawGridLine(p, x);
                DrawTick(p, x, yTick, third);
                // An even step gets a full tick halfway, which then falls on a whole day: with the
                // last label at 10 and a step of 10, at day 15.
                if (lastLabel + step / 2.0 < d && step % 2 == 0) DrawTick(p, p.X(lastLabel + step / 2.0), yTick, third);
                // Days too narrow for ticks of their own get small ticks at tenths of the step
                // instead, every 2 days for a step of 20.
                if (units < TickSpacing && step >= 10) {
                    for (int i = 0; i < 10; ++i) {
                        const double u = lastLabel + i * step / 10.0;
                        if (u > d) break;
                        DrawTick(p, p.X(u), yTick, third / 2);
                        // Fills the tail behind the final full step, which no later label day
                        // would cover at this spacing. With lastDay 47, step 10 and d = 40, the
                        // tenths of days 30 to 39 are repeated at 40 to 46.
                        if (p.lastDay - d < step && u + step < p.lastDay) DrawTick(p, p.X(u + step), yTick, third / 2);
                    }
                }
                lastLabel = d;
            }
        }
    dayMarks:
        // Tested again for this one day, because the marks of a label day reach much further than
        // the marks from d - 1 to d drawn below.
        if (p.Outside(p.X(d - 1), x)) continue;
        // Marks of single days; a tick spacing of 0 or less (only a damaged file
        // gives one) divides nothing.
        if (TickSpacing > 0 && units >= 2 * TickSpacing) {
            DrawTick(p, x, yTick, third);
            // Splits the day into parts at least TickSpacing wide, and from 12 parts on settles on
            // 12 or 24, so ticks fall on every second or every full hour. With 100 units and a
            // spacing of 5, 20 parts become 12.
            int n = units / TickSpacing;
            if (n >= 24) n = 24;
            else if (n >= 12) n = 12;
            for (int j = 0; j <= n; ++j) DrawTick(p, p.X(d - 1 + static_cast<double>(j) / n), yTick, third / 2);
        } else if (units >= TickSpacing) {
            DrawTick(p, x, yTick, third / 2);
        }
    }
}

void Tprojectscale::DrawDayBody(const Paint& p, double dayStep)
{
    // The step at the start of the axis picks the kind of cell for the whole ruler. The coarser
    // kinds also replace Title, which is why this method is not const and why the title cell has
    // to be drawn after the body.
    const double e = ChooseDayStep(p, dayStep, 0);
    if (e < 10) {
        DrawDayCells(p, dayStep);
    } else if (IsSameValue(e, 10, 8)) {
        DrawTenDayCells(p, Gbk("旬"));
    } else if (e == 15) {
        DrawHalfMonthCells(p, Gbk("半月"));
    } else if (e == 30) {
        Title = Gbk("月");
        DrawMonthCells(p, TruncateToInt(dayStep), true);
    }
}

void Tprojectscale::DrawDayCells(const Paint& p, double dayStep, bool weekdays) const
{
    TCanvas& c = p.canvas;
    c.Font.Assign(ScaleFont.GetFont());
    double step = ChooseDayStep(p, dayStep, 0);
    int last = 0;
    for (int u = 1; u <= p.lastDay; ++u) {
        double next = step;
        // Looks one day ahead so that a cell closes where the step changes; otherwise a cell could
        // mix days that call for different steps.
        if (u < p.lastDay) next = ChooseDayStep(p, dayStep, u + 1);
        step = ChooseDayStep(p, dayStep, u);
        // A cell ends when it is full, at the end of the axis, or before a change of step. With
        // the last edge at 4 and a step of 2, it ends at 6.
        if (!(u - last == step || u == p.lastDay || next != step)) continue;
        const double xr = p.X(u), xl = p.X(last);
        if (p.Outside(xl, xr)) {
            // The edge moves on even for a cell left out, so the next visible cell starts in the
            // right place.
            last = u;
            continue;
        }
        DrawSeparator(p, xr);
        // The label of the cell's last day.
        const TDateTime date = p.startDate + (u - 1);
        UnicodeString label;
        if (weekdays) {
            label = GetWeekdayName(date);
        } else {
            int y = 0, m = 0, d = 0;
            DecodeDate(date, y, m, d);
            label = Number(d);
        }
        // A cell without width keeps its lines but gets no label.
        if (xr > xl) {
            c.Font.Assign(ScaleFont.GetFont());
            DrawLabel(p, (xr + xl) / 2 - c.TextWidth(label) / 2 + p.penW, label);
        }
        DrawGridLine(p, xr);
        last = u;
    }
}

void Tprojectscale::DrawTenDayCells(const Paint& p, const std::string& title)
{
    Title = title;
    // If more than 13 days are needed to exceed 18 units, the ruler changes to half months, and
    // the title changes with it. With days 1.3 wide at scale 1, 13 days give 16.9 and 14 give
    // 18.2, so half months are drawn.
    const double n = FirstWideEnough(1, 1, LastDay + 1, p.plan.GetSpanWidth(-1, p.sx), 18 * p.sx);
    if (n > 13) {
        DrawHalfMonthCells(p, Gbk("半月"));
        return;
    }
    TCanvas& c = p.canvas;
    double last = 0;
    for (double t = 1; t <= p.lastDay; ++t) {
        const std::int64_t s = p.startSeconds + static_cast<std::int64_t>(86400 * t);
        const int m = DateOf(s).day;
        const char16_t* label = m <= 10 ? u"上" : m <= 20 ? u"中" : u"下";
        const int left = m <= 10 ? 10 - m : m <= 20 ? 20 - m : GetMonthEndDay(static_cast<std::int32_t>(s)) - m;
        // t jumps to the first day of the next third of the month, and the loop's own increment
        // then looks one day inside it. For a project starting on the 1st, t = 1 is the 2nd, 8
        // days are left, and t becomes 10, the start of the 11th; the next look is at t = 11.
        t = std::min(t + left + 1, p.lastDay);
        const double xr = p.X(t), xl = p.X(last);
        // Set before the visibility test, so a skipped cell still hands its right edge to the next
        // one.
        last = t;
        if (p.Outside(xl, xr)) continue;
        c.Font.Assign(ScaleFont.GetFont());
        DrawLabel(p, (xr + xl) / 2 - c.TextWidth(label) / 2, label);
        DrawGridLine(p, xr);
        DrawSeparator(p, xr);
    }
}

void Tprojectscale::DrawHalfMonthCells(const Paint& p, const std::string& title)
{
    Title = title;
    TCanvas& c = p.canvas;
    double last = 0;
    for (double t = 0; t <= p.lastDay; ++t) {
        const std::int64_t s = p.startSeconds + static_cast<std::int64_t>(86400 * t);
        const int m = DateOf(s).day;
        const char16_t* label = m <= 15 ? u"上" : u"下";
        const int left = m <= 15 ? 15 - m : GetMonthEndDay(static_cast<std::int32_t>(s)) - m;
        // Same jump as for ten-day cells, but the walk begins at day 0. From the 1st, 14 days are
        // left and t becomes 15, the start of the 16th; the next look, at 16, runs to the month's
        // end.
        t = std::min(t + left + 1, p.lastDay);
        const double xr = p.X(t), xl = p.X(last);
        last = t;
        if (p.Outside(xl, xr)) continue;
        c.Font.Assign(ScaleFont.GetFont());
        DrawLabel(p, (xr + xl) / 2 - c.TextWidth(label) / 2, label);
        DrawGridLine(p, xr);
        DrawSeparator(p, xr);
    }
}

void Tprojectscale::DrawMonthCells(const Paint& p, double monthsPerCell, bool yearShown) const
{
    TCanvas& c = p.canvas;
    const int months = TruncateToInt(monthsPerCell);
    CivilDate date = DateOf(p.startSeconds);
    double last = 0;
    for (double t = 1; t <= p.lastDay; ++t) {
        for (int i = 0; i < months; ++i) {
            // Here t counts from 1, so the date looked up is that of day t - 1. For a start on 1
            // January, t = 1 becomes 1 + 31 - 1 = 31, the edge before 1 February, and the next
            // pass starts at 32.
            date = DateOf(p.startSeconds + static_cast<std::int64_t>((t - 1) * 86400));
            t += DaysInMonth(date.year, date.month) - date.day; // that month's last day
            // Steps into the following month, but not after the last one, whose end is the cell's
            // right edge.
            if (i + 1 < months) t += 1;
        }
        // The last cell is cut at the end of the axis.
        t = std::max(std::min(t, p.lastDay), 1.0);
        const double xr = p.X(t), xl = p.X(last);
        last = t;
        if (p.Outside(xl, xr)) continue;
        // With yearShown the label is the month alone, otherwise year and month joined by a dot. A
        // cell of several months carries its last month, since date holds the final pass of the
        // inner loop.
        const UnicodeString label = yearShown ? Number(date.month) : Number(date.year) + u"." + Number(date.month);
        c.Font.Assign(ScaleFont.GetFont());
        c.Brush.Style = bsClear;
        const int y = TruncateToInt((p.hS - c.TextHeight(label)) / 2 + p.yTop);
        // The text is clipped to its cell, so a label wider than a narrow month does not run into
        // its neighbours.
        c.TextRect(TRect(TruncateToInt(xl), TruncateToInt(p.yTop), TruncateToInt(xr), TruncateToInt(p.yBottom)),
                   TruncateToInt((xr + xl) / 2 - c.TextWidth(label) / 2), y, label);
        DrawGridLine(p, xr);
        DrawSeparator(p, xr);
    }
}

void Tprojectscale::DrawYearCells(const Paint& p, double yearsPerCell) const
{
    TCanvas& c = p.canvas;
    const int years = TruncateToInt(yearsPerCell);
    double last = 0;
    for (double t = 0; t <= p.lastDay; ++t) {
        int year = 0;
        for (int i = 0; i < years; ++i) {
            const std::int64_t s = p.startSeconds + static_cast<std::int64_t>(t * 86400);
            const CivilDate date = DateOf(s);
            year = date.year;
            // The day of the following 1 January.
            t = GetYearEndDay(static_cast<std::int32_t>(s)) + t - DayOfYear(date) + 1;
            if (i + 1 < years) t += 1;
        }
        t = std::min(t, p.lastDay);
        const int xr = TruncateToInt(p.X(t));
        const double xl = p.X(last);
        const int mid = TruncateToInt((xl + xr) / 2);
        last = t;
        if (p.Outside(xl, xr)) continue;
        // A cell of several years is labelled with its last year.
        const UnicodeString label = Number(year);
        c.Font.Assign(ScaleFont.GetFont());
        DrawLabel(p, mid - c.TextWidth(label) / 2, label);
        DrawGridLine(p, xr);
        DrawSeparator(p, xr);
    }
}

void Tprojectscale::DrawPeriodCells(const Paint& p, double period) const
{
    TCanvas& c = p.canvas;
    c.Font.Assign(ScaleFont.GetFont());
    // A period of 0 would keep the loop below from advancing.
    if (!(period > 0)) return;
    double step = ChoosePeriodStep(p, period, 0);
    double prev = 0;
    for (double t = 0; t <= p.lastDay; t += period) {
        double next = step;
        if (t < p.lastDay) next = ChoosePeriodStep(p, period, t + 1);
        step = ChoosePeriodStep(p, period, t);
        // Cells end at multiples of the step, where the step changes, and at the end of the axis.
        // At t = 0 the step is 0 and this test passes, which puts a line at the axis start; its
        // cell has no width and so no label.
        if (!((StepRemainder(t, step) == 0 && t >= step) || t == p.lastDay || next != step)) continue;
        const double xr = p.X(t), xl = p.X(prev);
        // When the partial last period is drawn along with this cell, the test must reach to the
        // end of the axis, or a visible tail would vanish with its hidden neighbour.
        if (p.Outside(xl, p.lastDay - t < step ? std::max(xr, p.X(p.lastDay)) : xr)) {
            prev = t;
            continue;
        }
        c.Font.Assign(ScaleFont.GetFont());
        const double textWidth = c.TextWidth(General(t / period));
        // The label is the number of the last period in the cell: with a period of 7 and a step of
        // 14, the cell ending at 28 shows 4. It is dropped when the cell is too narrow.
        if (std::fabs(xr - xl) > textWidth)
            DrawLabel(p, (xr + xl) / 2 - TruncateToInt(textWidth) / 2, Number(static_cast<std::int64_t>(t / period)));
        DrawGridLine(p, xr);
        DrawSeparator(p, xr);
        // The last, partial period.
        if (p.lastDay - t < step) {
            c.Font.Assign(ScaleFont.GetFont());
            const double w2 = c.TextWidth(General(t / step + 1));
            // Compares in days: the remaining days against the text width divided by a day's
            // width. With lastDay 30, period 7 and t = 28, the two days left are labelled 5 if
            // that fits.
            if (p.lastDay - t > w2 / p.plan.GetSpanWidth(-1, p.sx)) {
                const double xLast = p.X(p.lastDay);
                DrawLabel(p, (xLast + xr) / 2 - TruncateToInt(textWidth) / 2,
                          Number(static_cast<std::int64_t>(t / period + 1)));
            }
        }
        prev = t;
    }
}

int Tprojectscale::GetMonthEndDay(std::int32_t seconds)
{
    const CivilDate d = DateOf(seconds);
    return DaysInMonth(d.year, d.month);
}

// Zero-based, to match DayOfYear, unlike GetMonthEndDay, which returns the day of the month
// counted from 1.
int Tprojectscale::GetYearEndDay(std::int32_t seconds) { return IsLeapYear(DateOf(seconds).year) ? 365 : 364; }

// ---- the six drawing operations ----

namespace {

template <class Body>
void DrawRuler(Tprojectscale& ruler, const TPosition2D& origin, Tpertgra* plan, int lineMode, const TPertDrawMode& mode,
               Body body)
{
    // Checked before the body runs, because the bodies passed in dereference both the plan and the
    // canvas. Edges follow the body so they lie on top of its marks, and the title comes last
    // because the body may have changed it.
    if (!mode.Canvas || !plan) return;
    body();
    ruler.DrawEdges(origin, plan, lineMode, mode);
    ruler.DrawTitleCell(origin, plan, lineMode, mode);
}

} // namespace

Tprojectscale::Paint Tprojectscale::MakePaint(const TPosition2D& origin, Tpertgra& plan,
                                              const TPertDrawMode& mode) const
{
    const double sx = mode.GetScaleX(), sy = mode.GetScaleY();
    Paint p{mode,
            *mode.Canvas,
            plan,
            origin,
            sx,
            sy,
            origin.y * sy,
            (origin.y + Height) * sy,
            Height * sy,
            ScaleLineWidth * sx,
            plan.GetProjectStartDate(),
            plan.GetProjectStart(),
            LastDay,
            -1.0,
            plan.GetTimeAxis(),
            false,
            TRect(),
            0.0,
            std::nan(""),
            std::nan(""),
            0.0};
    // Fills visible and tells whether there are bounds to cull against; when it returns false,
    // everything is drawn.
    p.culled = mode.Canvas->GetVisibleBounds(p.visible);
    // Font heights can be negative, so their absolute values are compared.
    const double font = std::max(std::abs(ScaleFont.GetFont().Height()), std::abs(TitleFont.GetFont().Height()));
    // Generous on purpose: a font height of 12 at scale 1 already gives 64 + 96 = 160 plus the
    // line widths. If labels grow longer, this must grow too, or they would vanish near the border
    // while still partly visible.
    p.margin = 64 + 8 * font * std::max(sx, sy) + std::abs(GridLineWidth * sx) + std::abs(p.penW);
    return p;
}

void Tprojectscale::DrawProjectDayScale(const TPosition2D& origin, Tpertgra* plan, int lineMode,
                                        const TPertDrawMode& mode)
{
    DrawRuler(*this, origin, plan, lineMode, mode, [&] {
        const Paint p = MakePaint(origin, *plan, mode);
        DrawProjectDayBody(p);
    });
}

void Tprojectscale::DrawYearScale(const TPosition2D& origin, Tpertgra* plan, float yearsPerCell, int lineMode,
                                  const TPertDrawMode& mode)
{
    DrawRuler(*this, origin, plan, lineMode, mode, [&] {
        const Paint p = MakePaint(origin, *plan, mode);
        // The float is truncated inside, so 2.9 years per cell draws cells of 2.
        DrawYearCells(p, yearsPerCell);
    });
}

void Tprojectscale::DrawMonthScale(const TPosition2D& origin, Tpertgra* plan, float monthsPerCell, bool yearShown,
                                   int lineMode, const TPertDrawMode& mode)
{
    DrawRuler(*this, origin, plan, lineMode, mode, [&] {
        const Paint p = MakePaint(origin, *plan, mode);
        DrawMonthCells(p, monthsPerCell, yearShown);
    });
}

void Tprojectscale::DrawPeriodScale(const TPosition2D& origin, Tpertgra* plan, float periodDays, int lineMode,
                                    const TPertDrawMode& mode)
{
    DrawRuler(*this, origin, plan, lineMode, mode, [&] {
        const Paint p = MakePaint(origin, *plan, mode);
        // Unlike years and months, the period keeps its fraction, so cells of 3.5 days are
        // possible.
        DrawPeriodCells(p, periodDays);
    });
}

void Tprojectscale::DrawWeekdayScale(const TPosition2D& origin, Tpertgra* plan, float dayStep, int lineMode,
                                     const TPertDrawMode& mode)
{
    DrawRuler(*this, origin, plan, lineMode, mode, [&] {
        const Paint p = MakePaint(origin, *plan, mode);
        DrawWeekdayCells(p, dayStep);
    });
}

void Tprojectscale::DrawDayScale(const TPosition2D& origin, Tpertgra* plan, float dayStep, const std::string& title,
                                 int lineMode, const TPertDrawMode& mode)
{
    // Repeats the test in DrawRuler so that Title stays unchanged when nothing can be drawn.
    if (!mode.Canvas || !plan) return;
    // Set before drawing, since DrawDayBody may replace it with the title of a coarser cell kind.
    Title = title;
    DrawRuler(*this, origin, plan, lineMode, mode, [&] {
        const Paint p = MakePaint(origin, *plan, mode);
        DrawDayBody(p, dayStep);
    });
}
