// The Gantt state of a plan: what the Gantt view keeps from one opening of the
// plan to the next (settings, table columns, title, layout values, display flags,
// time scale, chart frame, annotations) and its run-time state (selection).
//
// A plan holds three of them; the first drives the Gantt view, the other two only
// follow the plan's life (defaults, copy, compare, file). The members are public:
// the plan, the painting, the row building, the file block, the Gantt commands and
// the property dialog read and write them directly. Nearly every state keeps the
// default columns, so the column list is shared until a state changes its own
// (columns.Edit()).
#pragma once

#include "calendar/chart_frame.h"
#include "calendar/ruler_scale.h"
#include "core/copy_on_write.h"
#include "gantt/gantt_row_list.h"
#include "netview/biaozhu.h"
#include "styles/gantt_settings.h"
#include "styles/pert_settings.h"
#include "styles/show_data.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Tedge;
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
};

class Tgantt {
public:
    Tgantt();
    ~Tgantt();
    Tgantt(const Tgantt&) = delete;
    Tgantt& operator=(const Tgantt&) = delete;

    // The layout defaults of the plan's "设置默认值" (first state).
    void SetDefaults();
    // Line width factor, origin and the frame's first margin back to their
    // defaults (second and third state); the row height and title gap stay.
    void ResetOriginAndScale();
    void ResetOriginAndScaleTwin() { ResetOriginAndScale(); }

    // Copies / compares the persistent part; the selection takes no part.
    void Assign(const Tgantt& other);
    bool IsEqual(const Tgantt& other) const;
    void AssignColumns(const std::vector<TGanttShowData>& list);
    // The columns become the given list; a list equal in every field to the
    // default one is held as the shared default.
    void SetColumnList(TShowDataList list);
    // True while the columns are the shared default list.
    bool HasDefaultColumns() const;
    void AssignAnnotations(const Tgantt& other);
    bool IsEqualAnnotations(const Tgantt& other) const;

    void ClearSelection();
    // Removes the first column of the custom information item with the index;
    // 1 when there was one, else 0.
    std::int32_t RemoveCustomInfo(std::int32_t index);

    // The Gantt block of the plan file (always written as version 6).
    void SaveToFile(int handle) const;
    void SaveBody(int handle) const;
    void LoadFromFile(int handle);
    void LoadBody(int handle);
    // Older layouts: versions 4 and 5, versions 2 and 3, and the unversioned one.
    void LoadBodyV4(int handle, std::uint32_t version);
    void LoadBodyV2(int handle, std::uint32_t version);
    void LoadFromFileOld(int handle, double programVersion);
    void SaveAnnotations(int handle) const;
    // Appends the annotations of the list to those already held.
    void LoadAnnotations(int handle);

    // Run-time state.
    std::vector<Tedge*> selectedWorks; // links, not owned
    Tedge* currentWork = nullptr;

    // Persistent state.
    TGanttSet ganttSet;
    TCopyOnWrite<TShowDataList> columns;
    std::string title; // GBK
    std::int32_t titleDistance = 0;
    std::int32_t rowHeight = 0;
    std::int32_t lineWidthFactor = 0;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    bool showResourceGraph = false;
    bool titleUnderline = false;
    bool titleFrame = false;
    bool showChildRowLines = false;
    Tlistdurinterval_x rulerScale;
    Tpertgrid chartFrame;
    std::vector<std::unique_ptr<TBiaoZhu>> annotations; // owned, in drawing order

    // ---- Gantt rows, table cells, selection, hit tests, title ----
    // The rows and cells are a cache of the view, rebuilt by every refresh of
    // the plan (TPertHeader::BuildGanttRows); they take no part in copies,
    // comparisons and files.
    TListGanttEdgeRow rows;
    std::vector<TGanttCell> headerCells; // one per shown column
    std::vector<TGanttCell> mergedCells; // the table body as drawn
    TGanttTextMemo textMemo;             // measured cell texts, kept across rebuilds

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
    // The plan's display settings with the Gantt settings of its Gantt chart state.
    static TPertgraSet GetDisplaySettings(const Tpertgra& plan);
    // One cell per shown column from the column titles, above the rows.
    void BuildHeaderCells(const TPertgraSet& settings, const Tpertgra& plan);
    // The works whose duration inside the plan's display range is not 0; all
    // of them without a display range.
    std::vector<Tedge*> FilterWorksInDisplayRange(const Tpertgra& plan, std::vector<Tedge*> works) const;
    TShowDataList GetColumns() const { return columns.Get(); }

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
    TPosition2D GetOrigin() const { return TPosition2D(originX, originY); }

    // Selection: works, never row indices, so that it outlives a rebuild.
    void DeselectWorks(const std::vector<Tedge*>& works);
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
    // Paints the whole Gantt view of the plan for the draw mode's output kind.
    void Draw(TPertDrawMode& mode, Tpertgra& plan);

private:
    void Init();
    void AddDefaultColumns();
    // Reads a show-data list record into the columns.
    void ReadColumns(int handle);
    // The counted layout list: title gap, row height and line width factor at
    // 0, 2 and 3, the origin at originAt and originAt + 1; missing values stay.
    void LoadLayoutList(int handle, std::size_t originAt);
};
