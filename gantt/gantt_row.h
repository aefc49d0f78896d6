// One row of the Gantt chart: the row of one work (for a split work its first
// segment), with one table cell per data item, its top-left corner and height
// in chart units, the work whose child plan holds the work, its outline level
// and the five texts drawn around the work's bar (left, above, right, below,
// inside).
//
// Rows are a cache of the Gantt view, rebuilt by every refresh of the plan: a
// row pointer is never kept beyond one call. The row list owns its rows; a row
// tells its list when its work, outline place or position changes, so that the
// list's indexes stay true.
//
// A row of the rebuild holds only the cells of the shown items: most items are
// hidden, and their cells (width 0, never drawn) would be most of the rows'
// memory. The first call that needs one of them (GetCell of a hidden item,
// GetCells) makes all of them, as the rebuild would have, from the row's look,
// calendar and parent row; hit tests compute their rectangles instead. A test
// compares every cell with a rebuild that makes each cell at once.
#pragma once

#include "core/draw_mode.h"
#include "gantt/gantt_cell.h"
#include "platform/types.h"
#include "styles/show_data.h"

#include <array>
#include <vector>

class Tedge;
class TListGanttEdgeRow;
class TGanttSet;
class TPertgraSet;
class TPrjCalendar;
class TZkFont;

// The items of the rows of one rebuild, and where a row keeps the cell of each.
struct TGanttRowItems {
    explicit TGanttRowItems(std::vector<TGanttShowData> list);
    std::vector<TGanttShowData> items;
    // Per item: its index among the row's shown cells, or -1 - its index among
    // the hidden ones.
    std::vector<int> cellPlaces;
    int shownCount = 0;
    int hiddenCount = 0;
};

class TGanttEdgeRow {
public:
    // A row with every cell given.
    explicit TGanttEdgeRow(std::vector<TGanttCell> cells);
    // A row of the rebuild with the cells of the shown items, in item order;
    // the others are made when asked, from the look (the font, colours and rule
    // line every cell of the row shares), the calendar and the parent row, all
    // of which must outlive the row.
    TGanttEdgeRow(std::vector<TGanttCell> shownCells, const TGanttRowItems& items, const TGanttCell& look,
                  const TPrjCalendar& calendar, const TGanttEdgeRow* parentRow);
    // Hands over the row's cells, to be filled again for a new row.
    std::vector<TGanttCell> TakeCells() { return std::move(cells_); }
    // For a row of the rebuild, the items and the look its cells were made
    // from; null otherwise.
    const TGanttRowItems* GetItems() const { return items_; }
    const TGanttCell* GetLook() const { return look_; }

    // Height 0, no work, no parent work, level -1.
    void SetDefaults();

    int GetCellCount() const
    {
        return items_ ? static_cast<int>(items_->items.size()) : static_cast<int>(cells_.size());
    }
    // Null for an index outside the cells. A shown cell whose text waits to
    // be wrapped (TGanttCell::WrapLater) is wrapped first, through the
    // list's text layout.
    TGanttCell* GetCell(int index);
    const TGanttCell* GetCell(int index) const;
    // The cell as the rebuild filled it, its text perhaps not wrapped yet:
    // for what does not read the lines (its text, place and look).
    const TGanttCell* GetFilledCell(int index) const;
    // Every cell in item order. For a row of the rebuild this is a copy made
    // at the call (change cells through GetCell).
    const std::vector<TGanttCell>& GetCells() const;

    double GetHeight() const { return height_; }
    void SetHeight(double height);
    TPosition2D GetPosition() const { return position_; }
    void SetPosition(const TPosition2D& position);
    // The row and every cell take the y.
    void SetY(double y);

    Tedge* GetWork() const { return work_; }
    void SetWork(Tedge* work);
    Tedge* GetParentWork() const { return parentWork_; }
    void SetParentWork(Tedge* work);
    int GetLevel() const { return level_; }
    void SetLevel(int level);

    // The point lies in the row's band (both edges included, right of its x);
    // the first cell holding it goes to cellIndex, which stays otherwise.
    bool HitCell(int& cellIndex, const TPosition2D& point) const;
    // 0 for an unsplit work; along the segment chain -1, 1, -1, ...; 0 for a
    // work outside the chain.
    int GetSegmentSign(const Tedge* work) const;
    // The work's group number; -1 without a work.
    int GetGroupNumber() const;

    // One bar text from the row's own cells: the texts of the items found in the
    // columns, "天" after a duration, joined by "," (an empty piece after a text
    // still adds its comma: the row joins whole cells, the segment texts of the
    // per-segment display skip empty ones).
    UnicodeString BuildBarText(const std::vector<TGanttShowData>& items,
                               const std::vector<TGanttShowData>& columns) const;
    // The five bar texts from the lists of the work's bar style for the level.
    void UpdateBarTexts(const std::vector<TGanttShowData>& columns, int level, const TPertgraSet& settings);
    void UpdateBarTexts(const std::vector<TGanttShowData>& columns, int level, const TGanttSet& settings);
    // The bar texts are made from the row's items, level and these settings
    // (which must outlive the row) when first read: only the painted rows
    // show them, and a rebuild fills every row.
    void DeferBarTexts(const TGanttSet& settings);
    // Bar text 0 to 4; empty for any other index.
    UnicodeString GetBarText(int index) const;
    // The font and text colour of the row's first column, for the bar texts.
    void ApplyTextFont(TZkFont& font, const TPertDrawMode& drawMode) const;

    // XOR drop markers straddling the row's top (drag) or bottom (move) edge,
    // with a horizontal stroke to the target x (device units).
    void DrawDragMarker(const TPertDrawMode& drawMode, double targetX) const;
    void DrawMoveFeedback(const TPertDrawMode& drawMode, double targetX) const;
    void SetXorPen(const TPertDrawMode& drawMode) const;

private:
    friend class TListGanttEdgeRow;
    void Changed();
    void DrawMarker(const TPertDrawMode& drawMode, double targetX, double centreOffset) const;
    // Makes the cells of the hidden items, once.
    void MakeHiddenCells() const;
    void MakeBarTexts(const std::vector<TGanttShowData>& columns, int level, const TGanttSet& settings) const;

    // Every cell, or for a row of the rebuild those of the shown items; a
    // shown cell's lines are wrapped when first read (GetCell).
    mutable std::vector<TGanttCell> cells_;
    // ---- a row of the rebuild: what makes the cells of its hidden items ----
    const TGanttRowItems* items_ = nullptr; // none: cells_ holds every cell
    const TGanttCell* look_ = nullptr;
    const TPrjCalendar* calendar_ = nullptr;
    const TGanttEdgeRow* parentRow_ = nullptr;
    mutable std::vector<TGanttCell> hiddenCells_; // made whole at once, never resized after
    mutable std::vector<TGanttCell> allCells_;    // the copy GetCells gives
    double height_ = 0.0;
    TPosition2D position_;
    Tedge* work_ = nullptr;       // not owned
    Tedge* parentWork_ = nullptr; // not owned
    int level_ = -1;
    mutable std::array<UnicodeString, 5> barTexts_;
    mutable const TGanttSet* barSettings_ = nullptr; // set: the bar texts are still to be made
    TListGanttEdgeRow* list_ = nullptr;              // the list that owns the row
    int index_ = -1;                                 // its place in that list when added
};
