// The notes table at the left edge of the time-scaled network: a column of text
// cells, each describing a band of rows and optionally drawing a divider line
// under itself across the chart. The column's position is also the drawing
// origin of the network views. The plan owns one column; the column owns its
// cells by value.
#pragma once

#include "core/draw_mode.h"
#include "core/font_brush.h"
#include "platform/types.h"

#include <cstdint>
#include <string>
#include <vector>

class Tpertgra;

// One cell of the notes table, copied whole (its font by attributes).
class Tfenzu {
public:
    // Position (0, 0), height 100, line shown, text "说明", the default font.
    Tfenzu();

    void Assign(const Tfenzu& other);
    // Positions within 1e-4, sizes exactly, the text byte for byte, the fonts
    // by name, size and colour, spare, print colour and line flag.
    bool IsEqual(const Tfenzu& other) const;

    // Strictly inside the cell's rectangle.
    bool Contains(const TPosition2D& p) const;
    // Closer than 3 plan units to the cell's bottom edge (x does not count).
    bool HitLine(const TPosition2D& p) const;

    // ---- drawing ----
    // The text wrapped and centred in the cell's rectangle, in the cell's font
    // (its print colour for the print kinds), then the divider line when shown.
    void Draw(Tpertgra& plan, TPertDrawMode& mode);
    // The divider line under the cell, from its left edge across the drawing, in
    // the border colour and width of the view's chart frame.
    void DrawLine(Tpertgra& plan, TPertDrawMode& mode);

    // The record of version 3.
    void SaveToFile(int handle) const;
    // Versions 3 and 2; any other version reads nothing more.
    void LoadFromFile(int handle);
    // The version-2 body without its version (oldest files).
    void LoadFromFileUnversioned(int handle);
    // Text and font from a legacy text-label record.
    void LoadLegacyLabel(int handle);

    TPosition2D position;
    double height = 100.0;
    double width = 0.0;
    std::string text; // GBK
    TZkFont font;
    std::int32_t spare = 0;
    TColor printColor = 0;
    bool lineShown = true;
};

// The column of notes cells.
class Tfenzuarray {
public:
    // Position (50, 100), width 0, no cells.
    Tfenzuarray();

    void Assign(const Tfenzuarray& other);
    bool IsEqual(const Tfenzuarray& other) const;

    int GetCount() const { return static_cast<int>(cells.size()); }
    // Appends a copy below the cells present, at the column's x and width.
    void AddCell(const Tfenzu& cell);
    // Inserts a copy before index (index == count appends) when the column
    // already holds a cell; null otherwise. The copy keeps the caller's position
    // and width until the next layout.
    Tfenzu* InsertCell(int index, const Tfenzu& cell);
    // Nothing for an index out of range.
    void DeleteCell(int index);
    // The caller passes 0 <= index < count.
    Tfenzu& GetItem(int index) { return cells[static_cast<std::size_t>(index)]; }
    const Tfenzu& GetItem(int index) const { return cells[static_cast<std::size_t>(index)]; }
    // Nothing for an index out of range.
    void SetItem(int index, const Tfenzu& cell);
    // Stacks the cells from the column's top without gaps, each as wide as the column.
    void LayoutCells();

    // ---- drawing and hit tests ----
    // The column's right border down to the explanation panel, then the cells
    // (laid out afresh) with their texts and divider lines. The height of the
    // plan's rows costs a walk of its works: a painter that knows it already
    // hands it over.
    void Draw(Tpertgra& plan, TPertDrawMode& mode);
    void Draw(Tpertgra& plan, TPertDrawMode& mode, double contentHeight);
    // Strictly inside the column: between its x and x + width, and between its
    // y and y + the height of the whole drawing (the screen's rows).
    bool HitColumn(const TPosition2D& p, const Tpertgra& plan) const;
    // The first cell holding the point, -1 outside the column or in no cell.
    int CellAt(const TPosition2D& p, const Tpertgra& plan) const;
    // The first cell whose divider line (bottom edge) lies within 3 units of the
    // point's y; -1 outside the column or when none does.
    int LineAt(const TPosition2D& p, const Tpertgra& plan) const;
    // The same two searches for a caller that already knows the point lies in
    // the column (the column's height costs a walk of the plan's works).
    int FindCell(const TPosition2D& p) const;
    int FindLine(const TPosition2D& p) const;

    // The record of version 2 (the second size is written before the width).
    void SaveToFile(int handle) const;
    // Appends the cells read to those held; below version 2 nothing more is read.
    void LoadFromFile(int handle);
    // The unversioned column of the oldest files.
    void LoadFromFileOld(int handle);

    TPosition2D position{50.0, 100.0};
    double columnWidth = 0.0;
    double secondSize = 0.0; // stored, copied and compared only
    std::vector<Tfenzu> cells;

private:
    // int32 count (negative or too many for the bytes left is damage), then the cells.
    void LoadCells(int handle, bool versioned);
};
