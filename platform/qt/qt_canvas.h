// The Qt backend of TCanvas: a QPainter on a paint device (the document window's
// screen image, a picture, a print preview page, the printer).
//
// Logical coordinates are mapped to device pixels here and drawn with an identity
// transform, so the pixel rules of the charts hold exactly at every zoom.
#pragma once

#include "platform/canvas.h"
#include "platform/qt/qt_values.h"
#include "platform/saturate.h"
#include "platform/text_widths.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QList>
#include <QPolygon>

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>

#include <optional>
#include <QPainter>
#include <unordered_map>

class QPaintDevice;

// SaturateToInt of a finite value, rounded half away from zero as lround
// rounds it, without the library calls that take a third of a zoomed wave's
// time: inside the int range the conversion takes the whole part toward
// zero, and the fraction left is exact.
inline int RoundFiniteToInt(double v)
{
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    long long r = static_cast<long long>(v);
    const double fraction = v - static_cast<double>(r);
    if (fraction >= 0.5) ++r;
    else if (fraction <= -0.5) --r;
    return static_cast<int>(r);
}

class TQtCanvas : public TCanvas {
public:
    explicit TQtCanvas(QPaintDevice* device);
    ~TQtCanvas() override;

    QPainter& Painter() { return painter_; }
    // The resolution font sizes are taken at on this device: a font of 9
    // points is 12 pixels high at the screen's 96 and 150 at a printer's 1200,
    // and text measures in those pixels. 96 unless set.
    void SetFontResolution(int pixelsPerInch);

    void Polyline(const std::vector<TPoint>& points) override;
    void Polygon(const std::vector<TPoint>& points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    using TCanvas::Rectangle;
    void RoundRect(int left, int top, int right, int bottom, int rx, int ry) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    using TCanvas::Ellipse;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void FillRect(const TRect& r) override;
    void FrameRect(const TRect& r) override;
    void DrawFocusRect(const TRect& r) override;
    void SetPixel(int x, int y, TColor c) override;
    void TextOut(int x, int y, const UnicodeString& text) override;
    void TextRect(const TRect& r, int x, int y, const UnicodeString& text) override;
    TSize TextExtent(const UnicodeString& text) override;
    int TextHeight(const UnicodeString& text) override;
    void SetClipRect(const TRect& r) override;
    void ClearClip() override;
    bool GetVisibleBounds(TRect& bounds) const override;
    // On Qt's raster engine (images), without smoothing.
    bool RepaintsShapesOver() const override;
    // On a device that records commands (printer, PDF), rectangles in one
    // brush go out as one fill; on an image, each as FillRect fills it.
    void FillRects(const std::vector<TRect>& rects) override;

protected:
    void TextRun(int x, int y, const UnicodeString& text, const TRect* clip) override;
    void DrawLine(TPoint a, TPoint b) override;
    // One-pixel lines in copy mode go to Qt in one call; the rest line by line.
    void DrawLines(const std::vector<std::pair<TPoint, TPoint>>& lines) override;
    // Copies of short thin lines wholly inside what shows, on an image, are
    // set as the pixels DrawLines gives them: one period at a time at a scale
    // of one, line by line at any other.
    void DrawRepeatedLines(const std::vector<std::pair<TPoint, TPoint>>& head,
                           const std::vector<std::pair<TPoint, TPoint>>& unit, int step, int count,
                           const std::vector<std::pair<TPoint, TPoint>>& tail) override;
    void MappingChanged() override;

private:
    QPoint Map(int x, int y) const
    {
        // At a scale of one the mapping only adds the origin, exactly as the
        // rounding of the general way gives it.
        if (unitScale_)
            return {SaturateToInt(static_cast<std::int64_t>(x) + mapOrgX_),
                    SaturateToInt(static_cast<std::int64_t>(y) + mapOrgY_)};
        return MapScaled(x, y);
    }
    QPoint MapScaled(int x, int y) const;
    QRect MapRect(int left, int top, int right, int bottom) const; // right and bottom exclusive
    const QFont& MakeFont(bool mapped) const;
    void UsePen(Qt::PenJoinStyle join = Qt::MiterJoin);
    void UseBrush();
    void UseNoPen();
    void UsePenMode(TPenMode mode);
    // The pen's width in device pixels, as Qt's pen gets it.
    int DevicePenWidth() const;
    void ShapePath(const QPainterPath& path);
    // A hatched brush on an opaque background paints its gaps first.
    bool HatchOnBackground() const;

    QPainter painter_;
    bool hasClip_ = false;
    QRect deviceClip_; // in device pixels
    // ---- caches of the last pen and fonts built ----
    // Keep: the Qt pen last set and the Qt fonts last built (drawn and measured),
    // with the canvas values and mapping scale they were built from. A change of
    // either builds anew; setting no pen forgets the pen. Drawing with and
    // without them gives the same pixels (the frame tests render both ways).
    QFont BuildFont(bool mapped) const;
    struct TLaidOutText;
    struct TLaidOutFont;
    struct FontCache {
        bool valid = false;
        TFont font;
        double scale = 0;
        QFont qfont;
        // The metrics of qfont, their height and ascent, made when first asked for.
        std::optional<QFontMetrics> metrics;
        int height = -1;
        int ascent = -1;
        // The laid-out table of qfont and the text last looked up there (a
        // label is measured several times over before it is drawn), while
        // the table has forgotten no font and no text since.
        TLaidOutFont* laidOut = nullptr;
        std::pair<const UnicodeString, TLaidOutText>* lastText = nullptr;
        std::uint64_t laidOutForgotten = 0;
    };
    // ---- text drawn without clip or turn ----
    // Keep: the font the painter was last given for such text (the painter
    // keeps it between texts). A text with a clip or a turn saves and restores
    // the painter and so forgets it. The pixels are those of the saved path.
    const QFontMetrics& DrawnFontMetrics() const;
    int DrawnFontHeight() const;
    int DrawnFontAscent() const;
    bool painterFontSet_ = false;
    QFont painterFont_;
    mutable FontCache fontCache_[2];
    double fontScale_ = 1.0; // font resolution / 96

    // ---- what the device shows ----
    // The device's rectangle within the clip, in device pixels. Shapes, lines
    // and texts wholly outside it (by more than their pen) are not handed to
    // Qt: a printer's engine would write them into the page all the same, and
    // every printed page draws the whole plan.
    void UpdateShown();
    bool Unseen(const QRect& box, int margin) const;
    QRect shown_;
    // Keep: GetVisibleBounds's answer, which every wave and dotted line asks
    // for; a change of the mapping or of the clip forgets it.
    mutable std::optional<TRect> visibleBounds_;
    // The pen last built for lines (cachedPen_ at its scale and join), and
    // whether the painter holds it still: a text between two waves takes the
    // painter's pen, and the wave after it gets the built pen back unbuilt.
    bool penCacheValid_ = false;
    bool penBuilt_ = false;
    QPen builtPen_;
    TPen cachedPen_;
    double cachedPenScale_ = 0;
    // The pen texts are drawn with, kept for its colour: texts one after
    // another hand the painter the very same pen, which it takes as unchanged.
    QPen textPen_;
    TColor textPenColor_ = 0;
    bool textPenMade_ = false;

    // ---- laid-out texts ----
    // Keep: for each of the last few fonts texts were measured or drawn in (the
    // unzoomed font of TextExtent, the zoomed font of drawing; one and the same
    // at a zoom of one), at the resolution the canvas takes font sizes at, the
    // width of each text and, once it was drawn where it shows, its glyph runs
    // (glyphs and their places from the baseline). Canvases on the
    // application's thread share one table: a repaint takes a canvas of its
    // own, and its labels, node numbers and durations are those the paint
    // before measured and shaped. A canvas on another thread keeps a table of
    // its own for its lifetime (Qt's fonts serve the thread that made them).
    // A text new to the table takes its width from the program-wide table of
    // widths when another canvas has measured it in the same font at the same
    // resolution. The table holds at most kLaidOutTexts texts, of which at
    // most kShapedTexts with glyph runs (the node numbers of a large plan are
    // measured whole, its labels drawn where they show, at two zooms by
    // turns): it forgets every text, or every glyph run, when full; the
    // oldest font goes when one more than kLaidOutFonts comes. The
    // glyphs depend on the text, the font (family, pixel size, style, hinting:
    // all that QFont compares) and Qt's fonts, never on the device, as they
    // are shaped without one: the shared table empties when the application's
    // fonts change or another application comes. Widths are the painter's
    // own measure, and drawing through the runs gives the pixels of the
    // painter's own text (the text tests compare both ways).
    struct TLaidOutText {
        int width = 0;
        bool runsMade = false;
        QList<QGlyphRun> runs;
    };
    struct TLaidOutFont {
        QFont font;
        int resolution = 0;
        QFontMetrics metrics;
        int height = 0; // metrics.height(), which Qt works out anew on every call
        std::unordered_map<UnicodeString, TLaidOutText> texts;
        // The program-wide widths of this font at this resolution: asked
        // before a text is measured, told what was measured.
        std::shared_ptr<TTextWidthTable::Font> sharedWidths;
    };
    struct TLaidOutTable;
    static TLaidOutTable& SharedLaidOut();
    // The table of the font built for drawing (mapped) or measuring.
    TLaidOutFont& LaidOutFont(bool mapped) const;
    TLaidOutText& LaidOut(bool mapped, const UnicodeString& text) const;
    std::shared_ptr<TTextWidthTable::Font> SharedWidths(const QFont& font) const;
    const QList<QGlyphRun>& GlyphRuns(const QFont& font, const UnicodeString& text, TLaidOutText& laid) const;
    std::unique_ptr<TLaidOutTable> ownLaidOut_; // off the application's thread
    TLaidOutTable* laidOut_ = nullptr;

public:
    static constexpr std::size_t kLaidOutFonts = 8;
    static constexpr std::size_t kLaidOutTexts = std::size_t{1} << 18;
    static constexpr std::size_t kShapedTexts = std::size_t{1} << 17;
    // Test use: empties the table the canvases of the application's thread
    // share; how many texts it holds in all, and how many with glyph runs.
    static void ForgetLaidOutTexts();
    static std::size_t LaidOutTextCount();
    static std::size_t ShapedTextCount();

private:
    // ---- pixels of short thin lines ----
    // Keep, program-wide: for each shape (the end point's offset from the
    // start, at most kStampReach either way) the pixels Qt's stroker sets for
    // a thin solid line of that shape, relative to its start, learned from Qt
    // itself on first use by any canvas. A shape's pixels depend on nothing a
    // canvas holds, and shapes do not change, so nothing invalidates them; a
    // repaint, which takes a canvas of its own, finds them learned. The lines
    // test compares batches of lines set this way with Qt's stroker.
    static constexpr int kStampReach = 16;
    static constexpr std::size_t kStampShapes = (2 * kStampReach + 1) * (2 * kStampReach + 1);
    static std::size_t StampKey(QPoint d)
    {
        return static_cast<std::size_t>((d.x() + kStampReach) * (2 * kStampReach + 1) + d.y() + kStampReach);
    }
    static const std::vector<QPoint>& Stamp(QPoint d);
    static const std::vector<QPoint>& LearnStamp(QPoint d);
    // The pixels Qt's stroker sets for a line from at to at + d on a white
    // scratch image kEdgeStampSide pixels each way, relative to at.
    static std::vector<QPoint> StrokedPixels(QPoint at, QPoint d);
    struct TLearnedStamps;
    static TLearnedStamps& LearnedStamps();
    // Keep, program-wide, as the stamps: for a line of such a shape that
    // crosses the edges of an image painted without a clip, the pixels Qt's
    // stroker sets inside the image, relative to the line's start. Qt clips
    // such a line, which may move its pixels; the clipped pixels depend only
    // on the shape and on where the start lies from each edge the line
    // crosses, and are learned from Qt on a scratch image with its edges at
    // the same distances. An image narrower or lower than kEdgeStampSide has
    // none. The lines test compares them with Qt's stroker at every edge.
    static constexpr int kEdgeStampSide = 2 * kStampReach + 41;
    static constexpr std::size_t kEdgeCodes = 1 + 2 * (2 * kStampReach + 1); // per axis
    static const std::vector<QPoint>& EdgeStamp(QPoint p, QPoint d, QSize device);
    static const std::vector<QPoint>& LearnEdgeStamp(std::size_t place, QPoint d, QPoint at);
    struct TLearnedEdgeStamps;
    static TLearnedEdgeStamps& LearnedEdgeStamps();
    // The pixels a thin solid line from p (device pixels) to p + d sets,
    // relative to p, when it lies within the stamps' reach and wholly inside
    // what shows, or (edges true) crosses the image's edges; null when the
    // stroker has to draw it.
    const std::vector<QPoint>* ShownStamp(QPoint p, QPoint d, bool edges) const;
    // Whether lines crossing the device's edges may take their edge stamps:
    // the device is an image at least kEdgeStampSide each way and nothing
    // clips the painting.
    bool EdgeStampsApply() const;
    // A shape's pixels placed at a line's start.
    struct TPlacedStamp {
        QPoint at;
        const std::vector<QPoint>* stamp;
    };
    // The placed pixels (pixelCount in all) in one colour, all within box, over the picture.
    void SetPixels(const std::vector<TPlacedStamp>& placed, std::size_t pixelCount, const QRect& box,
                   const QColor& color);
    // Scratch of DrawRepeatedLines, kept so that a wave costs no allocation:
    // a period's pixels, their byte offsets, the lines handed on to DrawLines
    // and, at a scale other than one, the mapped rows of the period's line ends.
    std::vector<QPoint> repeatPixels_;
    std::vector<int> repeatRows_;
    std::vector<std::pair<TPoint, TPoint>> repeatStroked_;
    std::vector<qsizetype> repeatOffsets_;
    std::vector<qsizetype> repeatPairOffsets_;
    // The period the offsets above were last worked out for at a scale of
    // one, its lines relative to its first line's start, and the stride they
    // were worked out with: the waves of one repaint mostly share the period.
    std::vector<std::pair<QPoint, QPoint>> repeatUnit_;
    qsizetype repeatUnitStride_ = 0;
    QRect repeatUnitBox_;
    // Sets repeatOffsets_ and repeatPairOffsets_ to the byte offsets of the
    // pixels, two side by side in a row as one pair.
    void PeriodOffsets(const std::vector<QPoint>& pixels, qsizetype stride);
    // At a scale of v / w other than one, copies of a repeated unit every
    // copies copies lie whole pixels apart, shift further along: a group of
    // them maps to the pixels of the first group moved along. True when the
    // mapping keeps to that for every copy but at the ends listed in ties
    // (logical x of the first group, which map to a pixel and a half).
    struct TRepeatGroup {
        long long copies = 1;
        long long shift = 0;
        std::vector<int> ties;
    };
    bool RepeatGroup(const std::vector<std::pair<TPoint, TPoint>>& unit, int step, int count,
                     TRepeatGroup& group) const;

    Qt::PenJoinStyle cachedPenJoin_ = Qt::MiterJoin;

    // ---- output as commands (qt_canvas_commands.cpp) ----
    // A printer's or PDF engine writes every call into the page: the wide
    // lines of a batch that join end to start go out as one stroked path
    // (round caps and round joins cover exactly what the lines would one by
    // one), so a wavy line is one path, not hundreds of strokes; runs of
    // equal dashes or squares go out as one dashed line.
    bool WritesCommands() const;
    void StrokeJoined(const std::vector<std::pair<TPoint, TPoint>>& lines);
    // A long run of joined lines whose corners, but for its first and last
    // point, lie on a lattice of whole units (the pen's width a whole number
    // of them), as a wave's do: written in lattice units from its second
    // corner, each wave's corners are the same few numbers, which the page's
    // compression packs tightly. The shapes are those of device units.
    struct TLatticeRun {
        QPoint Origin;
        int Unit = 1;
        QPolygon Corners;
    };
    static bool LatticeRun(const QPolygon& run, int width, TLatticeRun& out);
    // Runs of equal dashes at an equal step (one-pixel lines of dotted lines)
    // each drawn as one dashed line, and taken out of the lines.
    void StrokeDashRuns(QVector<QLine>& lines);

    // ---- the mapping as Map uses it ----
    // Keep: the mapping's scale and offset, worked out again by every change
    // of the mapping (MappingChanged); Map gives what LPtoDP gives.
    double mapScaleX_ = 1.0;
    double mapScaleY_ = 1.0;
    int mapOrgX_ = 0;
    int mapOrgY_ = 0;
    bool unitScale_ = true;
};

// Qt's colour of a TColor (system colours resolved).
QColor ToQColor(TColor c);
// Qt's pattern of a brush style.
Qt::BrushStyle ToQtBrushStyle(TBrushStyle s);
