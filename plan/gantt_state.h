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
#include "core/draw_mode.h"
#include "plan/biaozhu.h"
#include "plan/gantt_chart_ptr.h"
#include "styles/gantt_settings.h"
#include "styles/show_data.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Tedge;
class Tgantt;
struct gantt;

class TGanttState {
public:
    TGanttState();
    ~TGanttState();
    TGanttState(const TGanttState&) = delete;
    TGanttState& operator=(const TGanttState&) = delete;

    // The layout defaults of the plan's "设置默认值" (first state).
    void SetDefaults();
    // Line width factor, origin and the frame's first margin back to their
    // defaults (second and third state); the row height and title gap stay.
    void ResetOriginAndScale();
    void ResetOriginAndScaleTwin() { ResetOriginAndScale(); }

    // Copies / compares the persistent part; the selection takes no part.
    void Assign(const TGanttState& other);
    bool IsEqual(const TGanttState& other) const;
    void AssignColumns(const std::vector<TGanttShowData>& list);
    // The columns become the given list; a list equal in every field to the
    // default one is held as the shared default.
    void SetColumnList(TShowDataList list);
    // True while the columns are the shared default list.
    bool HasDefaultColumns() const;
    void AssignAnnotations(const TGanttState& other);
    bool IsEqualAnnotations(const TGanttState& other) const;

    // The snapshot the property dialog edits: title, layout numbers, the
    // chart frame's settings and the resource-curves flag; nothing refreshed.
    void GetGanttRecord(gantt& record) const;
    void SetGanttRecord(gantt record);

    void ClearSelection();
    void DeselectWorks(const std::vector<Tedge*>& works);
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

    TShowDataList GetColumns() const { return columns.Get(); }
    TPosition2D GetOrigin() const { return TPosition2D(originX, originY); }

private:
    void Init();
    void AddDefaultColumns();
    // Reads a show-data list record into the columns.
    void ReadColumns(int handle);
    // The counted layout list: title gap, row height and line width factor at
    // 0, 2 and 3, the origin at originAt and originAt + 1; missing values stay.
    void LoadLayoutList(int handle, std::size_t originAt);
};

// The state of a Gantt chart held by the plan, which sees the chart only through
// a forward declaration: the document layer reads and writes the state through
// this, and the Gantt view owns the rows, cells and painting.
TGanttState& GanttState(Tgantt& chart);
const TGanttState& GanttState(const Tgantt& chart);
