// The Gantt chart of a plan's Gantt state: the rows and table cells built from
// the plan, and the painting, hit tests and selection of the Gantt view. What is
// kept in files, copied and compared is the state (plan/gantt_state.h); the rows
// and cells are a cache of the view.
#pragma once

#include "gantt/gantt_merged_cells.h"
#include "gantt/gantt_row_list.h"
#include "plan/gantt_state.h"
#include "styles/pert_settings.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Tedge;
class TGanttBarTops;
class Tpertgra;
class TPertHeader;
class TPrjCalendar;

// What one rebuild of the rows shares: the measuring of the cell texts and the
// display settings of the top plan (child rows take those of the top plan).
struct TGanttRowBuild {
    TGanttTextLayout* layout = nullptr;
    TPertgraSet settings;
    // The item list as the row list keeps it (null: kept by the first row added).
    const TGanttRowItems* items = nullptr;
    // The look of the cells of each outline level for works without a bar style of their own.
    std::vector<const TGanttCell*> levelLooks;
    // The Gantt settings as the row list keeps them, for the bar texts (null: kept by the first row added).
    const TGanttSet* barSettings = nullptr;
    // The item lists of the rows before found equal and unequal to this rebuild's (compared once each).
    const TGanttRowItems* equalItems = nullptr;
    const TGanttRowItems* otherItems = nullptr;
    // Room for the cell texts made to be compared, kept from row to row.
    std::string scratchText;
    // The shown cells keep their texts whole, to be wrapped when first read
    // (TGanttCell::WrapLater): only the painted rows need their lines.
    bool wrapLater = false;
    // Room for the works of the child plans being added, one list per
    // outline level (a deque, so that a deeper level leaves the lists of the
    // levels above in place): most child plans are small, and lists of their
    // own for each cost more than their rows.
    std::deque<std::vector<Tedge*>> childWorks;
};

class Tgantt : public TGanttState {
public:
    Tgantt();
    ~Tgantt();
    Tgantt(const Tgantt&) = delete;
    Tgantt& operator=(const Tgantt&) = delete;

    // ---- Gantt rows, table cells, selection, hit tests, title ----
    // The rows and cells are a cache of the view, rebuilt by a refresh in the
    // Gantt view and, outside it, when first asked for through
    // Tpertgra::GetGantt (TPertHeader::BuildGanttRows); they take no part in copies,
    // comparisons and files.
    TListGanttEdgeRow rows;
    std::vector<TGanttCell> headerCells; // one per shown column
    TGanttMergedCells mergedCells{rows}; // the table body as drawn
    TGanttTextMemo textMemo;             // measured cell texts, kept across rebuilds
    // The one layout over textMemo: the rebuild measures through it and the
    // rows wrap their cells through it when first read, so that no other
    // layout holds answers of the memo it may empty.
    TGanttTextLayout textLayout{nullptr, &textMemo};

    // Appends the work's row at the position and, below it, the rows of its
    // expanded child plan; the height added. The build is shared by the whole
    // rebuild (null: one made for this call).
    double AddWorkRows(TPertHeader& wrapper, const std::vector<TGanttShowData>& items, const TPrjCalendar& calendar,
                       TGanttEdgeRow* parentRow, int level, Tedge* work, const TPosition2D& position,
                       TListGanttEdgeRow& rowList, TGanttRowBuild* build = nullptr);
    // Fills one cell of a work's row: its look (SetWorkCellLook), then its
    // prefix, rectangle and text (FillWorkCell).
    void BuildWorkCell(const TPrjCalendar& calendar, const TGanttShowData& item, const TGanttSet& settings, int level,
                       const Tedge* work, const TGanttCell* parentCell, const TPosition2D& position, double rowHeight,
                       TGanttCell& cell, TGanttTextLayout* layout = nullptr) const;
    // What every cell of the work's row at the level shares: font, text and
    // background colours, rule line.
    void SetWorkCellLook(const TGanttSet& settings, int level, const Tedge* work, TGanttCell& cell) const;
    // The look of the work's cells at the level, kept by the row list; one per
    // level in a rebuild, one per work with a bar style of its own.
    const TGanttCell& LookOf(TGanttRowBuild& build, int level, const Tedge* work, TListGanttEdgeRow& rowList) const;
    // The cell of the item from its look: a hidden item's cell has width 0 and
    // makes its text only when read, in the calendar, which must outlive it.
    static void FillWorkCell(const TPrjCalendar& calendar, const TGanttShowData& item, const Tedge* work,
                             const TGanttCell* parentCell, const TPosition2D& position, double rowHeight,
                             TGanttCell& cell, TGanttTextLayout* layout);
    // One cell per shown column from the column titles, above the rows.
    void BuildHeaderCells(const TPertgraSet& settings, const Tpertgra& plan);
    // The works whose duration inside the plan's display range is not 0; all
    // of them without a display range.
    std::vector<Tedge*> FilterWorksInDisplayRange(const Tpertgra& plan, std::vector<Tedge*> works) const;
    // Whether the filter above keeps the work.
    static bool IsInDisplayRange(const Tpertgra& plan, const Tedge* work);

    // ---- the table as a workbook ----
    // Defined in gantt/gantt_export.cpp.
    // Row 1 the titles of the shown columns, then one row per Gantt row with
    // the texts of its shown columns, packed to the left; widths are the cell
    // widths (truncated) divided by 7 in whole characters, heights the row
    // heights truncated. False when the file could not be written (none is left).
    bool SaveTableWorkbook(const std::string& utf8Path) const;
    // Writes the table to a new workbook in the per-user cache folder and
    // opens it with the desktop's program for it; says so when none opens it.
    void ExportToExcel() const;

    // Summed heights of rows first to last; 0 when last < first.
    double GetRowsHeight(int first, int last) const;
    // The rows an output draws: all, or the print range for pictures and
    // paper; last is -1 when none is drawn.
    void GetDrawnRowRange(int outputKind, const TGanttSet& settings, int& first, int& last) const;
    // From top plus the upper rulers, the middle of the first row of the work; 0.
    double GetWorkRowMidY(double top, const Tedge* work) const;
    void SetPrintRange(int mode, int firstRow, int lastRow);
    // For pictures and paper, the drawn rows stack from the chart top and the
    // annotations move up with them; the positions stay until the next rebuild.
    void PlacePrintedRows(const Tpertgra& plan, const TPertDrawMode& drawMode);
    double GetChartTop() const;

    // Selection: works, never row indices, so that it outlives a rebuild.
    void SelectRowWorks(const std::vector<TGanttEdgeRow*>& selectedRows, Tedge* current);
    void SelectRows(const std::vector<int>& indices, Tedge* current);
    std::vector<int> GetRowIndices(const std::vector<Tedge*>& works) const;
    std::vector<int> GetSelectedRowIndices() const;
    int IndexOfWork(const Tedge* work) const { return rows.IndexOfWork(work); }
    TGanttEdgeRow* GetRow(int index) const { return rows.GetItem(index); }
    Tedge* GetRowWork(int index) const;
    // The plan holding the row's work: its parent work's child plan, else the plan.
    Tpertgra* GetRowPlan(Tpertgra* plan, int index) const;

    // Hit tests, in chart units. The row under the point; -1 within 20 units
    // above the first row, -2 further above, -3 without rows, beside the table
    // and the time axis or below the last row.
    int RowAtPoint(const Tpertgra& plan, const TPosition2D& point) const;
    Tedge* GetWorkAt(const Tpertgra& plan, const TPosition2D& point) const;
    // The cell of the first shown column of the data kind in the row under the point.
    TGanttCell* GetCellAt(int& rowIndex, int kind, const Tpertgra& plan, const TPosition2D& point) const;
    // The row index when the point lies in that cell; -1.
    int HitCellRow(const Tpertgra& plan, int kind, const TPosition2D& point) const;
    // The row's work when the point is on the expand box of its cell of the kind.
    Tedge* GetExpandBoxWorkAt(int kind, const Tpertgra& plan, const TPosition2D& point,
                              const TPertDrawMode& drawMode) const;
    // The work or segment of the row whose bar spans x (at least 4 units wide).
    Tedge* FindBarAtX(const Tpertgra& plan, double x, int rowIndex) const;
    // The work or segment of the row whose bar holds the point (at least 4 x 4).
    Tedge* FindBarInRow(const TPertDrawMode& drawMode, const Tpertgra& plan, const TPosition2D& point,
                        int rowIndex) const;
    // The bar under the point, measured on a screen canvas; its row goes to rowIndex.
    Tedge* HitTestBar(const Tpertgra& plan, const TPosition2D& point, int& rowIndex) const;
    // Every row from the one at the top to the one at the bottom of the band.
    std::vector<int> GetRowsInRect(const Tpertgra& plan, const TPosition2D& a, const TPosition2D& b) const;
    Tpertgra* GetRowPlanAt(Tpertgra* plan, const TPosition2D& point) const;
    // The x of the end of the time axis (the plan's calendar length).
    double GetAxisEndX(const Tpertgra& plan) const;

    // The title above the chart frame, centred over the drawing width.
    void DrawTitle(const TPosition2D& origin, const Tpertgra& plan, const TPertDrawMode& drawMode) const;

    // ---- time axis of the Gantt chart ----
    // The summed widths of the shown columns.
    double GetTableWidth() const;
    // Where the time axis starts: table width plus the origin's x.
    double GetChartLeft() const;
    // left + the x of day offset t on the Gantt scale.
    double TimeToX(double left, double t) const;
    // The day offset at x, measured from the chart's left edge.
    double XToTime(double x) const;
    double GetScaleAt(double t) const { return rulerScale.GetScaleAt(t); }
    double GetLengthAt(double t, double d) const { return rulerScale.GetLengthAt(t, d); }
    // False when the span takes (almost) no width on the axis.
    bool IsSpanVisible(double t, double d) const;

    // ---- painting ----
    // Paints the whole Gantt view of the plan for the draw mode's output kind:
    // frame, table frame, header, rows with bars and relation lines, table
    // cells, title, resource curves, progress date line, annotations. Only the
    // rows that reach into the canvas's visible part are painted.
    void Draw(TPertDrawMode& mode, Tpertgra& plan);
    // The row loop: header cells, print placement, rows first to last (those
    // visible), then the table body.
    void DrawRows(int first, int last, double contentHeight, double endX, Tpertgra& plan, TPertDrawMode& mode);
    // The line along a row's top across the chart in the canvas's pen style,
    // and the chart's right border beside the row.
    void DrawRowLines(const Tpertgra& plan, const TPosition2D& rowTop, double endX, double rowHeight,
                      const TPertDrawMode& mode) const;
    // The bars and bar texts of the row's work and its segments; the y of the
    // bars' middle, where relation lines leave.
    double DrawRowBars(const Tpertgra& plan, const TGanttEdgeRow& row, double left, const TPertDrawMode& mode) const;
    // The relation lines from the work or segment (in the row) to its successors' bars.
    void DrawWorkLinks(double left, double y, double contentHeight, const Tpertgra& plan, const Tedge* work,
                       const TGanttEdgeRow& row, const TPertDrawMode& mode) const;
    struct TLinkTarget {
        TPosition2D point; // start of the target bar, on its top or (lying higher) its bottom edge
        const Tedge* work = nullptr;
    };
    // The targets of the work's lines in the order they are drawn; only the
    // successors `keep` accepts (all without it) are measured and listed.
    // A painting hands in its memo of bar-text line heights.
    std::vector<TLinkTarget> GetLinkTargets(const Tpertgra& plan, const Tedge* work, const TGanttEdgeRow& row,
                                            double left, const TPertDrawMode& mode,
                                            const std::function<bool(const Tedge*)>& keep = {},
                                            TGanttBarTops* tops = nullptr) const;
    // Right at least 4 units from p, then down or up onto t, with an arrowhead.
    void DrawLinkLine(const TPosition2D& p, const TPosition2D& t, const TPertDrawMode& mode) const;
    // Each cell takes the frame's line colour, then paints background, text and rule lines.
    void DrawCells(std::vector<TGanttCell>& cells, const TPertDrawMode& mode) const;
    void DrawTableFrame(const TPosition2D& topLeft, double contentHeight, double endX, const Tpertgra& plan,
                        const TPertDrawMode& mode) const;
    TColor GetFrameColor(const TPertDrawMode& mode) const;
    // Device units.
    double GetFrameWidth(const TPertDrawMode& mode) const;
    // Every annotation, moved up by the rows a print range leaves out above.
    void DrawAnnotations(const Tpertgra& plan, const TPertDrawMode& mode);
    TBiaoZhu* FindAnnotationAt(const TPosition2D& point, const Tpertgra& plan) const;
    // Removes and destroys the annotation; false when the list does not hold it.
    bool DeleteAnnotation(const TBiaoZhu* annotation);
    // The x of the plan's calendar length on the Gantt axis, times the x scale.
    double GetProjectEndX(const Tpertgra& plan, const TPertDrawMode& mode) const;
    // The XOR feedback of the selected rows, and the focus frame of the current
    // work's bar when one row is selected; drawing it twice removes it.
    void DrawSelection(const Tpertgra& plan, const TPertDrawMode& mode) const;
    TColor GetGridLineColor(const TPertDrawMode& mode) const;
    // Every column, hidden ones too: 0 left, 1 centre, 2 right.
    void SetColumnsAlignment(int alignment);
    // The shown flag of the first column of the data kind; false without one.
    bool IsShowDataKindShown(int kind) const;
    // The row next to which moved rows go: row 0 before it for -1, the first
    // child row of an expanded work, else the row itself (after it); null out of range.
    TGanttEdgeRow* GetDropTargetRow(int target, bool& before) const;

    // ---- row moves (defined in commands/gantt_row_moves.cpp: they go through
    // the edit command's reordering and copying of works) ----
    // Moves the rows with their sub-trees next to the target row (a row index
    // or -1, the band above the first row) and appends the moved rows' works
    // to `moved`. False, with nothing changed, for a target below -1 or with
    // no drop row, for no rows, and for a target that is one of the rows or
    // lies in a sub-tree of one of them; false too, with `moved` filled, when
    // the rows were dropped where they already stand (nothing changed). The
    // caller refreshes the plan after true.
    bool MoveRowsTo(Tpertgra* plan, const std::vector<int>& indices, int target, std::vector<Tedge*>& moved);
    // Makes the work the first of the plan's work order, numbering it 1..n.
    void MoveWorkToFront(Tpertgra* plan, Tedge* work);
    // Puts the work just after the target in the plan's work order, numbering
    // it 1..n; without a target (or one outside the order) the work goes
    // last. False when the work is its own target or not in the order.
    bool MoveWorkNextTo(Tpertgra* plan, Tedge* work, Tedge* target);
    // The drawn rows (first to last) that reach into the chart band top..bottom
    // (chart units), found by bisection over the rows' tops; last < first when none.
    void GetRowsInBand(int first, int last, double top, double bottom, int& visibleFirst, int& visibleLast) const;
    // The indices of the cells of the table body (mergedCells) that reach into
    // the band, in their order. Through the index of the body's column blocks (below).
    std::vector<std::size_t> GetBodyCellsInBand(double top, double bottom);
    // Indexes the table body: the cells lie in blocks (one column of one run
    // of a group) whose tops increase, and the blocks' bands never go back up.
    // Painting re-indexes when the count of cells no longer matches or rows
    // have moved since (the body's cells are the rows' own).
    void IndexBodyCells();
    // What painting keeps of a rebuild of the rows: the index of the table
    // body, and the reach of each row's relation lines (the lowest and highest
    // row index a line from it ends in), found on the first painting that
    // needs it. The rebuild calls this after filling the rows and mergedCells;
    // nothing else changes them (rows are a cache; see above).
    // A test compares painting through both with painting every row.
    void IndexForPainting();

private:
    struct TBodyBlock {
        std::size_t begin = 0, end = 0; // cells [begin, end) of mergedCells
        double top = 0.0, bottom = 0.0;
    };
    // The relation lines of one work: targets measured through `geometry`
    // (the same answers as the canvas, remembered) and the painting's bar
    // tops, lines drawn on `mode`.
    void DrawWorkLinksMeasured(double left, double y, double contentHeight, const Tpertgra& plan, const Tedge* work,
                               const TGanttEdgeRow& row, const TPertDrawMode& geometry, const TPertDrawMode& mode,
                               TGanttBarTops& tops) const;
    // For a row outside the painted rows v1..v2 (index i): the lines of the
    // work that end in those rows, whole, and the vertical part of those that
    // pass them on the way to a row on the other side; the rest lies outside.
    // The row's segments come in order; the targets are read from the link
    // table, so no successor is looked up again.
    void DrawLinksReachingRows(double left, double y, double contentHeight, const Tpertgra& plan,
                               const TPrjCalendar& calendar, const TGanttEdgeRow& row, int i, int v1, int v2,
                               const TPertDrawMode& geometry, const TPertDrawMode& mode, TGanttBarTops& tops) const;
    // The index of the row that shows a successor work: its own, or for a
    // segment its first segment's; -1 when no row shows it.
    int TargetRowIndex(const Tedge* work) const;
    // The line from p to t; only its vertical part unless whole.
    void DrawLinkLineParts(const TPosition2D& p, const TPosition2D& t, bool whole, const TPertDrawMode& mode) const;
    std::vector<TBodyBlock> bodyBlocks_;
    std::size_t bodyIndexedCount_ = static_cast<std::size_t>(-1);
    std::uint64_t bodyIndexedRowChanges_ = 0; // the rows' change count the index was made at
    // The index no longer matches the body: other cells, or rows moved since.
    bool BodyIndexStale() const;
    bool bodyBlocksOrdered_ = false; // false: the band test walks every cell
    // Per row: the lowest and highest index of a row one of its relation lines
    // ends in (high < low: none); empty until a painting with lines needs it.
    std::vector<int> linkReachLow_, linkReachHigh_;
    // The relation lines of every row in drawing order, by position: the
    // segment of the row that starts the line, the target row and the
    // segment there. Positions, not pointers, so that a table a little
    // behind the plan can only draw a wrong line, never read a freed work.
    struct TRowLink {
        int fromSegment = 0;
        int targetRow = -1;
        int targetSegment = 0;
    };
    std::vector<std::size_t> rowLinkStart_; // row i's lines: [start[i], start[i + 1])
    std::vector<TRowLink> rowLinks_;
    void BuildLinkReach();
    // A relation line of row i ends in rows v1..v2 or passes them.
    bool LinksReachInto(int i, int v1, int v2);

public:
    // ---- the works of the rows in order ----
    // The plan's works in work order (Tpertgra::GetWorksInOrder). The order by
    // number of the last rebuild is kept and reused while the plan lists the
    // same works under the same numbers: sorting is the one step of a rebuild
    // that grows faster than the plan.
    std::vector<Tedge*> GetWorksInOrder(const Tpertgra& plan);
    // The same order before the unlisted works are left out; valid until the
    // next call of either.
    const std::vector<Tedge*>& GetWorksByNumber(const Tpertgra& plan);

private:
    std::vector<Tedge*> orderInput_;         // the works as the plan listed them
    std::vector<std::int32_t> orderNumbers_; // and their numbers then
    std::vector<Tedge*> orderSorted_;        // sorted by number
};
