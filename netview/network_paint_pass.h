// What one painting of the network views works out once for all of its works:
// the rest-day boxes, the background colour, what lies on each row (for the
// bridges of vertical connectors) and the part of the canvas that can show
// anything. It lives for one pass over the works and nodes and is then thrown
// away, so it never goes stale.
//
// The row index answers exactly what Tpertgra::IsRowPointTaken answers by
// walking the whole plan; tests compare the two over random points. The culling
// bounds are generous on purpose: a work or node is skipped only when nothing it
// can draw (lines, arrow, bridges, name, duration, time-parameter label,
// milestone box) reaches the visible part; tests compare a culled repaint with
// a full one pixel for pixel.
#pragma once

#include "core/draw_mode.h"
#include "platform/types.h"

#include <array>
#include <climits>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

class Tedge;
class Tpertgra;
class Tvertex;

// A shape a work or node draws in copy mode with a solid pen and, if any, a
// solid brush, by all that decides which pixels it sets within one paint: its
// kind, its points in device units and its pen's width. Colours are left out:
// a later shape over the same pixels sets them all, whatever its colours.
struct TShapeKey {
    enum Kind : int { Wave, ArrowHead, NodeEllipse };
    std::array<int, 7> values{};
    friend bool operator==(const TShapeKey&, const TShapeKey&) = default;
};

// Drawn nodes and work lines by row, for the crossing test of the connectors.
class TRowOccupancy {
public:
    explicit TRowOccupancy(const Tpertgra& plan);
    // True when a drawn node of the row stands at x, or a work of the row other
    // than the ignored one runs across x (its ends excluded).
    bool IsTaken(int x, int row, const Tedge* ignore) const;

private:
    struct Span {
        int start = 0;
        int end = 0;
        const Tedge* work = nullptr;
    };
    struct Row {
        std::vector<double> nodeX;       // ascending
        std::vector<Span> spans;         // ascending by start
        std::vector<std::size_t> widest; // index of the largest end among spans[0..i]
    };
    std::unordered_map<int, Row> rows_;
};

class TNetworkPaintPass {
public:
    TNetworkPaintPass(const Tpertgra& plan, const TPertDrawMode& mode);
    ~TNetworkPaintPass();
    TNetworkPaintPass(const TNetworkPaintPass&) = delete;
    TNetworkPaintPass& operator=(const TNetworkPaintPass&) = delete;

    const std::vector<_box2d>& RestDayBoxes() const { return restDayBoxes_; }
    TColor BackgroundColor() const { return background_; }
    // The same answer as Tpertgra::IsRowPointTaken, from an index built on first use.
    bool IsRowPointTaken(int x, int row, const Tedge* ignore) const;

    // False only when the work or node cannot reach the visible part of the canvas.
    bool MayShow(const Tedge& work) const;
    bool MayShow(const Tvertex& node) const;
    // False only when no line of a label of the work can reach the visible
    // part: lines of at most `bytes` bytes each, stacked up from `bottom`, each
    // placed in the band from left to right as alignment puts it (all device
    // units).
    // False only when nothing the work draws between the two heights (device
    // units), across any width, can reach the visible part: a connector's
    // stretch over rows that lie wholly above or below it.
    bool MayShowBetween(const Tedge& work, double top, double bottom) const;
    bool MayShowLabel(const Tedge& work, double left, double right, double bottom, std::size_t bytes,
                      std::size_t lines) const;

    // ---- shapes painted over ----
    // On a canvas that repaints shapes over (TCanvas::RepaintsShapesOver), a
    // wave, arrow head or node ellipse that an identical one drawn later in
    // the pass paints over whole is left out. Works and nodes at one time on
    // one row give thousands of such shapes. The pass first notes every such
    // shape, in drawing order, and then, shape by shape in that same order,
    // answers whether an identical one is still to come. A shape not noted is
    // always drawn. Tests paint with and without leaving out and compare the
    // pixels.
    bool NotesShapes() const { return notesShapes_; }
    void NoteShape(const TShapeKey& shape);
    bool PaintedOverLater(const TShapeKey& shape) const;

private:
    const Tpertgra& plan_;
    TPertDrawMode mode_;
    std::vector<_box2d> restDayBoxes_;
    TColor background_ = 0;
    mutable std::unique_ptr<TRowOccupancy> rows_;

    // Culling: the visible part, and the reach of text and marks beyond the
    // points a work or node is placed at (device units).
    bool culled_ = false;
    TRect visible_;
    double textUnit_ = 0.0;       // a generous width and height of one character
    double markReach_ = 0.0;      // arrow, bridges, pens, node radius around the points
    double timeLabelWidth_ = 0.0; // widest time-parameter label, 0 when none is shown
    double timeLabelHeight_ = 0.0;
    double nodeReach_ = 0.0;

    bool notesShapes_ = false;
    // The distinct shapes noted, each with how many of it are noted and not
    // yet drawn; the noted shapes in order, by their place among the distinct
    // ones; an open-addressed index of the distinct shapes (place + 1, 0 for
    // free), its size a power of two; and how many have been asked about.
    std::vector<TShapeKey> shapes_;
    mutable std::vector<int> toCome_;
    std::vector<int> noted_;
    std::vector<int> shapeIndex_;
    mutable std::size_t asked_ = 0;
};
