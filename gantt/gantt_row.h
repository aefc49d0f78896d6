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
#pragma once

#include "core/draw_mode.h"
#include "gantt/gantt_cell.h"
#include "platform/types.h"
#include "styles/show_data.h"

#include <array>
#include <vector>

class Tedge;
class TListGanttEdgeRow;
class TPertgraSet;
class TZkFont;

class TGanttEdgeRow {
public:
    explicit TGanttEdgeRow(std::vector<TGanttCell> cells);

    // Height 0, no work, no parent work, level -1.
    void SetDefaults();

    int GetCellCount() const { return static_cast<int>(cells_.size()); }
    // Null for an index outside the cells.
    TGanttCell* GetCell(int index);
    const TGanttCell* GetCell(int index) const;
    const std::vector<TGanttCell>& GetCells() const { return cells_; }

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
    UnicodeString BuildBarText(const std::vector<TGanttShowData>& items, const std::vector<TGanttShowData>& columns) const;
    // The five bar texts from the lists of the work's bar style for the level.
    void UpdateBarTexts(const std::vector<TGanttShowData>& columns, int level, const TPertgraSet& settings);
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

    std::vector<TGanttCell> cells_;
    double height_ = 0.0;
    TPosition2D position_;
    Tedge* work_ = nullptr;       // not owned
    Tedge* parentWork_ = nullptr; // not owned
    int level_ = -1;
    std::array<UnicodeString, 5> barTexts_;
    TListGanttEdgeRow* list_ = nullptr; // the list that owns the row
};
