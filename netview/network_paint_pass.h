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
#include "core/line_shapes.h"
#include "platform/canvas.h"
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
    friend bool operator==(const TShapeKey& a, const TShapeKey& b)
    {
        // Compared often while listing: member by member, inline.
        for (std::size_t i = 0; i < a.values.size(); ++i)
            if (a.values[i] != b.values[i]) return false;
        return true;
    }
};

// The waves and the arrow head of a work as its drawing places them, worked
// out once for the listing and the drawing: the k-th wave from waveEnds[2k]
// to waveEnds[2k + 1] with the wave pen; the head's corners, tip first, and
// the work's pen it is measured by.
struct TWorkShapes {
    int waves = 0;
    TPoint waveEnds[4];
    TPen wavePen;
    bool hasHead = false;
    TPen headPen;
    TPoint head[3];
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
    // False only when neither the work's name nor its duration can draw in
    // the visible part, asked before they are formatted or measured: each
    // stacks up from within the line's width and one text height of the
    // work's row, the name in at most as many lines as it has bytes; a
    // centred one lies about the middle of its band, which is one of a few
    // places or ranges between the work's nodes whatever the name measures.
    bool MayShowLabels(const Tedge& work) const;

    // ---- shapes left out ----
    // On a canvas that repaints shapes over (TCanvas::RepaintsShapesOver), a
    // wave, arrow head or node ellipse that an identical one drawn later in
    // the pass paints over whole is left out, and so is a wave or arrow head
    // that cannot reach the visible part. Works and nodes at one time on one
    // row give thousands of such shapes. The pass lists the shapes of the
    // works and nodes to be drawn, keeping what each work's listing worked
    // out for its drawing; the drawing then asks, work by work and node by
    // node in drawing order, for what was listed. A shape not listed is
    // always drawn. Tests paint with and without leaving out and compare the
    // pixels.
    // Lists the shapes of the works and then of the nodes, in the order they
    // are drawn.
    void ListShapes(const std::vector<Tedge*>& works, const std::vector<const Tvertex*>& nodes);
    // From a node's own listing.
    void NoteNode(const Tvertex& node, const TShapeKey& ellipse);

    struct TListedWork {
        const Tedge* work = nullptr;
        TWorkShapes shapes;
        int notes[3] = {-1, -1, -1}; // its waves in order, then its head; -1: it cannot show
        // The whole periods of each wave that later waves paint over.
        TPeriodsOver over[2];
    };
    // What was listed for the work, asked in drawing order (any number of
    // times for one work); null when it was not listed.
    const TListedWork* Listed(const Tedge& work) const;
    // A wave's whole period is left out too where a later wave on the same
    // row with the same pen width has a whole period at the same place: the
    // same strokes, painted over. Found from the last listed wave back.
    void FindPeriodsPaintedOver();
    // Whether the listed shape is left out: it cannot show, or an identical
    // one noted after it paints it over.
    bool LeavesOut(int note) const { return note < 0 || paintedOver_[static_cast<std::size_t>(note)] != 0; }
    // The same for a node's ellipse, asked once per node in drawing order;
    // false for a node not listed.
    bool LeavesOut(const Tvertex& node) const;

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
    // For MayShowLabels: the widest work line and one text height (device
    // units), the rows' height and top as Tedge::GetRowY takes them, and the
    // half node width labels keep clear of (plan units).
    double labelReach_ = 0.0;
    double rowHeight_ = 0.0;
    double chartTop_ = 0.0;
    double nodeHalfWidth_ = 0.0;
    double nodeReach_ = 0.0;

    bool notesShapes_ = false;
    int NoteShape(const TShapeKey& shape);
    // Whether a shape within the box (device units) can reach the visible part.
    bool BoxMayShow(TPoint a, TPoint b, int reach) const;
    // The distinct shapes noted; for every noted shape, in order, its place
    // among them and whether a later one is the same; an open-addressed index
    // of the distinct shapes (place + 1, 0 for free), its size a power of two.
    std::vector<TShapeKey> shapes_;
    std::vector<int> noted_;
    std::vector<char> paintedOver_;
    std::vector<int> shapeIndex_;
    struct TListedNode {
        const Tvertex* node = nullptr;
        int note = 0;
    };
    std::vector<TListedWork> works_;
    std::vector<TListedNode> nodes_;
    mutable std::size_t workCursor_ = 0;
    mutable std::size_t nodeCursor_ = 0;
};
