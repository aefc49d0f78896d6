#include "platform/qt/qt_canvas.h"
#include "platform/saturate.h"

#include "platform/font_substitution.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <numeric>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPointer>
#include <QString>
#include <QTextLayout>
#include <QThread>

namespace {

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
    for (int top = r.top(); top <= r.bottom(); top += 64)
        fill(QRect(r.left(), top, r.width(), std::min(64, r.bottom() - top + 1)));
}

// Writes the pixel value at each single offset and at the two pixels from each
// pair offset, from each of copies places stepBytes apart.
void SetPeriods(uchar* at, qsizetype stepBytes, long long copies, const std::vector<qsizetype>& singles,
                const std::vector<qsizetype>& pairs, QRgb value)
{
    const std::uint64_t twice = (std::uint64_t{value} << 32) | value;
    for (long long k = 0; k < copies; ++k, at += stepBytes) {
        for (const qsizetype offset : singles) std::memcpy(at + offset, &value, sizeof value);
        for (const qsizetype offset : pairs) std::memcpy(at + offset, &twice, sizeof twice);
    }
}

} // namespace

struct TQtCanvas::TLaidOutTable {
    std::deque<TLaidOutFont> fonts;
    // How often a font or a font's texts were forgotten: a canvas that found
    // them looks for them again once this moved.
    std::uint64_t forgotten = 0;
    // Texts in all fonts, and those of them with glyph runs.
    std::size_t texts = 0;
    std::size_t shaped = 0;
    // The application whose fonts the shared table's glyphs were shaped in.
    QPointer<QCoreApplication> application;
    QMetaObject::Connection fontsChanged;

    void Forget()
    {
        fonts.clear();
        ++forgotten;
        texts = 0;
        shaped = 0;
    }
    // Every font's texts go; the fonts stay.
    void ForgetTexts()
    {
        for (TLaidOutFont& f : fonts) f.texts.clear();
        ++forgotten;
        texts = 0;
        shaped = 0;
    }
    // Every text's glyph runs go; the texts stay where they are.
    void ForgetRuns()
    {
        for (TLaidOutFont& f : fonts)
            for (auto& [text, laid] : f.texts) {
                laid.runs.clear();
                laid.runsMade = false;
            }
        shaped = 0;
    }
    void DropOldestFont()
    {
        for (const auto& [text, laid] : fonts.front().texts) shaped -= laid.runsMade ? 1 : 0;
        texts -= fonts.front().texts.size();
        fonts.pop_front();
        ++forgotten;
    }
};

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

QColor ToQColor(TColor c)
{
    TColor rgb = ColorToRGB(c);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TQtCanvas::TQtCanvas(QPaintDevice* device) : painter_(device)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread()) {
        laidOut_ = &SharedLaidOut();
    } else {
        ownLaidOut_ = std::make_unique<TLaidOutTable>();
        laidOut_ = ownLaidOut_.get();
    }
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    MappingChanged();
    UpdateShown();
}

void TQtCanvas::UpdateShown()
{
    visibleBounds_.reset();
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

QPoint TQtCanvas::MapScaled(int x, int y) const
{
    // As LPtoDP maps, with the scale worked out once per mapping. The scales
    // are quotients of nonzero ints, so every mapped value is finite.
    return {RoundFiniteToInt(x * mapScaleX_ + mapOrgX_), RoundFiniteToInt(y * mapScaleY_ + mapOrgY_)};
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
    visibleBounds_.reset();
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
    if (penBuilt_ && Pen == cachedPen_ && scale == cachedPenScale_ && join == cachedPenJoin_) {
        if (!penCacheValid_) painter_.setPen(builtPen_);
        penCacheValid_ = true;
        UsePenMode(Pen.Mode);
        return;
    }
    QColor color = Pen.Mode == pmBlack   ? QColor(Qt::black)
                   : Pen.Mode == pmWhite ? QColor(Qt::white)
                                         : ToQColor(Pen.Color);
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
    builtPen_ = pen;
    penBuilt_ = true;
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
    if (!WritesCommands() && (p.x() == q.x() || p.y() == q.y()) && Pen.Style == psSolid && Pen.Mode == pmCopy &&
        DevicePenWidth() == 1) {
        // A thin solid line along an axis is a run of pixels: one fill, where
        // the line stroker steps pixel by pixel. The stroker leaves out the
        // right or lower end whichever way the line goes; so does the run.
        const QRect run = p.y() == q.y()
                              ? QRect(QPoint(std::min(p.x(), q.x()), p.y()), QPoint(std::max(p.x(), q.x()) - 1, p.y()))
                              : QRect(QPoint(p.x(), std::min(p.y(), q.y())), QPoint(p.x(), std::max(p.y(), q.y()) - 1));
        painter_.fillRect(run, ToQColor(Pen.Color));
        return;
    }
    // One line has no joins: the pen keeps the join it has, and a printed
    // page is not told a new pen between a wave and the line beside it.
    UsePen(penCacheValid_ ? cachedPenJoin_ : Qt::MiterJoin);
    // A thin pen with flat caps leaves the end point undrawn.
    painter_.drawLine(p, q);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TQtCanvas::DrawLines(const std::vector<std::pair<TPoint, TPoint>>& lines)
{
    // The pixels are those of DrawLine line by line. Wider pens and the raster
    // modes take the line-by-line way itself, but for a device that records
    // commands, where wide lines that join become one path.
    if (Pen.Style == psClear || Pen.Mode != pmCopy || DevicePenWidth() != 1) {
        if (Pen.Style != psClear && Pen.Mode == pmCopy && WritesCommands()) StrokeJoined(lines);
        else TCanvas::DrawLines(lines);
        return;
    }
    // Short solid lines wholly inside what shows (the strokes of waves, the
    // dashes of dotted lines) are set as the pixels Qt's stroker gives their
    // shape, all in one go; the rest go to the stroker.
    // A device that records commands gets lines, never pixels set one by one.
    const bool commands = WritesCommands();
    const bool stamps = !commands && Pen.Style == psSolid && !shown_.isNull();
    const bool edges = stamps && EdgeStampsApply();
    // Qt's stroker clips a line that crosses the edge of the device or of the
    // clip, which may move its pixels: such lines go to it.
    QVector<QLine> mapped;
    QVector<QPoint> pixels; // lines one pixel long, on a device that records commands
    std::vector<TPlacedStamp> placed;
    // Room for every line is made on first use, by the kind that needs it.
    std::size_t pixelCount = 0;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const auto& [a, b] : lines) {
        const QPoint p = Map(a.x, a.y), q = Map(b.x, b.y);
        if (p == q) continue;
        // Both ends inside (a reversed QRect's normalized() drops them).
        const int x0 = std::min(p.x(), q.x()), x1 = std::max(p.x(), q.x());
        const int y0 = std::min(p.y(), q.y()), y1 = std::max(p.y(), q.y());
        const QPoint d = q - p;
        if (const std::vector<QPoint>* stamp = stamps ? ShownStamp(p, d, edges) : nullptr) {
            if (stamp->empty()) continue;
            if (placed.empty()) placed.reserve(lines.size());
            placed.push_back({p, stamp});
            pixelCount += stamp->size();
            // The pixels of a line crossing the edges lie inside them.
            left = std::min(left, std::max(x0, shown_.left()));
            right = std::max(right, std::min(x1, shown_.right()));
            top = std::min(top, std::max(y0, shown_.top()));
            bottom = std::max(bottom, std::min(y1, shown_.bottom()));
            continue;
        }
        if (Unseen(QRect(QPoint(x0, y0), QPoint(x1, y1)), 3)) continue;
        // A line one pixel long sets only its first pixel: the dashes of
        // dotted lines are such.
        if (commands && d.manhattanLength() == 1) {
            pixels.push_back(p);
        } else {
            if (mapped.isEmpty()) mapped.reserve(static_cast<qsizetype>(lines.size()));
            mapped.push_back(QLine(p, q));
        }
    }
    if (commands) StrokeDashRuns(mapped);
    if (mapped.isEmpty() && pixels.isEmpty() && placed.empty()) return;
    UsePen();
    // One call each: Qt's stroker carries the end of one line of a batch into
    // the next, which changes the pixels of some pairs of lines.
    for (const QLine& line : mapped) painter_.drawLine(line);
    if (!pixels.isEmpty()) painter_.drawPoints(pixels.constData(), static_cast<int>(pixels.size()));
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!placed.empty())
        SetPixels(placed, pixelCount, QRect(QPoint(left, top), QPoint(right, bottom)), ToQColor(Pen.Color));
}

void TQtCanvas::DrawRepeatedLines(const std::vector<std::pair<TPoint, TPoint>>& head,
                                  const std::vector<std::pair<TPoint, TPoint>>& unit, int step, int count,
                                  const std::vector<std::pair<TPoint, TPoint>>& tail)
{
    // DrawLines sets a short solid line wholly inside what shows as its stamp,
    // with the pen's opaque colour laid over the picture: on an image of 32-bit
    // pixels that is the colour written into the pixels. Lines in one opaque
    // colour give the same picture in any order, so the copies wholly inside
    // go straight into the image, period by period, and so does every other
    // line DrawLines would stamp; only the lines it strokes go to it.
    QPaintDevice* device = painter_.device();
    QImage* image = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    const bool direct = image && step > 0 && !WritesCommands() && Pen.Style == psSolid && Pen.Mode == pmCopy &&
                        DevicePenWidth() == 1 && !shown_.isNull() && image->isDetached() &&
                        (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32 ||
                         image->format() == QImage::Format_ARGB32_Premultiplied) &&
                        painter_.opacity() == 1.0 &&
                        painter_.compositionMode() == QPainter::CompositionMode_SourceOver &&
                        !painter_.worldMatrixEnabled() && image->rect().contains(shown_);
    if (!direct) {
        TCanvas::DrawRepeatedLines(head, unit, step, count, tail);
        return;
    }
    const QRgb value = ToQColor(Pen.Color).rgba();
    uchar* const bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    // Each line DrawLines would set as its stamp goes straight into the image;
    // the rest are gathered for DrawLines. p and q are a and b mapped.
    std::vector<std::pair<TPoint, TPoint>>& stroked = repeatStroked_;
    stroked.clear();
    const bool edges = EdgeStampsApply();
    auto placeMapped = [&](TPoint a, TPoint b, QPoint p, QPoint q) {
        if (p == q) return;
        if (const std::vector<QPoint>* stamp = ShownStamp(p, q - p, edges)) {
            uchar* const origin = bits + p.y() * stride + p.x() * qsizetype{4};
            for (const QPoint& at : *stamp) reinterpret_cast<QRgb*>(origin + at.y() * stride)[at.x()] = value;
            return;
        }
        stroked.push_back({a, b});
    };
    auto place = [&](TPoint a, TPoint b) { placeMapped(a, b, Map(a.x, a.y), Map(b.x, b.y)); };
    auto moved = [](int x, long long shift) {
        return static_cast<int>(std::clamp<long long>(x + shift, INT_MIN, INT_MAX));
    };
    if (count <= 0) {
        for (const auto& [a, b] : head) place(a, b);
        for (const auto& [a, b] : tail) place(a, b);
        if (!stroked.empty()) DrawLines(stroked);
        return;
    }
    if (!unitScale_) {
        // At another scale the copies do not lie whole pixels apart: each
        // copy's lines are mapped as DrawLines maps them. Their rows are the
        // same in every copy and mapped once.
        auto mapX = [this](int x) { return RoundFiniteToInt(x * mapScaleX_ + mapOrgX_); }; // MapScaled's x
        std::vector<int>& rows = repeatRows_;
        rows.clear();
        for (const auto& [a, b] : unit) {
            rows.push_back(MapScaled(0, a.y).y());
            rows.push_back(MapScaled(0, b.y).y());
        }
        for (const auto& [a, b] : head) place(a, b);
        // Whole groups of copies that map to the same pixels moved along
        // (RepeatGroup) and lie inside what shows are set from the first
        // group's pixels; the other copies are mapped one by one.
        TRepeatGroup group;
        long long firstGroup = 0, lastGroup = -1;
        std::vector<QPoint>& pixels = repeatPixels_; // the first group's, relative to its first line's start
        pixels.clear();
        const QPoint origin(mapX(unit.front().first.x), rows[0]);
        if (RepeatGroup(unit, step, count, group)) {
            long long x0 = LLONG_MAX, x1 = LLONG_MIN, y0 = LLONG_MAX, y1 = LLONG_MIN;
            bool stamped = true;
            for (long long k = 0; k < group.copies && stamped; ++k) {
                const long long shift = static_cast<long long>(step) * k;
                for (std::size_t i = 0; i < unit.size(); ++i) {
                    const QPoint p(mapX(moved(unit[i].first.x, shift)), rows[2 * i]);
                    const QPoint q(mapX(moved(unit[i].second.x, shift)), rows[2 * i + 1]);
                    const QPoint d = q - p;
                    if (std::abs(d.x()) > kStampReach || std::abs(d.y()) > kStampReach) {
                        stamped = false;
                        break;
                    }
                    x0 = std::min<long long>({x0, p.x(), q.x()});
                    x1 = std::max<long long>({x1, p.x(), q.x()});
                    y0 = std::min<long long>({y0, p.y(), q.y()});
                    y1 = std::max<long long>({y1, p.y(), q.y()});
                    if (d.isNull()) continue;
                    for (const QPoint& at : Stamp(d)) pixels.push_back(p - origin + at);
                }
            }
            if (stamped && !pixels.empty() && y0 >= shown_.top() && y1 <= shown_.bottom() && x1 <= shown_.right()) {
                const long long shift = group.shift;
                firstGroup = x0 >= shown_.left() ? 0 : (shown_.left() - x0 + shift - 1) / shift;
                lastGroup = std::min<long long>(count / group.copies - 1, (shown_.right() - x1) / shift);
            }
        }
        // Copy k mapped one by one; a line starting where the one before it
        // ended (in its copy or the copy before) takes that end's column.
        bool known = false;
        int lastX = 0, lastColumn = 0;
        auto placeCopy = [&](long long k) {
            const long long shift = static_cast<long long>(step) * k;
            for (std::size_t i = 0; i < unit.size(); ++i) {
                const TPoint a(moved(unit[i].first.x, shift), unit[i].first.y);
                const TPoint b(moved(unit[i].second.x, shift), unit[i].second.y);
                const int pa = known && a.x == lastX ? lastColumn : mapX(a.x);
                const int pb = mapX(b.x);
                known = true;
                lastX = b.x;
                lastColumn = pb;
                placeMapped(a, b, QPoint(pa, rows[2 * i]), QPoint(pb, rows[2 * i + 1]));
            }
        };
        // A group is set whole when its ends at half a pixel map as the first
        // group's do, moved along.
        std::vector<int> tieColumns;
        if (lastGroup >= firstGroup) {
            tieColumns.reserve(group.ties.size());
            for (const int x : group.ties) tieColumns.push_back(mapX(x));
        }
        auto keepsTies = [&](long long g) {
            const long long logical = static_cast<long long>(step) * group.copies * g;
            for (std::size_t i = 0; i < group.ties.size(); ++i)
                if (mapX(static_cast<int>(group.ties[i] + logical)) != tieColumns[i] + group.shift * g) return false;
            return true;
        };
        if (lastGroup >= firstGroup) {
            PeriodOffsets(pixels, stride);
            repeatUnit_.clear();
            repeatUnitStride_ = 0;
        }
        // Runs of whole groups set, runFirst..runLast.
        long long runFirst = -1, runLast = -1;
        auto setRun = [&] {
            if (runFirst < 0) return;
            SetPeriods(bits + origin.y() * stride + (origin.x() + runFirst * group.shift) * qsizetype{4},
                       static_cast<qsizetype>(group.shift) * 4, runLast - runFirst + 1, repeatOffsets_,
                       repeatPairOffsets_, value);
            runFirst = -1;
        };
        for (long long k = 0; k < count;) {
            const long long g = lastGroup >= firstGroup ? k / group.copies : -1;
            if (g >= firstGroup && g <= lastGroup && k % group.copies == 0 && keepsTies(g)) {
                if (runFirst < 0) runFirst = g;
                runLast = g;
                k += group.copies;
                known = false;
                continue;
            }
            setRun();
            placeCopy(k);
            ++k;
        }
        setRun();
        for (const auto& [a, b] : tail) place(a, b);
        if (!stroked.empty()) DrawLines(stroked);
        return;
    }
    // The first copy mapped without saturation: at a scale of one, copy k
    // then lies k * step further along, as long as its logical place fits.
    const long long originX = static_cast<long long>(unit.front().first.x) + mapOrgX_;
    const long long originY = static_cast<long long>(unit.front().first.y) + mapOrgY_;
    long long widest = INT_MIN;
    // The period's lines relative to the first line's start; the pixels and
    // their offsets are worked out again only for another period or stride.
    bool same = repeatUnitStride_ == stride && repeatUnit_.size() == unit.size();
    for (std::size_t i = 0; i < unit.size(); ++i) {
        const auto& [a, b] = unit[i];
        const long long ax = static_cast<long long>(a.x) - unit.front().first.x, ay = a.y - unit.front().first.y;
        const long long bx = static_cast<long long>(b.x) - unit.front().first.x, by = b.y - unit.front().first.y;
        widest = std::max<long long>({widest, a.x, b.x});
        const bool fits = std::max({std::llabs(ax), std::llabs(ay), std::llabs(bx), std::llabs(by)}) <= 4 * kStampReach;
        if (!fits || std::llabs(bx - ax) > kStampReach || std::llabs(by - ay) > kStampReach) {
            TCanvas::DrawRepeatedLines(head, unit, step, count, tail);
            return;
        }
        const QPoint p(static_cast<int>(ax), static_cast<int>(ay)), q(static_cast<int>(bx), static_cast<int>(by));
        same = same && repeatUnit_[i] == std::pair(p, q);
    }
    if (!same) {
        repeatUnit_.clear();
        std::vector<QPoint>& pixels = repeatPixels_; // relative to the first copy's origin
        pixels.clear();
        int left = 0, top = 0, right = 0, bottom = 0;
        for (const auto& [a, b] : unit) {
            const QPoint p(a.x - unit.front().first.x, a.y - unit.front().first.y);
            const QPoint q(b.x - unit.front().first.x, b.y - unit.front().first.y);
            repeatUnit_.emplace_back(p, q);
            if (p == q) continue;
            for (const QPoint& at : Stamp(q - p)) pixels.push_back(p + at);
            left = std::min({left, p.x(), q.x()});
            right = std::max({right, p.x(), q.x()});
            top = std::min({top, p.y(), q.y()});
            bottom = std::max({bottom, p.y(), q.y()});
        }
        PeriodOffsets(pixels, stride);
        repeatUnitStride_ = stride;
        repeatUnitBox_ = pixels.empty() ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }
    const QRect& box = repeatUnitBox_;
    // The copies whose lines all end inside what shows: first..last.
    long long first = 0, last = -1;
    if (!box.isNull() && originY + box.top() >= shown_.top() && originY + box.bottom() <= shown_.bottom()) {
        const long long x0 = originX + box.left(), x1 = originX + box.right();
        first = x0 >= shown_.left() ? 0 : (shown_.left() - x0 + step - 1) / step;
        last = std::min<long long>(count - 1, (shown_.right() - x1) / step);
        if (x1 > shown_.right()) last = -1;
        last = std::min<long long>(last, (static_cast<long long>(INT_MAX) - widest) / step);
    }
    if (last < first) {
        first = 0;
        last = -1;
    }
    // The others, with head and tail, placed line by line.
    for (const auto& [a, b] : head) place(a, b);
    auto placeCopy = [&](long long k) {
        const long long shift = static_cast<long long>(step) * k;
        for (const auto& [a, b] : unit) place(TPoint(moved(a.x, shift), a.y), TPoint(moved(b.x, shift), b.y));
    };
    for (long long k = 0; k < first; ++k) placeCopy(k);
    for (long long k = last + 1; k < count; ++k) placeCopy(k);
    for (const auto& [a, b] : tail) place(a, b);
    if (!stroked.empty()) DrawLines(stroked);
    if (last < first) return;
    SetPeriods(bits + originY * stride + (originX + first * step) * 4, static_cast<qsizetype>(step) * 4,
               last - first + 1, repeatOffsets_, repeatPairOffsets_, value);
}

void TQtCanvas::PeriodOffsets(const std::vector<QPoint>& pixels, qsizetype stride)
{
    // A stamp lists its pixels by row: two side by side in a row are written
    // as one. A pixel two lines share is written twice, as the same value.
    repeatOffsets_.clear();
    repeatPairOffsets_.clear();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const qsizetype offset = pixels[i].y() * stride + pixels[i].x() * qsizetype{4};
        if (i + 1 < pixels.size() && pixels[i + 1] == pixels[i] + QPoint(1, 0)) {
            repeatPairOffsets_.push_back(offset);
            ++i;
        } else {
            repeatOffsets_.push_back(offset);
        }
    }
}

bool TQtCanvas::RepeatGroup(const std::vector<std::pair<TPoint, TPoint>>& unit, int step, int count,
                            TRepeatGroup& group) const
{
    // The scale in lowest terms, v / w.
    long long v = GetViewportExt().cx, w = GetWindowExt().cx;
    if (w < 0) {
        v = -v;
        w = -w;
    }
    if (v <= 0 || w == 0 || step <= 0 || unit.empty()) return false;
    const long long common = std::gcd(v, w);
    v /= common;
    w /= common;
    if (v > (1 << 20) || w > (1 << 20)) return false;
    // x * v / w moves by whole pixels when x moves by a multiple of w: after
    // copies copies.
    group.copies = w / std::gcd<long long>(step, w);
    group.shift = static_cast<long long>(step) * group.copies / w * v;
    if (count / group.copies < 2 || group.copies * static_cast<long long>(unit.size()) > 1024) return false;
    long long lo = LLONG_MAX, hi = LLONG_MIN;
    for (const auto& [a, b] : unit) {
        lo = std::min<long long>({lo, a.x, b.x});
        hi = std::max<long long>({hi, a.x, b.x});
    }
    hi += static_cast<long long>(step) * (count - 1);
    if (hi > INT_MAX) return false;
    // The mapping computes x * s + o in doubles, s the scale rounded. Its
    // exact value is a multiple of 1 / w from the origin, so one that is not
    // a whole pixel and a half lies at least 1 / (2w) from where the rounding
    // turns; the computed value lies within (|x s| + |o|) 2^-51 of it, less
    // than that while (|x s| + |o|) w < 2^50. Such a value rounds as the exact
    // one does, which moves by whole pixels with x. Ends at a pixel and a half
    // may round either way: each group's are mapped and compared.
    const double reach = static_cast<double>(std::max(std::llabs(lo), std::llabs(hi))) * std::fabs(mapScaleX_) * 1.01 +
                         std::fabs(static_cast<double>(mapOrgX_)) + 2;
    if (reach >= 0x1p30 || reach * static_cast<double>(w) >= 0x1p46) return false;
    group.ties.clear();
    for (long long k = 0; k < group.copies; ++k)
        for (const auto& [a, b] : unit)
            for (const long long x : {static_cast<long long>(a.x) + step * k, static_cast<long long>(b.x) + step * k}) {
                // x v / w is a whole number and a half when 2 x v is an odd multiple of w.
                const long long twice = (2 * x * v) % (2 * w);
                if ((twice + 2 * w) % (2 * w) == w) group.ties.push_back(static_cast<int>(x));
            }
    // A line mostly starts where the one before it ends: each end once.
    std::sort(group.ties.begin(), group.ties.end());
    group.ties.erase(std::unique(group.ties.begin(), group.ties.end()), group.ties.end());
    return true;
}

// The learned stamps, by shape: each published once, read without a lock by
// every canvas on any thread.
struct TQtCanvas::TLearnedStamps {
    std::mutex learning;
    std::unique_ptr<std::vector<QPoint>> owned[kStampShapes];
    std::atomic<const std::vector<QPoint>*> known[kStampShapes] = {};
};

TQtCanvas::TLearnedStamps& TQtCanvas::LearnedStamps()
{
    static TLearnedStamps stamps;
    return stamps;
}

const std::vector<QPoint>& TQtCanvas::Stamp(QPoint d)
{
    if (const std::vector<QPoint>* known = LearnedStamps().known[StampKey(d)].load(std::memory_order_acquire))
        return *known;
    return LearnStamp(d);
}

const std::vector<QPoint>& TQtCanvas::LearnStamp(QPoint d)
{
    const std::size_t key = StampKey(d);
    TLearnedStamps& learned = LearnedStamps();
    const std::lock_guard<std::mutex> lock(learned.learning);
    if (learned.owned[key]) return *learned.owned[key];
    // With whole coordinates the stroker's pixels move with the line, so the
    // pixels of a line drawn well inside the scratch serve every place: the
    // stroker clips lines that come near the device's edge.
    const QPoint centre(kStampReach + 20, kStampReach + 20);
    learned.owned[key] = std::make_unique<std::vector<QPoint>>(StrokedPixels(centre, d));
    learned.known[key].store(learned.owned[key].get(), std::memory_order_release);
    return *learned.owned[key];
}

std::vector<QPoint> TQtCanvas::StrokedPixels(QPoint at, QPoint d)
{
    // Qt's stroker draws the line once on a scratch image of kEdgeStampSide
    // pixels each way.
    const int side = kEdgeStampSide;
    QImage scratch(side, side, QImage::Format_RGB32);
    scratch.fill(Qt::white);
    {
        QPainter painter(&scratch);
        QPen pen(Qt::black);
        pen.setWidth(1);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawLine(at, at + d);
    }
    std::vector<QPoint> pixels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (scratch.pixel(x, y) != QColor(Qt::white).rgb()) pixels.emplace_back(x - at.x(), y - at.y());
    return pixels;
}

// The learned edge stamps, by the place of the start and then by shape: each
// block and each stamp published once, read without a lock.
struct TQtCanvas::TLearnedEdgeStamps {
    struct TBlock {
        std::unique_ptr<std::vector<QPoint>> owned[kStampShapes];
        std::atomic<const std::vector<QPoint>*> known[kStampShapes] = {};
    };
    std::mutex learning;
    std::unique_ptr<TBlock> owned[kEdgeCodes * kEdgeCodes];
    std::atomic<const TBlock*> known[kEdgeCodes * kEdgeCodes] = {};
};

TQtCanvas::TLearnedEdgeStamps& TQtCanvas::LearnedEdgeStamps()
{
    static TLearnedEdgeStamps stamps;
    return stamps;
}

namespace {

// Where a line's start p lies along one axis of a device n pixels long (at
// least TQtCanvas's edge stamp side), the line reaching from lo to hi and
// crossing at most one of the axis's edges: code 0 when it crosses neither,
// else by the edge and the start's distance from it; and where the start goes
// on the scratch image of side pixels to lie as far from the same edge.
struct TAxisPlace {
    std::size_t code = 0;
    int at = 0;
};

TAxisPlace AxisPlace(int p, int lo, int hi, int n, int reach, int side)
{
    if (lo >= 0 && hi < n) return {0, reach + 20};
    if (lo < 0) return {static_cast<std::size_t>(1 + p + reach), p};
    const int fromEnd = p - (n - 1);
    return {static_cast<std::size_t>(2 + 3 * reach + fromEnd), side - 1 + fromEnd};
}

} // namespace

const std::vector<QPoint>& TQtCanvas::EdgeStamp(QPoint p, QPoint d, QSize device)
{
    static const std::vector<QPoint> none;
    const QPoint q = p + d;
    const int x0 = std::min(p.x(), q.x()), x1 = std::max(p.x(), q.x());
    const int y0 = std::min(p.y(), q.y()), y1 = std::max(p.y(), q.y());
    // Wholly outside, a line sets nothing.
    if (x1 < 0 || x0 >= device.width() || y1 < 0 || y0 >= device.height()) return none;
    const TAxisPlace x = AxisPlace(p.x(), x0, x1, device.width(), kStampReach, kEdgeStampSide);
    const TAxisPlace y = AxisPlace(p.y(), y0, y1, device.height(), kStampReach, kEdgeStampSide);
    const std::size_t place = x.code * kEdgeCodes + y.code;
    if (const TLearnedEdgeStamps::TBlock* block = LearnedEdgeStamps().known[place].load(std::memory_order_acquire))
        if (const std::vector<QPoint>* known = block->known[StampKey(d)].load(std::memory_order_acquire))
            return *known;
    return LearnEdgeStamp(place, d, QPoint(x.at, y.at));
}

const std::vector<QPoint>& TQtCanvas::LearnEdgeStamp(std::size_t place, QPoint d, QPoint at)
{
    TLearnedEdgeStamps& learned = LearnedEdgeStamps();
    const std::lock_guard<std::mutex> lock(learned.learning);
    if (!learned.owned[place]) {
        learned.owned[place] = std::make_unique<TLearnedEdgeStamps::TBlock>();
        learned.known[place].store(learned.owned[place].get(), std::memory_order_release);
    }
    TLearnedEdgeStamps::TBlock& block = *learned.owned[place];
    const std::size_t key = StampKey(d);
    if (!block.owned[key]) {
        block.owned[key] = std::make_unique<std::vector<QPoint>>(StrokedPixels(at, d));
        block.known[key].store(block.owned[key].get(), std::memory_order_release);
    }
    return *block.owned[key];
}

bool TQtCanvas::EdgeStampsApply() const
{
    const QPaintDevice* device = painter_.device();
    return device && device->devType() == QInternal::Image && !hasClip_ && !painter_.hasClipping() &&
           !painter_.worldMatrixEnabled() && shown_.width() >= kEdgeStampSide && shown_.height() >= kEdgeStampSide;
}

const std::vector<QPoint>* TQtCanvas::ShownStamp(QPoint p, QPoint d, bool edges) const
{
    if (std::abs(d.x()) > kStampReach || std::abs(d.y()) > kStampReach) return nullptr;
    const QPoint q = p + d;
    if (std::min(p.x(), q.x()) >= shown_.left() && std::max(p.x(), q.x()) <= shown_.right() &&
        std::min(p.y(), q.y()) >= shown_.top() && std::max(p.y(), q.y()) <= shown_.bottom())
        return &Stamp(d);
    // Without a clip, what shows is the whole image.
    return edges ? &EdgeStamp(p, d, shown_.size()) : nullptr;
}

void TQtCanvas::SetPixels(const std::vector<TPlacedStamp>& placed, std::size_t pixelCount, const QRect& box,
                          const QColor& color)
{
    // Pixels spread over a box not much larger than their number go through
    // one transparent image of the box, which Qt lays over the picture in one
    // pass; a scattered few go as points.
    if (static_cast<qint64>(box.width()) * box.height() > 32 * static_cast<qint64>(pixelCount) + 4096) {
        std::vector<QPoint> pixels;
        pixels.reserve(pixelCount);
        for (const TPlacedStamp& s : placed)
            for (const QPoint& at : *s.stamp) pixels.push_back(s.at + at);
        QPen pen(color);
        pen.setWidth(1);
        pen.setCosmetic(true);
        painter_.setPen(pen);
        penCacheValid_ = false;
        painter_.drawPoints(pixels.data(), static_cast<int>(pixels.size()));
        return;
    }
    QImage layer(box.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    const QRgb value = color.rgba();
    uchar* const bits = layer.bits();
    const qsizetype stride = layer.bytesPerLine();
    for (const TPlacedStamp& s : placed) {
        uchar* const origin = bits + (s.at.y() - box.top()) * stride + (s.at.x() - box.left()) * qsizetype{4};
        for (const QPoint& at : *s.stamp) reinterpret_cast<QRgb*>(origin + at.y() * stride)[at.x()] = value;
    }
    painter_.drawImage(box.topLeft(), layer);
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
}

const QFont& TQtCanvas::MakeFont(bool mapped) const
{
    // Texts drawn one after another mostly share their font: build it once.
    // Labels in their several colours share it too: BuildFont reads the
    // font's height, style and name only.
    const double scale = mapped ? std::fabs(mapScaleY_) : 1.0;
    FontCache& cache = fontCache_[mapped ? 1 : 0];
    if (cache.valid && cache.font.Height() == Font.Height() && cache.font.Style == Font.Style && cache.scale == scale &&
        cache.font.Name == Font.Name)
        return cache.qfont;
    cache.qfont = BuildFont(mapped);
    cache.font = Font;
    cache.scale = scale;
    cache.valid = true;
    cache.metrics.reset();
    cache.height = -1;
    cache.ascent = -1;
    cache.laidOut = nullptr;
    cache.lastText = nullptr;
    return cache.qfont;
}

const QFontMetrics& TQtCanvas::DrawnFontMetrics() const
{
    MakeFont(true);
    FontCache& cache = fontCache_[1];
    if (!cache.metrics) cache.metrics.emplace(cache.qfont);
    return *cache.metrics;
}

int TQtCanvas::DrawnFontHeight() const
{
    const QFontMetrics& metrics = DrawnFontMetrics();
    FontCache& cache = fontCache_[1];
    if (cache.height < 0) cache.height = metrics.height();
    return cache.height;
}

int TQtCanvas::DrawnFontAscent() const
{
    const QFontMetrics& metrics = DrawnFontMetrics();
    FontCache& cache = fontCache_[1];
    if (cache.ascent < 0) cache.ascent = metrics.ascent();
    return cache.ascent;
}

QFont TQtCanvas::BuildFont(bool mapped) const
{
    RegisterExtraFonts();
    const UnicodeString family = SubstituteFontName(Font.Name);
    QFont f(ToQString(family));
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

std::shared_ptr<TTextWidthTable::Font> TQtCanvas::SharedWidths(const QFont& font) const
{
    // Widths are measured by the font's own metrics, not the device's: the
    // font as built and the resolution its size was taken at say all they
    // depend on.
    const QString family = font.family();
    TTextWidthFont key;
    key.family.assign(reinterpret_cast<const char16_t*>(family.utf16()), static_cast<std::size_t>(family.size()));
    key.pixelSize = font.pixelSize();
    key.weight = static_cast<int>(font.weight());
    key.italic = font.italic();
    key.underline = font.underline();
    key.strikeOut = font.strikeOut();
    key.resolution = static_cast<int>(std::lround(fontScale_ * kPixelsPerInch));
    return TTextWidthTable::ForFont(key);
}

TQtCanvas::TLaidOutTable& TQtCanvas::SharedLaidOut()
{
    // Never destroyed: the glyph runs hold Qt's font engines, which must not
    // be let go after the application.
    static TLaidOutTable* const table = new TLaidOutTable;
    QCoreApplication* const application = QCoreApplication::instance();
    if (table->application != application) {
        table->Forget();
        QObject::disconnect(table->fontsChanged);
        table->application = application;
        if (auto* gui = qobject_cast<QGuiApplication*>(application))
            table->fontsChanged =
                QObject::connect(gui, &QGuiApplication::fontDatabaseChanged, gui, [] { table->Forget(); });
    }
    return *table;
}

void TQtCanvas::ForgetLaidOutTexts() { SharedLaidOut().Forget(); }

std::size_t TQtCanvas::LaidOutTextCount()
{
    std::size_t count = 0;
    for (const TLaidOutFont& f : SharedLaidOut().fonts) count += f.texts.size();
    return count;
}

std::size_t TQtCanvas::ShapedTextCount()
{
    std::size_t count = 0;
    for (const TLaidOutFont& f : SharedLaidOut().fonts)
        for (const auto& [text, laid] : f.texts) count += laid.runsMade ? 1 : 0;
    return count;
}

TQtCanvas::TLaidOutFont& TQtCanvas::LaidOutFont(bool mapped) const
{
    const QFont& font = MakeFont(mapped);
    FontCache& cache = fontCache_[mapped ? 1 : 0];
    TLaidOutTable& table = *laidOut_;
    if (cache.laidOut && cache.laidOutForgotten == table.forgotten) return *cache.laidOut;
    const int resolution = static_cast<int>(std::lround(fontScale_ * kPixelsPerInch));
    cache.laidOut = nullptr;
    cache.lastText = nullptr;
    for (TLaidOutFont& f : table.fonts)
        if (f.resolution == resolution && f.font == font) cache.laidOut = &f;
    if (!cache.laidOut) {
        if (table.fonts.size() >= kLaidOutFonts) table.DropOldestFont();
        QFontMetrics metrics(font);
        const int height = metrics.height();
        table.fonts.push_back(TLaidOutFont{font, resolution, std::move(metrics), height, {}, SharedWidths(font)});
        cache.laidOut = &table.fonts.back();
    }
    cache.laidOutForgotten = table.forgotten;
    return *cache.laidOut;
}

TQtCanvas::TLaidOutText& TQtCanvas::LaidOut(bool mapped, const UnicodeString& text) const
{
    TLaidOutFont& font = LaidOutFont(mapped);
    FontCache& cache = fontCache_[mapped ? 1 : 0];
    // A label is measured for its place, for its lines and once more as a
    // line before it is drawn; the empty text between measures line heights.
    if (cache.lastText && cache.lastText->first == text) return cache.lastText->second;
    auto& texts = font.texts;
    auto known = texts.find(text);
    if (known == texts.end()) {
        if (laidOut_->texts >= kLaidOutTexts) {
            laidOut_->ForgetTexts();
            cache.laidOutForgotten = laidOut_->forgotten;
        }
        ++laidOut_->texts;
        TLaidOutText laid;
        TTextWidthTable::Font& shared = *font.sharedWidths;
        laid.width = TTextWidthTable::Find(shared, text);
        if (laid.width < 0) {
            laid.width = font.metrics.horizontalAdvance(ToQString(text));
            TTextWidthTable::Store(shared, text, laid.width);
        }
        known = texts.emplace(text, std::move(laid)).first;
    }
    if (!text.empty()) cache.lastText = &*known;
    return known->second;
}

const QList<QGlyphRun>& TQtCanvas::GlyphRuns(const QFont& font, const UnicodeString& text, TLaidOutText& laid) const
{
    if (laid.runsMade) return laid.runs;
    if (laidOut_->shaped >= kShapedTexts) laidOut_->ForgetRuns();
    ++laidOut_->shaped;
    // One line, never wrapped, left to right as the painter's own text is, so
    // the glyphs and their places are those the painter shapes for the text.
    QTextLayout layout(ToQString(text), font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(1e7);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    if (line.isValid()) {
        // Glyph places are kept from the baseline, where the painter puts them.
        const qreal baseline = line.ascent();
        laid.runs = layout.glyphRuns();
        for (QGlyphRun& run : laid.runs) {
            QList<QPointF> places = run.positions();
            for (QPointF& q : places) q.ry() -= baseline;
            run.setPositions(places);
        }
    }
    laid.runsMade = true;
    return laid.runs;
}

void TQtCanvas::TextRun(int x, int y, const UnicodeString& text, const TRect* clip)
{
    const QFont& font = MakeFont(true);
    const QPoint p = Map(x, y);
    const int h = DrawnFontHeight();
    if (Font.Orientation == 0 && !shown_.isNull()) {
        // Texts wholly above, below or right of what shows are left out before
        // they are measured: a width never moves them into view.
        const int margin = 2 + h / 2;
        if (p.y() + h - 1 + margin < shown_.top() || p.y() - margin > shown_.bottom() ||
            p.x() - margin > shown_.right())
            return;
    }
    TLaidOutText& laid = LaidOut(true, text);
    const int w = laid.width;
    {
        // Turned text may go any way from its corner: a square about it bounds it.
        const QRect box = Font.Orientation == 0 ? QRect(p, QSize(w, h))
                                                : QRect(p.x() - w - h, p.y() - w - h, 2 * (w + h), 2 * (w + h));
        if (Unseen(box, 2 + h / 2)) return;
    }
    if (!clip && Font.Orientation == 0) {
        // Most texts: drawn at their place, without saving the painter.
        if (Brush.Style == bsSolid) painter_.fillRect(QRect(p.x(), p.y(), w, h), ToQColor(Brush.Color));
        if (!painterFontSet_ || !(painterFont_ == font)) {
            painter_.setFont(font);
            painterFont_ = font;
            painterFontSet_ = true;
        }
        if (!textPenMade_ || textPenColor_ != Font.Color) {
            textPen_ = QPen(ToQColor(Font.Color));
            textPenColor_ = Font.Color;
            textPenMade_ = true;
        }
        painter_.setPen(textPen_);
        penCacheValid_ = false;
        if (font.underline() || font.strikeOut()) {
            // The painter draws the lines under and through a text from its
            // own measure of the text: such texts go to it whole.
            painter_.drawText(QPoint(p.x(), p.y() + DrawnFontAscent()), ToQString(text));
            return;
        }
        const QPointF baseline(p.x(), p.y() + DrawnFontAscent());
        for (const QGlyphRun& run : GlyphRuns(font, text, laid)) painter_.drawGlyphRun(baseline, run);
        return;
    }
    const QString s = ToQString(text);
    painterFontSet_ = false;
    painter_.save();
    if (clip) {
        painter_.setClipRect(MapRect(clip->Left, clip->Top, clip->Right, clip->Bottom), Qt::IntersectClip);
    }
    painter_.translate(p);
    if (Font.Orientation != 0) painter_.rotate(-Font.Orientation / 10.0);
    if (Brush.Style == bsSolid) painter_.fillRect(QRect(0, 0, w, h), ToQColor(Brush.Color));
    painter_.setFont(font);
    painter_.setPen(ToQColor(Font.Color));
    painter_.drawText(QPoint(0, DrawnFontAscent()), s);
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
    // Measured in the unzoomed font, through the same tables as drawn texts:
    // at a zoom of one the text measured for a label is the text drawn.
    const TLaidOutText& laid = LaidOut(false, text);
    return {laid.width, LaidOutFont(false).height};
}

// The height of every text is the font's line height, as TextExtent gives it.
int TQtCanvas::TextHeight(const UnicodeString&) { return LaidOutFont(false).height; }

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

bool TQtCanvas::RepaintsShapesOver() const
{
    // Without smoothing, Qt's raster engine sets the pixels a shape covers to
    // its opaque colours, whatever they held.
    return painter_.isActive() && !WritesCommands() && !painter_.testRenderHint(QPainter::Antialiasing) &&
           painter_.opacity() == 1.0;
}

bool TQtCanvas::GetVisibleBounds(TRect& bounds) const
{
    if (visibleBounds_) {
        bounds = *visibleBounds_;
        return true;
    }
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
    visibleBounds_ = bounds;
    return true;
}
