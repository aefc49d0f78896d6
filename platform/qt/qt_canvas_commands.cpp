// The Qt canvas on a device that records commands (a printer, a PDF file):
// every call becomes output, so what many calls draw goes out in few. Dotted
// lines give runs of equal dashes at an equal step, which go out as one dashed
// line; wavy lines give lines that join end to start, which go out as one
// path. Each keeps exactly the shapes of the calls: a renderer may only decide
// pixels on their edges otherwise.
#include "platform/qt/qt_canvas.h"

#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>

namespace {

// A dash of a dotted line, or a square of a wide one, lying along an axis:
// from start, length long, on the row (or column) at, across thick.
struct TDash {
    bool along = false;
    bool vertical = false;
    int at = 0;
    int across = 0;
    int start = 0;
    int length = 0;
};

// A run shorter than this gains nothing from a pen of its own.
constexpr std::size_t kShortestRun = 3;

// Calls run(first, count, step) for each run of dashes on one line, of one
// length and thickness, each starting one step (longer than a dash) after
// the one before, and marks them taken.
template <typename Run>
void ForEachRun(const std::vector<TDash>& dashes, std::vector<char>& taken, Run run)
{
    std::size_t i = 0;
    while (i < dashes.size()) {
        const TDash& a = dashes[i];
        std::size_t j = i + 1;
        qint64 step = 0;
        if (a.along && !taken[i] && j < dashes.size()) {
            step = static_cast<qint64>(dashes[j].start) - a.start;
            auto continues = [&](std::size_t k) {
                const TDash& b = dashes[k];
                return !taken[k] && b.along && b.vertical == a.vertical && b.at == a.at && b.across == a.across &&
                       b.length == a.length && static_cast<qint64>(b.start) - dashes[k - 1].start == step;
            };
            if (step > a.length) {
                while (j < dashes.size() && continues(j)) ++j;
            }
        }
        if (j - i < kShortestRun) {
            ++i;
            continue;
        }
        run(i, j - i, step);
        std::fill(taken.begin() + static_cast<std::ptrdiff_t>(i), taken.begin() + static_cast<std::ptrdiff_t>(j), 1);
        i = j;
    }
}

// The dash pattern, in device units, of dashes length long every step, each
// drawn with the inner pattern (none: solid). A dashed line starts its
// pattern anew at each dash, as each dash drawn on its own does.
QList<qreal> RunPattern(const QList<qreal>& inner, int length, qint64 step)
{
    QList<qreal> out;
    if (inner.isEmpty()) {
        out << length << static_cast<qreal>(step - length);
        return out;
    }
    qreal t = 0;
    for (qsizetype k = 0; t < length; ++k) {
        const qreal part = std::min<qreal>(inner[k % inner.size()], length - t);
        out << part;
        t += part;
    }
    if (out.size() % 2 == 1) out << static_cast<qreal>(step - length);
    else out.back() += static_cast<qreal>(step - length);
    return out;
}

template <typename T>
void DropTaken(QVector<T>& items, const std::vector<char>& taken)
{
    qsizetype kept = 0;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (!taken[static_cast<std::size_t>(i)]) items[kept++] = items[i];
    items.resize(kept);
}

} // namespace

bool TQtCanvas::WritesCommands() const
{
    const QPaintEngine* engine = painter_.paintEngine();
    return engine && engine->type() != QPaintEngine::Raster;
}

void TQtCanvas::StrokeDashRuns(QVector<QLine>& lines)
{
    std::vector<TDash> dashes(static_cast<std::size_t>(lines.size()));
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        const QLine& l = lines[static_cast<qsizetype>(i)];
        if (l.y1() == l.y2() && l.x2() > l.x1()) dashes[i] = {true, false, l.y1(), 0, l.x1(), l.x2() - l.x1()};
        else if (l.x1() == l.x2() && l.y2() > l.y1()) dashes[i] = {true, true, l.x1(), 0, l.y1(), l.y2() - l.y1()};
    }
    std::vector<char> taken(dashes.size(), 0);
    bool any = false;
    QPen plain;
    QList<qreal> inner;
    ForEachRun(dashes, taken, [&](std::size_t first, std::size_t count, qint64 step) {
        if (!any) {
            UsePen();
            plain = painter_.pen();
            if (plain.style() != Qt::SolidLine) inner = plain.dashPattern();
            any = true;
        }
        const TDash& a = dashes[first];
        // A one-pixel pen measures its pattern in pixels.
        QPen pen = plain;
        pen.setDashPattern(RunPattern(inner, a.length, step));
        painter_.setPen(pen);
        const int end = static_cast<int>(a.start + static_cast<qint64>(count - 1) * step + a.length);
        painter_.drawLine(a.vertical ? QLine(a.at, a.start, a.at, end) : QLine(a.start, a.at, end, a.at));
    });
    if (!any) return;
    penCacheValid_ = false;
    DropTaken(lines, taken);
}

void TQtCanvas::StrokeJoined(const std::vector<std::pair<TPoint, TPoint>>& lines)
{
    const int width = DevicePenWidth();
    const int margin = width + 2;
    std::vector<QPolygon> runs; // the lines that join, each run its corners
    bool joined = false;        // the last run ends where the last kept line ended
    // Lines that join share their points: each is mapped once.
    TPoint lastLogical;
    QPoint lastMapped;
    bool mappedAny = false;
    for (const auto& [a, b] : lines) {
        const QPoint p = mappedAny && a == lastLogical ? lastMapped : Map(a.x, a.y);
        const QPoint q = Map(b.x, b.y);
        lastLogical = b;
        lastMapped = q;
        mappedAny = true;
        if (p == q) continue; // draws nothing, and the next line starts where this one did
        if (Unseen(QRect(p, q).normalized(), margin)) {
            joined = false;
            continue;
        }
        if (joined && p == runs.back().back()) {
            QPolygon& run = runs.back();
            // A line that goes on straight ahead lengthens the last line: the
            // flanks of a wave run on through its middle line, half its corners.
            const QPoint start = run[run.size() - 2], end = run.back();
            const qint64 ux = end.x() - start.x(), uy = end.y() - start.y();
            const qint64 vx = q.x() - end.x(), vy = q.y() - end.y();
            if (ux * vy == uy * vx && ux * vx + uy * vy > 0) run.back() = q;
            else run << q;
            continue;
        }
        runs.push_back(QPolygon() << p << q);
        joined = true;
    }
    if (runs.empty()) return;
    // A wide pen's round caps at every line end cover its corners; round joins
    // cover the same where lines meet in one path.
    UsePen(Qt::RoundJoin);
    painter_.setBrush(Qt::NoBrush);
    QPainterPath path;
    std::vector<TLatticeRun> lattice;
    for (const QPolygon& run : runs) {
        TLatticeRun inner;
        if (!LatticeRun(run, width, inner)) {
            path.addPolygon(QPolygonF(run));
            continue;
        }
        // The first and last lines stay in device units, the corners between
        // them go out in the lattice's units.
        path.moveTo(run[0]);
        path.lineTo(run[1]);
        path.moveTo(run[run.size() - 2]);
        path.lineTo(run.back());
        lattice.push_back(std::move(inner));
    }
    if (!path.isEmpty()) painter_.drawPath(path);
    for (const TLatticeRun& run : lattice) {
        const QPen pen = painter_.pen();
        painter_.save();
        painter_.translate(run.Origin);
        painter_.scale(run.Unit, run.Unit);
        QPen scaled = pen;
        scaled.setWidth(width / run.Unit);
        painter_.setPen(scaled);
        painter_.drawPolyline(run.Corners);
        painter_.restore();
    }
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

bool TQtCanvas::LatticeRun(const QPolygon& run, int width, TLatticeRun& out)
{
    // Only long runs repay the change of mapping they need.
    constexpr qsizetype kShortest = 16;
    if (run.size() < kShortest) return false;
    const QPoint origin = run[1];
    std::int64_t unit = width;
    for (qsizetype i = 2; i + 1 < run.size() && unit > 1; ++i) {
        unit = std::gcd(unit, std::abs(static_cast<std::int64_t>(run[i].x()) - origin.x()));
        unit = std::gcd(unit, std::abs(static_cast<std::int64_t>(run[i].y()) - origin.y()));
    }
    if (unit < 2) return false;
    out.Origin = origin;
    out.Unit = static_cast<int>(unit);
    out.Corners.clear();
    out.Corners.reserve(run.size() - 2);
    for (qsizetype i = 1; i + 1 < run.size(); ++i)
        out.Corners << QPoint(static_cast<int>((run[i].x() - origin.x()) / unit),
                              static_cast<int>((run[i].y() - origin.y()) / unit));
    return true;
}

void TQtCanvas::FillRects(const std::vector<TRect>& rects)
{
    if (Brush.Style == bsClear || rects.empty()) return;
    if (!WritesCommands() || Brush.Style != bsSolid) {
        TCanvas::FillRects(rects);
        return;
    }
    QVector<QRect> mapped;
    mapped.reserve(static_cast<qsizetype>(rects.size()));
    for (const TRect& rect : rects) {
        const QRect r = MapRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
        if (!r.isEmpty() && !Unseen(r, 1)) mapped.push_back(r);
    }
    if (mapped.isEmpty()) return;
    // Rows, then columns, of equal boxes at an equal step: each run one line
    // of a pen as thick as a box, with flat ends, dashed a box long.
    const QColor color = ToQColor(Brush.Color);
    for (bool vertical : {false, true}) {
        std::vector<TDash> dashes(static_cast<std::size_t>(mapped.size()));
        for (std::size_t i = 0; i < dashes.size(); ++i) {
            const QRect& r = mapped[static_cast<qsizetype>(i)];
            dashes[i] = vertical ? TDash{true, true, r.x(), r.width(), r.y(), r.height()}
                                 : TDash{true, false, r.y(), r.height(), r.x(), r.width()};
        }
        std::vector<char> taken(dashes.size(), 0);
        bool any = false;
        ForEachRun(dashes, taken, [&](std::size_t first, std::size_t count, qint64 step) {
            const TDash& a = dashes[first];
            QPen pen(color);
            pen.setWidth(a.across);
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::MiterJoin);
            // Patterns count in pen widths.
            pen.setDashPattern(
                {static_cast<qreal>(a.length) / a.across, static_cast<qreal>(step - a.length) / a.across});
            painter_.setPen(pen);
            const qreal middle = a.at + a.across / 2.0;
            const qreal end = static_cast<qreal>(a.start + static_cast<qint64>(count - 1) * step + a.length);
            painter_.drawLine(vertical ? QLineF(middle, a.start, middle, end) : QLineF(a.start, middle, end, middle));
            any = true;
        });
        if (any) {
            penCacheValid_ = false;
            DropTaken(mapped, taken);
        }
    }
    if (mapped.isEmpty()) return;
    UseNoPen();
    UseBrush();
    painter_.drawRects(mapped.constData(), static_cast<int>(mapped.size()));
}
