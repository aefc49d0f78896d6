#include "platform/qt/qt_canvas.h"
#include "platform/saturate.h"

#include "platform/font_substitution.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainterPath>
#include <QPaintDevice>
#include <QString>
#include <cmath>

namespace {

QString ToQString(const UnicodeString& s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

Qt::BrushStyle ToQtBrushStyle(TBrushStyle s)
{
    switch (s) {
    case bsSolid: return Qt::SolidPattern;
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

double Angle(double cx, double cy, double x, double y)
{
    // Degrees counter-clockwise from the positive x axis, y pointing down.
    double a = std::atan2(-(y - cy), x - cx) * 180.0 / M_PI;
    return a < 0 ? a + 360.0 : a;
}

// Faces that fontconfig does not list (Wine's Tahoma lies in its package's own
// folder) join Qt's font database once, as soon as there is an application.
void RegisterExtraFonts()
{
    static bool done = false;
    if (done || !QCoreApplication::instance()) return;
    done = true;
    for (const std::string& path : ExtraFontFiles()) QFontDatabase::addApplicationFont(QString::fromStdString(path));
}

// Qt hands a fill of more than 95 rows to worker threads and waits for them.
// For the small, tall boxes of the charts (a rest day's shading down the whole
// chart) the hand-over costs far more than the fill, so a fill of up to 2^18
// pixels goes in bands of 64 rows on this thread. Brush patterns are fixed to
// the device, so the bands join without a seam.
template <typename Fill>
void FillInBands(const QRect& r, Fill fill)
{
    if (r.height() <= 95 || static_cast<qint64>(r.width()) * r.height() > (qint64{1} << 18)) {
        fill(r);
        return;
    }
    for (int top = r.top(); top <= r.bottom(); top += 64) fill(QRect(r.left(), top, r.width(), std::min(64, r.bottom() - top + 1)));
}

} // namespace

QColor ToQColor(TColor c)
{
    TColor rgb = ColorToRGB(c);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TQtCanvas::TQtCanvas(QPaintDevice* device) : painter_(device)
{
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    MappingChanged();
    UpdateShown();
}

void TQtCanvas::UpdateShown()
{
    const QPaintDevice* device = painter_.device();
    shown_ = device ? QRect(0, 0, device->width(), device->height()) : QRect();
    if (hasClip_) shown_ = shown_.intersected(deviceClip_);
}

bool TQtCanvas::Unseen(const QRect& box, int margin) const
{
    // An empty device (a painter that did not start) shows nothing to save.
    if (shown_.isNull()) return false;
    return box.right() + margin < shown_.left() || box.left() - margin > shown_.right() ||
           box.bottom() + margin < shown_.top() || box.top() - margin > shown_.bottom();
}

TQtCanvas::~TQtCanvas()
{
    if (painter_.isActive()) painter_.end();
}

QPoint TQtCanvas::Map(int x, int y) const
{
    // As LPtoDP maps, with the scale worked out once per mapping.
    if (unitScale_) {
        return {SaturateToInt(static_cast<std::int64_t>(x) + mapOrgX_), SaturateToInt(static_cast<std::int64_t>(y) + mapOrgY_)};
    }
    return {SaturateToInt(x * mapScaleX_ + mapOrgX_), SaturateToInt(y * mapScaleY_ + mapOrgY_)};
}

QRect TQtCanvas::MapRect(int left, int top, int right, int bottom) const
{
    QPoint a = Map(left, top);
    QPoint b = Map(right, bottom);
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
}

void TQtCanvas::MappingChanged()
{
    mapScaleX_ = MapScaleX();
    mapScaleY_ = MapScaleY();
    mapOrgX_ = static_cast<int>(MapOffsetX());
    mapOrgY_ = static_cast<int>(MapOffsetY());
    unitScale_ = mapScaleX_ == 1.0 && mapScaleY_ == 1.0;
}

void TQtCanvas::UsePenMode(TPenMode mode)
{
    switch (mode) {
    case pmXor: painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case pmNotXor: painter_.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
    case pmNot: painter_.setCompositionMode(QPainter::RasterOp_NotDestination); break;
    case pmNotCopy: painter_.setCompositionMode(QPainter::RasterOp_NotSource); break;
    case pmMask: painter_.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case pmMerge: painter_.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    default: painter_.setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    }
}

void TQtCanvas::UsePen(Qt::PenJoinStyle join)
{
    if (Pen.Style == psClear || Pen.Mode == pmNop) {
        painter_.setPen(Qt::NoPen);
        penCacheValid_ = false;
        return;
    }
    // Lines drawn one after another mostly share their pen: build it once.
    const double scale = MapScaleX();
    if (penCacheValid_ && Pen == cachedPen_ && scale == cachedPenScale_ && join == cachedPenJoin_) {
        UsePenMode(Pen.Mode);
        return;
    }
    QColor color = Pen.Mode == pmBlack ? QColor(Qt::black) : Pen.Mode == pmWhite ? QColor(Qt::white) : ToQColor(Pen.Color);
    const int width = DevicePenWidth();
    QPen pen(color);
    pen.setWidth(width);
    pen.setCosmetic(width == 1);
    pen.setCapStyle(width == 1 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(join);
    // Dashes only show on thin pens, as on the original platform.
    if (width == 1) {
        switch (Pen.Style) {
        case psDash: pen.setStyle(Qt::DashLine); break;
        case psDot: pen.setStyle(Qt::DotLine); break;
        case psDashDot: pen.setStyle(Qt::DashDotLine); break;
        case psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
        default: break;
        }
    }
    painter_.setPen(pen);
    cachedPen_ = Pen;
    cachedPenScale_ = scale;
    cachedPenJoin_ = join;
    penCacheValid_ = true;
    UsePenMode(Pen.Mode);
}

int TQtCanvas::DevicePenWidth() const
{
    return Pen.Width <= 1 ? 1 : std::max(1, SaturateToInt(Pen.Width * std::fabs(MapScaleX())));
}

void TQtCanvas::UseNoPen()
{
    painter_.setPen(Qt::NoPen);
    penCacheValid_ = false;
}

void TQtCanvas::UseBrush()
{
    if (Brush.Style == bsClear) {
        painter_.setBrush(Qt::NoBrush);
    } else {
        painter_.setBrush(QBrush(ToQColor(Brush.Color), ToQtBrushStyle(Brush.Style)));
    }
    painter_.setBackgroundMode(Qt::TransparentMode);
}

void TQtCanvas::DrawLine(TPoint a, TPoint b)
{
    QPoint p = Map(a.x, a.y);
    QPoint q = Map(b.x, b.y);
    if (p == q) return;
    if (Unseen(QRect(p, q).normalized(), DevicePenWidth() + 2)) return;
    // One line has no joins: the pen keeps the join it has, and a printed
    // page is not told a new pen between a wave and the line beside it.
    UsePen(penCacheValid_ ? cachedPenJoin_ : Qt::MiterJoin);
    // A thin pen with flat caps leaves the end point undrawn.
    painter_.drawLine(p, q);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TQtCanvas::DrawLines(const std::vector<std::pair<TPoint, TPoint>>& lines)
{
    // Qt strokes each one-pixel line of a batch on its own, as it strokes a
    // single line, so the pixels are those of DrawLine line by line. Wider pens
    // and the raster modes keep the line-by-line way, but for a device that
    // records commands, where wide lines that join become one path.
    if (Pen.Style == psClear || Pen.Mode != pmCopy || DevicePenWidth() != 1) {
        if (Pen.Style != psClear && Pen.Mode == pmCopy && WritesCommands()) StrokeJoined(lines);
        else TCanvas::DrawLines(lines);
        return;
    }
    // A line one pixel long sets only its first pixel: the dashes of dotted
    // lines are such, and Qt sets a batch of single pixels faster than it
    // strokes as many lines.
    QVector<QLine> mapped;
    QVector<QPoint> pixels;
    for (const auto& [a, b] : lines) {
        const QPoint p = Map(a.x, a.y), q = Map(b.x, b.y);
        if (p == q || Unseen(QRect(p, q).normalized(), 3)) continue;
        if ((q - p).manhattanLength() == 1) pixels.push_back(p);
        else mapped.push_back(QLine(p, q));
    }
    if (WritesCommands()) StrokeDashRuns(mapped);
    if (mapped.isEmpty() && pixels.isEmpty()) return;
    UsePen();
    if (!mapped.isEmpty()) painter_.drawLines(mapped.constData(), static_cast<int>(mapped.size()));
    if (!pixels.isEmpty()) painter_.drawPoints(pixels.constData(), static_cast<int>(pixels.size()));
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TQtCanvas::Polyline(const std::vector<TPoint>& points)
{
    if (points.size() < 2) return;
    TPoint saved = PenPos();
    MoveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) LineTo(points[i].x, points[i].y);
    MoveTo(saved.x, saved.y);
}

bool TQtCanvas::HatchOnBackground() const { return GetBkMode() == OPAQUE && Brush.Style >= bsHorizontal; }

void TQtCanvas::ShapePath(const QPainterPath& path)
{
    if (Brush.Style != bsClear) {
        UseNoPen();
        UsePenMode(pmCopy);
        if (HatchOnBackground()) {
            painter_.setBrush(ToQColor(GetBkColor()));
            painter_.drawPath(path);
        }
        UseBrush();
        painter_.drawPath(path);
    }
    UsePen();
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(path);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TQtCanvas::Polygon(const std::vector<TPoint>& points)
{
    if (points.empty()) return;
    QPolygon poly;
    for (const TPoint& pt : points) poly << Map(pt.x, pt.y);
    if (Unseen(poly.boundingRect(), DevicePenWidth() + 2)) return;
    QPainterPath path;
    path.addPolygon(QPolygonF(poly));
    path.closeSubpath();
    ShapePath(path);
}

void TQtCanvas::Rectangle(int left, int top, int right, int bottom)
{
    QRect r = MapRect(left, top, right, bottom);
    if (r.isEmpty()) return;
    if (Unseen(r, DevicePenWidth() + 2)) return;
    if (Brush.Style != bsClear) {
        UseNoPen();
        if (HatchOnBackground()) {
            const QColor background = ToQColor(GetBkColor());
            FillInBands(r, [&](const QRect& band) { painter_.fillRect(band, background); });
        }
        UseBrush();
        FillInBands(r, [&](const QRect& band) { painter_.drawRect(band); });
    }
    if (Pen.Style != psClear) {
        UsePen();
        painter_.setBrush(Qt::NoBrush);
        // A stroked QRect covers one pixel more than its size.
        painter_.drawRect(r.adjusted(0, 0, -1, -1));
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

void TQtCanvas::RoundRect(int left, int top, int right, int bottom, int rx, int ry)
{
    QRect r = MapRect(left, top, right, bottom);
    if (Unseen(r, DevicePenWidth() + 2)) return;
    QPainterPath path;
    path.addRoundedRect(QRectF(r), rx * std::fabs(MapScaleX()) / 2.0, ry * std::fabs(MapScaleY()) / 2.0);
    ShapePath(path);
}

void TQtCanvas::Ellipse(int left, int top, int right, int bottom)
{
    QRect r = MapRect(left, top, right, bottom);
    if (Unseen(r, DevicePenWidth() + 2)) return;
    QPainterPath path;
    path.addEllipse(QRectF(r));
    ShapePath(path);
}

void TQtCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    QRect r = MapRect(x1, y1, x2, y2);
    QPoint s = Map(x3, y3), e = Map(x4, y4);
    QPointF c = QRectF(r).center();
    double a0 = Angle(c.x(), c.y(), s.x(), s.y());
    double a1 = Angle(c.x(), c.y(), e.x(), e.y());
    double span = a1 - a0;
    if (span <= 0) span += 360.0;
    UsePen();
    painter_.setBrush(Qt::NoBrush);
    painter_.drawArc(r, static_cast<int>(a0 * 16), static_cast<int>(span * 16));
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TQtCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    QRect r = MapRect(x1, y1, x2, y2);
    QPoint s = Map(x3, y3), e = Map(x4, y4);
    QPointF c = QRectF(r).center();
    double a0 = Angle(c.x(), c.y(), s.x(), s.y());
    double a1 = Angle(c.x(), c.y(), e.x(), e.y());
    double span = a1 - a0;
    if (span <= 0) span += 360.0;
    QPainterPath path;
    path.moveTo(c);
    path.arcTo(QRectF(r), a0, span);
    path.closeSubpath();
    ShapePath(path);
}

void TQtCanvas::FillRect(const TRect& rect)
{
    QRect r = MapRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (r.isEmpty() || Brush.Style == bsClear || Unseen(r, 1)) return;
    if (HatchOnBackground()) {
        const QColor background = ToQColor(GetBkColor());
        FillInBands(r, [&](const QRect& band) { painter_.fillRect(band, background); });
    }
    const QBrush brush(ToQColor(Brush.Color), ToQtBrushStyle(Brush.Style));
    FillInBands(r, [&](const QRect& band) { painter_.fillRect(band, brush); });
}

void TQtCanvas::FrameRect(const TRect& rect)
{
    QRect r = MapRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (r.isEmpty()) return;
    QPen pen(ToQColor(Brush.Color));
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter_.setPen(pen);
    penCacheValid_ = false;
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(r.adjusted(0, 0, -1, -1));
}

void TQtCanvas::DrawFocusRect(const TRect& rect)
{
    QRect r = MapRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (r.isEmpty()) return;
    QPen pen(Qt::white);
    pen.setWidth(1);
    pen.setCosmetic(true);
    pen.setStyle(Qt::DotLine);
    painter_.setPen(pen);
    penCacheValid_ = false;
    painter_.setBrush(Qt::NoBrush);
    painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter_.drawRect(r.adjusted(0, 0, -1, -1));
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TQtCanvas::SetPixel(int x, int y, TColor c)
{
    QPoint p = Map(x, y);
    painter_.fillRect(QRect(p, QSize(1, 1)), ToQColor(c));
}

void TQtCanvas::SetFontResolution(int pixelsPerInch)
{
    fontScale_ = pixelsPerInch > 0 ? static_cast<double>(pixelsPerInch) / kPixelsPerInch : 1.0;
    for (FontCache& cache : fontCache_) cache.valid = false;
    metrics_.reset();
}

QFont TQtCanvas::MakeFont(bool mapped) const
{
    // Texts drawn one after another mostly share their font: build it once.
    const double scale = mapped ? std::fabs(MapScaleY()) : 1.0;
    FontCache& cache = fontCache_[mapped ? 1 : 0];
    if (cache.valid && cache.font == Font && cache.scale == scale) return cache.qfont;
    cache.qfont = BuildFont(mapped);
    cache.font = Font;
    cache.scale = scale;
    cache.valid = true;
    cache.metrics.reset();
    return cache.qfont;
}

const QFontMetrics& TQtCanvas::DrawnFontMetrics() const
{
    MakeFont(true);
    FontCache& cache = fontCache_[1];
    if (!cache.metrics) cache.metrics.emplace(cache.qfont);
    return *cache.metrics;
}

QFont TQtCanvas::BuildFont(bool mapped) const
{
    RegisterExtraFonts();
    const UnicodeString family = SubstituteFontName(Font.Name);
    QFont f(QString::fromUtf16(family.data(), static_cast<qsizetype>(family.size())));
    double px = std::fabs(static_cast<double>(Font.Height())) * fontScale_;
    if (mapped) px *= std::fabs(MapScaleY());
    f.setPixelSize(std::max(1, SaturateToInt(px)));
    f.setBold(Font.Style & fsBold);
    f.setItalic(Font.Style & fsItalic);
    f.setUnderline(Font.Style & fsUnderline);
    f.setStrikeOut(Font.Style & fsStrikeOut);
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

void TQtCanvas::TextRun(int x, int y, const UnicodeString& text, const TRect* clip)
{
    QFont font = MakeFont(true);
    const QFontMetrics& fm = DrawnFontMetrics();
    QString s = ToQString(text);
    QPoint p = Map(x, y);
    {
        // Turned text may go any way from its corner: a square about it bounds it.
        const int w = fm.horizontalAdvance(s), h = fm.height();
        const QRect box = Font.Orientation == 0 ? QRect(p, QSize(w, h)) : QRect(p.x() - w - h, p.y() - w - h, 2 * (w + h), 2 * (w + h));
        if (Unseen(box, 2 + h / 2)) return;
    }
    if (!clip && Font.Orientation == 0) {
        // Most texts: drawn at their place, without saving the painter.
        if (Brush.Style == bsSolid)
            painter_.fillRect(QRect(p.x(), p.y(), fm.horizontalAdvance(s), fm.height()), ToQColor(Brush.Color));
        if (!painterFontSet_ || !(painterFont_ == font)) {
            painter_.setFont(font);
            painterFont_ = font;
            painterFontSet_ = true;
        }
        painter_.setPen(ToQColor(Font.Color));
        penCacheValid_ = false;
        painter_.drawText(QPoint(p.x(), p.y() + fm.ascent()), s);
        return;
    }
    painterFontSet_ = false;
    painter_.save();
    if (clip) {
        painter_.setClipRect(MapRect(clip->Left, clip->Top, clip->Right, clip->Bottom), Qt::IntersectClip);
    }
    painter_.translate(p);
    if (Font.Orientation != 0) painter_.rotate(-Font.Orientation / 10.0);
    if (Brush.Style == bsSolid) painter_.fillRect(QRect(0, 0, fm.horizontalAdvance(s), fm.height()), ToQColor(Brush.Color));
    painter_.setFont(font);
    painter_.setPen(ToQColor(Font.Color));
    painter_.drawText(QPoint(0, fm.ascent()), s);
    painter_.restore();
}

void TQtCanvas::TextOut(int x, int y, const UnicodeString& text) { TextRun(x, y, text, nullptr); }

void TQtCanvas::TextRect(const TRect& r, int x, int y, const UnicodeString& text)
{
    if (Brush.Style == bsSolid) FillRect(r);
    TBrushStyle saved = Brush.Style;
    Brush.Style = bsClear;
    TextRun(x, y, text, &r);
    Brush.Style = saved;
}

TSize TQtCanvas::TextExtent(const UnicodeString& text)
{
    if (!metrics_ || !(metricsFont_ == Font)) {
        metrics_.emplace(MakeFont(false));
        metricsFont_ = Font;
        extents_.clear();
    }
    if (const auto known = extents_.find(text); known != extents_.end()) return known->second;
    if (extents_.size() >= 4096) extents_.clear();
    const TSize extent{metrics_->horizontalAdvance(ToQString(text)), metrics_->height()};
    extents_.emplace(text, extent);
    return extent;
}

void TQtCanvas::SetClipRect(const TRect& r)
{
    // The clip stays where it was set on the device whatever the mapping does
    // afterwards, as a printed page's clip does while its origin moves.
    hasClip_ = true;
    deviceClip_ = MapRect(r.Left, r.Top, r.Right, r.Bottom);
    painter_.setClipRect(deviceClip_);
    UpdateShown();
}

void TQtCanvas::ClearClip()
{
    hasClip_ = false;
    painter_.setClipping(false);
    UpdateShown();
}

bool TQtCanvas::GetVisibleBounds(TRect& bounds) const
{
    const QPaintDevice* device = painter_.device();
    if (!device) return false;
    QRect visible(0, 0, device->width(), device->height());
    if (hasClip_) visible = visible.intersected(deviceClip_);
    if (visible.isEmpty()) visible = QRect(visible.topLeft(), QSize(0, 0));
    TPoint a(visible.left(), visible.top()), b(visible.left() + visible.width(), visible.top() + visible.height());
    DPtoLP(a);
    DPtoLP(b);
    // One unit more on each side: the conversion rounds, and what is left out
    // must lie wholly outside.
    bounds = TRect(std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1, std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
    return true;
}
