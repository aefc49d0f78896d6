// An annotation: a framed, word-wrapped text the planner places on a chart. Its
// left edge is anchored to a time of the time axis and its top edge to a row
// position, so it follows the axis when the scale or the row height changes;
// width and height are plain lengths in plan units.
//
// Lists of annotations belong to the plan and to each Gantt state; the list owns
// its annotations.
#pragma once

#include "core/font_brush.h"
#include "platform/types.h"

#include <memory>
#include <string>
#include <vector>

class TPertDrawMode;
class Tpertgra;
struct TPosition2D;

class TBiaoZhu {
public:
    // An annotation with the defaults, as the list readers make one before its
    // record is read.
    TBiaoZhu();

    // Text "网络计划标注", margins 5.0, the default font, the colours, the frame
    // shown and 1.0 wide. Anchor, offset, row position, width and height stay.
    void SetDefaults();
    // Copies every field of the other annotation (the font by its attributes).
    void Assign(const TBiaoZhu& other);
    // A new annotation equal to this one; the caller owns it.
    std::unique_ptr<TBiaoZhu> Clone() const;
    // Every field as operator== has it, but the font by TZkFont::IsEqual.
    bool IsEqual(const TBiaoZhu& other) const;
    // Every field exactly, the font in every attribute.
    friend bool operator==(const TBiaoZhu&, const TBiaoZhu&) = default;

    std::string GetText() const { return text; }
    void SetText(const std::string& s) { text = s; }
    TZkFont& GetFont() { return font; }
    const TZkFont& GetFont() const { return font; }
    void SetFont(const TZkFont& f) { font.Assign(f); }

    // The record of version 2.
    void SaveToFile(int handle) const;
    // Reads a record of version 2 or above; below 2 only the version is read.
    void LoadFromFile(int handle);
    // Reads the record of the oldest plan files (a double version in front).
    void LoadFromFileOld(int handle);

    // Fields, in declaration order.
    double anchorTime = 0.0; // day offset of the left edge
    double xOffset = 0.0;    // plan units from the anchor time's x to the left edge
    double width = 0.0;
    double height = 0.0;
    double rowPosition = 0.0; // top edge, in rows (fractional)
    double leftMargin = 5.0;
    double topMargin = 5.0;
    double rightMargin = 5.0;
    double bottomMargin = 5.0;
    std::string text; // GBK
    TZkFont font;
    TColor textPrintColor = clBlack;
    TColor textDisplayColor = clYellow;
    bool frameShown = true;
    TColor framePrintColor = clBlack;
    TColor frameDisplayColor = clOlive;
    double frameWidth = 1.0;

    // ---- drawing ----
    // Text, then frame, with the top-left corner given in plan units (normally
    // GetTopLeft). Drag feedback (output kind 3) draws only the frame, dotted by
    // exclusive-or. The text colour for the output is written into the font.
    void Draw(const TPosition2D& topLeft, const TPertDrawMode& mode);
    // p: the top-left corner in device units.
    void DrawText(const TPosition2D& p, const TPertDrawMode& mode);
    void DrawFrame(const TPosition2D& p, const TPertDrawMode& mode) const;
    // The frame's corners clockwise from p, the size scaled by the context.
    std::vector<TPosition2D> GetFramePoints(const TPosition2D& p, const TPertDrawMode& mode) const;
    // The 8 by 8 red grip around the bottom-right corner, in window pixels.
    void DrawSizeHandle(const Tpertgra& plan, const TPertDrawMode& mode) const;

    // ---- placement, hit-testing, moving and resizing (plan units) ----
    // Made by a drag: anchored at the press point's time, x offset and row, with
    // the release point as its bottom-right corner; text "标注".
    TBiaoZhu(const Tpertgra& plan, double time, double row, double xOffset, const TPosition2D& corner);
    TPosition2D GetTopLeft(const Tpertgra& plan) const;
    TPosition2D GetBottomRight(const Tpertgra& plan) const;
    // Strictly inside the rectangle grown by 3.5 on every side.
    bool HitTest(const Tpertgra& plan, const TPosition2D& point) const;
    // Closer than the distance to the bottom-right corner.
    bool HitSizeHandle(const Tpertgra& plan, const TPosition2D& point, double distance) const;
    // Moves by to - from: a new anchor time, x offset and row; the size stays.
    void MoveBy(const Tpertgra& plan, const TPosition2D& from, const TPosition2D& to);
    // The point becomes the bottom-right corner; a side of 10 or less makes the
    // annotation 10 by 10.
    void ResizeTo(const Tpertgra& plan, const TPosition2D& point);

private:
    // The three counted lists both record forms share, assigned by position.
    void LoadValueLists(int handle);
};

// An owning list of annotations, in drawing order: the plan's and each Gantt state's.
using TBiaoZhuList = std::vector<std::unique_ptr<TBiaoZhu>>;

// The first annotation of the list, in list order, that the point hits; null
// when none does. The one search of the network views and the Gantt chart.
TBiaoZhu* FindAnnotationIn(const TBiaoZhuList& list, const Tpertgra& plan, const TPosition2D& point);
// Erases and destroys the annotation when the list holds it; the others keep
// their order. False when the list does not hold it.
bool EraseAnnotation(TBiaoZhuList& list, const TBiaoZhu* annotation);
