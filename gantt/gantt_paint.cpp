// Painting the Gantt view: the chart frame, the table frame, the header and
// body cells of the table, every drawn row with its row line, bars, bar texts
// and relation lines, the title, the resource curves, the progress date line
// and the annotations.
//
// Only the rows that reach into the canvas's visible part are painted: they are
// found by bisection over the rows' tops, and the table body's cells through
// the index of its column blocks, so a screen of a chart with a hundred
// thousand rows costs what a screen of a small one does. Relation lines that
// merely pass through the visible part, from a row above it to one below it,
// are still drawn.
#include "gantt/gantt.h"

#include "gantt/gantt_bar_tops.h"

#include "calendar/project_calendar.h"

#include "calendar/chart_frame.h"
#include "core/draw_mode.h"
#include "core/prefetch.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/biaozhu.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "platform/saturate.h"
#include "styles/pert_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool IsPictureOrPaper(int outputKind)
{
    return outputKind == kOutputPicture || outputKind == kOutputPrintPreview || outputKind == kOutputPrinter;
}

// Rows beyond the visible band on each side that are still painted: texts
// above and below a bar may reach into the neighbouring row.
constexpr int kExtraRows = 1;

// The chart band (chart units) the canvas can show; the whole axis when the
// canvas cannot say.
void VisibleBand(const TPertDrawMode& mode, double& top, double& bottom)
{
    top = -std::numeric_limits<double>::infinity();
    bottom = std::numeric_limits<double>::infinity();
    TRect bounds;
    if (!mode.Canvas || !mode.Canvas->GetVisibleBounds(bounds) || mode.ScaleY <= 0) return;
    top = bounds.Top / mode.ScaleY;
    bottom = bounds.Bottom / mode.ScaleY;
}

} // namespace

double Tgantt::GetProjectEndX(const Tpertgra& plan, const TPertDrawMode& mode) const
{
    return TimeToX(GetChartLeft(), plan.GetCalendarLength()) * mode.GetScaleX();
}

void Tgantt::Draw(TPertDrawMode& mode, Tpertgra& plan)
{
    if (!mode.Canvas) return;
    const int kind = mode.OutputKind;
    const TGanttSet settings = ganttSet;
    const double contentHeight = plan.GetContentHeight(kind);
    const double endX = GetProjectEndX(plan, TPertDrawMode());
    // Without drawn rows the view stays empty: no frame, title or curves either.
    if (std::fabs(contentHeight) < 1e-8) return;

    const TPosition2D chartOrigin(GetChartLeft(), plan.GetOrigin().y);
    if (plan.showGrid) chartFrame.Draw(contentHeight, chartOrigin, &plan, &mode);
    const TPosition2D tableOrigin(chartOrigin.x - GetTableWidth(), chartOrigin.y);
    DrawTableFrame(tableOrigin, contentHeight, endX, plan, mode);

    int first = 0, last = -1;
    GetDrawnRowRange(kind, settings, first, last);
    DrawRows(first, last, contentHeight, endX, plan, mode);
    DrawTitle(tableOrigin, plan, mode);
    if (showResourceGraph) plan.DrawResourceCurves(chartOrigin, contentHeight, mode);
    if (settings.ShowProgressLine) {
        const double t = plan.SecondsToDayOffset(plan.progressDate);
        const double x = TimeToX(chartOrigin.x, t);
        const TColor colour = plan.GetPertgraSet().GetProgressLineColor(mode);
        chartFrame.DrawProgressDateLine(chartOrigin, contentHeight, x, &plan, colour, &mode);
    }
    DrawAnnotations(plan, mode);
}

void Tgantt::DrawRows(int first, int last, double contentHeight, double endX, Tpertgra& plan, TPertDrawMode& mode)
{
    if (!mode.Canvas) return;
    TCanvas& canvas = *mode.Canvas;
    DrawCells(headerCells, mode);
    PlacePrintedRows(plan, mode);

    double bandTop = 0.0, bandBottom = 0.0;
    VisibleBand(mode, bandTop, bandBottom);
    int v1 = 0, v2 = -1;
    GetRowsInBand(first, last, bandTop, bandBottom, v1, v2);
    if (v1 <= v2) {
        v1 = std::max(first, v1 - kExtraRows);
        v2 = std::min(last, v2 + kExtraRows);
    }
    const bool links = ganttSet.ShowLinkLines == 1;
    const double left = GetChartLeft();
    // The geometry of the bars and lines measures bar-text heights over and
    // over in the same few fonts: a memo in front of the canvas answers the
    // repeats with the canvas's own first answers.
    const TFont canvasFont = canvas.Font;
    TGanttTextMemo measured;
    TGanttTextLayout measuring(&canvas, &measured);
    TPertDrawMode geometry = mode;
    geometry.Canvas = &measuring.Canvas();
    // The relation lines place the bars of many rows of few looks.
    TGanttBarTops tops;

    // Rows outside the visible ones paint only the relation lines that end in
    // the visible rows or pass them; a row's lines come before the rows below
    // it, as in the full loop.
    const TPrjCalendar calendar = plan.GetCalendar();
    auto linksOnly = [&](int i) {
        if (!links || v1 > v2 || !LinksReachInto(i, v1, v2)) return;
        const TGanttEdgeRow& row = *rows.GetItem(i);
        TPosition2D a, b;
        row.GetWork()->GetBarRect(plan, row, left, row.GetWork()->GetNextSegment() ? -1 : 0, geometry, a, b, &calendar,
                                  &tops);
        double y = 0.0;
        if (row.GetWork()->GetNextSegment()) {
            const Tedge* s = row.GetWork();
            while (s->GetNextSegment()) s = s->GetNextSegment();
            TPosition2D sa, sb;
            s->GetBarRect(plan, row, left, row.GetSegmentSign(s), geometry, sa, sb, &calendar, &tops);
            y = (a.y + sb.y) / 2;
        } else {
            y = (a.y + b.y) / 2;
        }
        DrawLinksReachingRows(left, y, contentHeight, plan, calendar, row, i, v1, v2, geometry, mode, tops);
    };
    const bool anyVisible = v1 <= v2;
    if (anyVisible)
        for (int i = first; i < v1; ++i) linksOnly(i);
    for (int i = v1; i <= v2; ++i) {
        const TGanttEdgeRow& row = *rows.GetItem(i);
        const TPosition2D p(left, row.GetPosition().y);
        canvas.Pen.Style = row.GetLevel() > 0 && !showChildRowLines ? psClear : psSolid;
        DrawRowLines(plan, p, endX, row.GetHeight(), mode);
        const double y = DrawRowBars(plan, row, left, mode);
        if (links)
            for (const Tedge* s = row.GetWork(); s; s = s->GetNextSegment())
                DrawWorkLinksMeasured(left, y, contentHeight, plan, s, row, geometry, mode, tops);
    }
    if (anyVisible)
        for (int i = v2 + 1; i <= last; ++i) linksOnly(i);
    canvas.Font = canvasFont;

    // The table body: the merged cells of all rows, or for a print range the
    // cells of its rows merged afresh.
    GetDrawnRowRange(mode.OutputKind, ganttSet, first, last);
    if (first < 1 && last >= rows.GetCount() - 1) {
        if (BodyIndexStale()) IndexBodyCells();
        const TColor lineColor = chartFrame.GetLineColor(mode);
        for (std::size_t k : GetBodyCellsInBand(bandTop, bandBottom)) {
            TGanttCell cell = mergedCells[k];
            cell.LineColor = lineColor;
            cell.DrawText(mode);
            cell.DrawRightBorder(mode);
            cell.DrawTopBorder(mode);
        }
        return;
    }
    PlacePrintedRows(plan, mode);
    if (first > last) return;
    int b1 = 0, b2 = -1;
    GetRowsInBand(first, last, bandTop, bandBottom, b1, b2);
    if (b1 > b2) return;
    // Merged afresh over whole runs of a group, so that a merged cell keeps its
    // size at the band's edges; only the runs that reach into the band.
    while (b1 > first && rows.GetItem(b1 - 1)->GetGroupNumber() == rows.GetItem(b1)->GetGroupNumber()) --b1;
    while (b2 < last && rows.GetItem(b2 + 1)->GetGroupNumber() == rows.GetItem(b2)->GetGroupNumber()) ++b2;
    std::vector<TGanttCell> cells;
    MergeGanttGroupCells(rows, columns.Get(), b1, b2, cells);
    DrawCells(cells, mode);
}

void Tgantt::IndexForPainting()
{
    IndexBodyCells();
    linkReachLow_.clear();
    linkReachHigh_.clear();
    rowLinkStart_.clear();
    rowLinks_.clear();
}

void Tgantt::BuildLinkReach()
{
    const int n = rows.GetCount();
    linkReachLow_.assign(static_cast<std::size_t>(n), n);
    linkReachHigh_.assign(static_cast<std::size_t>(n), -1);
    rowLinkStart_.assign(static_cast<std::size_t>(n) + 1, 0);
    rowLinks_.clear();
    rowLinks_.reserve(static_cast<std::size_t>(n));
    std::vector<Tedge*> successors;
    // A row's lines read its work, the work's end node, the works leaving that
    // node and their data: each an object of its own, mostly out of the caches
    // on a large chart. Each is asked for a few rows ahead, once the object it
    // is reached through has arrived.
    constexpr int RowsAhead = 16, WorksAhead = 12, EndsAhead = 8, LeavingAhead = 4, DataAhead = 2;
    auto workAt = [&](int k) { return k < n ? rows.GetItem(k)->GetWork() : nullptr; };
    auto endAt = [&](int k) {
        const Tedge* w = workAt(k);
        return w ? w->GetEndNode() : nullptr;
    };
    for (int i = 0; i < n; ++i) {
        if (i + RowsAhead < n) PrefetchObject(rows.GetItem(i + RowsAhead));
        PrefetchObject(workAt(i + WorksAhead));
        PrefetchObject(endAt(i + EndsAhead));
        if (const Tvertex* e = endAt(i + LeavingAhead)) PrefetchObject(e->GetFirstWork());
        if (const Tvertex* e = endAt(i + DataAhead))
            if (const Tedge* first = e->GetFirstWork()) {
                Prefetch(first->GetWorkdata());
                PrefetchObject(first->GetNextWork());
            }
        int& low = linkReachLow_[static_cast<std::size_t>(i)];
        int& high = linkReachHigh_[static_cast<std::size_t>(i)];
        rowLinkStart_[static_cast<std::size_t>(i)] = rowLinks_.size();
        // The successors the link targets take, without measuring anything,
        // in the order the lines are drawn.
        int from = 0;
        for (const Tedge* s = rows.GetItem(i)->GetWork(); s; s = s->GetNextSegment(), ++from) {
            if (!s->GetEndNode()) continue;
            successors.clear();
            s->GetEndNode()->CollectSuccessorWorks(successors);
            for (const Tedge* w : successors) {
                if (w == s->GetNextSegment()) continue;
                // A row whose own work is the successor shows it as its first
                // segment; otherwise the row holding it is walked to it.
                int j = rows.IndexOfWork(w);
                int segment = 0;
                if (j < 0) {
                    j = TargetRowIndex(w);
                    if (j < 0) continue;
                    for (const Tedge* t = rows.GetItem(j)->GetWork(); t && t != w; t = t->GetNextSegment()) ++segment;
                }
                low = std::min(low, j);
                high = std::max(high, j);
                rowLinks_.push_back({from, j, segment});
            }
        }
    }
    rowLinkStart_[static_cast<std::size_t>(n)] = rowLinks_.size();
}

bool Tgantt::LinksReachInto(int i, int v1, int v2)
{
    if (linkReachHigh_.size() != static_cast<std::size_t>(rows.GetCount())) BuildLinkReach();
    const std::size_t k = static_cast<std::size_t>(i);
    if (linkReachHigh_[k] < linkReachLow_[k]) return false;
    return (i < v1 && linkReachHigh_[k] >= v1) || (i > v2 && linkReachLow_[k] <= v2);
}

void Tgantt::GetRowsInBand(int first, int last, double top, double bottom, int& visibleFirst, int& visibleLast) const
{
    first = std::max(first, 0);
    last = std::min(last, rows.GetCount() - 1);
    visibleFirst = first;
    visibleLast = first - 1;
    if (first > last) return;
    int lo = first, hi = last + 1;
    // First row whose bottom lies below the band's top.
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const TGanttEdgeRow* row = rows.GetItem(mid);
        if (row->GetPosition().y + row->GetHeight() > top) hi = mid;
        else lo = mid + 1;
    }
    visibleFirst = lo;
    hi = last + 1;
    // First row whose top lies at or below the band's bottom.
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (rows.GetItem(mid)->GetPosition().y >= bottom) hi = mid;
        else lo = mid + 1;
    }
    visibleLast = lo - 1;
}

bool Tgantt::BodyIndexStale() const
{
    return bodyIndexedCount_ != mergedCells.size() || bodyIndexedRowChanges_ != rows.GetRowChangeCount();
}

void Tgantt::IndexBodyCells()
{
    bodyBlocks_.clear();
    bodyBlocksOrdered_ = true;
    bodyIndexedCount_ = mergedCells.size();
    bodyIndexedRowChanges_ = rows.GetRowChangeCount();
    constexpr double eps = 1e-8;
    for (std::size_t k = 0; k < mergedCells.size(); ++k) {
        const double top = mergedCells.Top(k), bottom = top + mergedCells.Height(k);
        if (bottom < top) bodyBlocksOrdered_ = false;
        if (!bodyBlocks_.empty()) {
            TBodyBlock& b = bodyBlocks_.back();
            // A block goes on down one column while the cells follow each other.
            if (std::fabs(mergedCells.Left(k - 1) - mergedCells.Left(k)) < eps && top >= b.bottom - eps) {
                b.end = k + 1;
                b.bottom = bottom;
                continue;
            }
        }
        bodyBlocks_.push_back({k, k + 1, top, bottom});
    }
    for (std::size_t i = 1; i < bodyBlocks_.size(); ++i)
        if (bodyBlocks_[i].top < bodyBlocks_[i - 1].top - eps ||
            bodyBlocks_[i].bottom < bodyBlocks_[i - 1].bottom - eps)
            bodyBlocksOrdered_ = false;
}

std::vector<std::size_t> Tgantt::GetBodyCellsInBand(double top, double bottom)
{
    if (BodyIndexStale()) IndexBodyCells();
    std::vector<std::size_t> out;
    auto topOf = [&](std::size_t k) { return mergedCells.RowCell(k).Position.y; };
    auto bottomOf = [&](std::size_t k) { return topOf(k) + mergedCells.Height(k); };
    auto reaches = [&](std::size_t k) { return bottomOf(k) > top && topOf(k) < bottom; };
    if (!bodyBlocksOrdered_) {
        for (std::size_t k = 0; k < mergedCells.size(); ++k)
            if (reaches(k)) out.push_back(k);
        return out;
    }
    auto block = std::partition_point(bodyBlocks_.begin(), bodyBlocks_.end(),
                                      [&](const TBodyBlock& b) { return b.bottom <= top; });
    for (; block != bodyBlocks_.end() && block->top < bottom; ++block) {
        // The first cell of the block whose bottom lies below the band's top.
        std::size_t lo = block->begin, hi = block->end;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (bottomOf(mid) <= top) lo = mid + 1;
            else hi = mid;
        }
        for (std::size_t k = lo; k != block->end && topOf(k) < bottom; ++k)
            if (reaches(k)) out.push_back(k);
    }
    return out;
}

void Tgantt::DrawRowLines(const Tpertgra& plan, const TPosition2D& rowTop, double endX, double rowHeight,
                          const TPertDrawMode& mode) const
{
    (void)plan;
    if (!mode.Canvas) return;
    TCanvas& canvas = *mode.Canvas;
    double x0 = rowTop.x, y0 = rowTop.y, x1 = endX, y1 = rowTop.y + rowHeight;
    mode.ScalePoint(x0, y0);
    mode.ScalePoint(x1, y1);
    const int solidWidth = TruncateToInt(mode.GetScaleY() * lineWidthFactor);
    canvas.Pen.Width = canvas.Pen.Style == psSolid ? solidWidth : 1;
    canvas.Pen.Color = chartFrame.GetLineColor(mode);
    canvas.Pen.Mode = pmCopy;
    canvas.MoveTo(TruncateToInt(x0), TruncateToInt(y0));
    canvas.LineTo(TruncateToInt(x1), TruncateToInt(y0));
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = solidWidth;
    canvas.MoveTo(TruncateToInt(x1), TruncateToInt(y0));
    canvas.LineTo(TruncateToInt(x1), TruncateToInt(y1));
}

double Tgantt::DrawRowBars(const Tpertgra& plan, const TGanttEdgeRow& row, double left, const TPertDrawMode& mode) const
{
    Tedge* w = row.GetWork();
    if (!w) return row.GetPosition().y + row.GetHeight() / 2;
    const TPertgraSet settings = plan.GetPertgraSet();
    TPosition2D a, b;
    if (w->GetNextSegment()) {
        const bool perSegment = w->GetShowPerSegment() != 0;
        TPosition2D unused;
        w->GetBarRect(plan, row, left, -1, mode, a, unused);
        for (const Tedge* s = w; s; s = s->GetNextSegment()) {
            const int k = row.GetSegmentSign(s);
            s->DrawGanttBar(plan, row, k, left, mode);
            TPosition2D sa;
            s->GetBarRect(plan, row, left, k, mode, sa, b);
            if (perSegment) s->DrawBarTexts(row, sa, b, plan, settings, mode);
        }
        if (!perSegment) w->DrawBarTexts(row, a, b, plan, settings, mode);
    } else {
        w->GetBarRect(plan, row, left, 0, mode, a, b);
        w->DrawGanttBar(plan, row, 0, left, mode);
        w->DrawBarTexts(row, a, b, plan, settings, mode);
    }
    return (a.y + b.y) / 2;
}

void Tgantt::DrawCells(std::vector<TGanttCell>& cells, const TPertDrawMode& mode) const
{
    const TColor lineColor = chartFrame.GetLineColor(mode);
    for (TGanttCell& cell : cells) {
        cell.LineColor = lineColor;
        cell.DrawText(mode);
        cell.DrawRightBorder(mode);
        cell.DrawTopBorder(mode);
    }
}

TColor Tgantt::GetFrameColor(const TPertDrawMode& mode) const { return chartFrame.GetBorderColor(mode); }

double Tgantt::GetFrameWidth(const TPertDrawMode& mode) const { return chartFrame.FrameLineWidth * mode.GetScaleX(); }

void Tgantt::DrawTableFrame(const TPosition2D& topLeft, double contentHeight, double endX, const Tpertgra& plan,
                            const TPertDrawMode& mode) const
{
    if (!mode.Canvas) return;
    TCanvas& canvas = *mode.Canvas;
    const double sx = mode.GetScaleX(), sy = mode.GetScaleY();
    double x = topLeft.x, y = topLeft.y;
    mode.ScalePoint(x, y);
    const double w = GetFrameWidth(mode);
    const double left = x - w / 2 + lineWidthFactor * sx;
    const double top = y - w / 2;
    const double right = (plan.GetDrawingWidth() + topLeft.x) * sx;
    // Heights take the vertical scale, as every y does.
    double bottom = (plan.GetTotalHeight(contentHeight) + topLeft.y) * sy;
    canvas.Pen.Color = GetFrameColor(mode);
    canvas.Pen.Style = psSolid;
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Width = TruncateToInt(lineWidthFactor * sx);
    const double underRows = (plan.GetRulerHeight() + topLeft.y + contentHeight) * sy;
    canvas.MoveTo(TruncateToInt(left), TruncateToInt(underRows));
    canvas.LineTo(TruncateToInt(endX * sx), TruncateToInt(underRows));
    canvas.Pen.Width = TruncateToInt(w);
    bottom += w / 2;
    const int l = TruncateToInt(left), t = TruncateToInt(top), r = TruncateToInt(right), b = TruncateToInt(bottom);
    canvas.MoveTo(l, t);
    canvas.LineTo(r, t);
    canvas.MoveTo(r, t);
    canvas.LineTo(r, b);
    canvas.MoveTo(l, t);
    canvas.LineTo(l, b);
    canvas.MoveTo(r, b);
    canvas.LineTo(l, b);
}

void Tgantt::DrawAnnotations(const Tpertgra& plan, const TPertDrawMode& mode)
{
    // Rows a print range leaves out above move the annotations up with the
    // printed rows; the screen shows every row.
    int first = 0, last = -1;
    GetDrawnRowRange(mode.OutputKind, ganttSet, first, last);
    const double offset = IsPictureOrPaper(mode.OutputKind) ? GetRowsHeight(0, first - 1) : 0.0;
    for (const auto& a : annotations) {
        if (!a) continue;
        TPosition2D p = a->GetTopLeft(plan);
        p.y -= offset;
        a->Draw(p, mode);
    }
}

TBiaoZhu* Tgantt::FindAnnotationAt(const TPosition2D& point, const Tpertgra& plan) const
{
    return FindAnnotationIn(annotations, plan, point);
}

bool Tgantt::DeleteAnnotation(const TBiaoZhu* annotation) { return EraseAnnotation(annotations, annotation); }
