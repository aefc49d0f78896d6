/*
 * Builds, resets, copies and compares Gantt states, and passes their layout values to and from an
 * edit record. The constructor goes through Init, which takes the column list from a table turned
 * into one shared list on first use. Lists that arrive later, from a caller or from a file, pass
 * through SetColumnList, so one that matches the defaults goes back to the shared list. Edits to a
 * shared list go through the copy-on-write holder and leave the other states' columns alone.
 * Annotations are owned by each state and are cloned on copy, while selected works are plain links
 * that are only compared or dropped.
 */
#include "plan/gantt_state.h"

#include "plan/settings_records.h"

#include "core/record_io.h"
#include "core/record_memo.h"

#include <algorithm>

namespace {

// The vertical origin below is also the first margin of the chart frame: wherever this code resets
// one to its default, it resets the other too.
constexpr std::int32_t kDefaultOriginX = 50;
constexpr std::int32_t kDefaultOriginY = 100;

// One row of the default table. Built-in columns have a kind from 0 up and index 0; custom
// information columns share kind -1 and are told apart by index, here 1 to 9.
struct DefaultColumn {
    int kind;
    int index;
    const char16_t* title;
    double width;
    int alignment;
    bool shown;
    bool merge;
};

// A new plan shows 编号, 工作名称, 持续时间, 开始时间 and 结束时间.
constexpr DefaultColumn kDefaultColumns[] = {
    {0, 0, u"组号", 30.0, 1, false, true},           {1, 0, u"分组名", 80.0, 1, false, true},
    {2, 0, u"编号", 45.0, 0, true, false},           {3, 0, u"工作名称", 160.0, 0, true, false},
    {4, 0, u"工程量", 60.0, 1, false, false},        {5, 0, u"持续时间", 60.0, 1, true, false},
    {6, 0, u"开始时间", 80.0, 1, true, false},       {7, 0, u"结束时间", 80.0, 1, true, false},
    {8, 0, u"最早开始时间", 80.0, 1, false, false},  {9, 0, u"最迟开始时间", 80.0, 1, false, false},
    {10, 0, u"最早完成时间", 80.0, 1, false, false}, {11, 0, u"最迟完成时间", 80.0, 1, false, false},
    {12, 0, u"总时差", 80.0, 1, false, false},       {13, 0, u"自由时差", 80.0, 1, false, false},
    {-1, 1, u"责任人", 80.0, 1, false, true},        {-1, 2, u"工作班组", 80.0, 1, false, true},
    {-1, 3, u"占用设备", 80.0, 1, false, true},      {-1, 4, u"备注", 80.0, 1, false, true},
    {-1, 5, u"自定义1", 80.0, 1, false, true},       {-1, 6, u"自定义2", 80.0, 1, false, true},
    {-1, 7, u"自定义3", 80.0, 1, false, true},       {-1, 8, u"自定义4", 80.0, 1, false, true},
    {-1, 9, u"自定义5", 80.0, 1, false, true},
};

// The default columns, built once and never changed.
const std::shared_ptr<TShowDataList>& DefaultColumns()
{
    static const std::shared_ptr<TShowDataList> list = [] {
        auto columns = std::make_shared<TShowDataList>();
        columns->reserve(std::size(kDefaultColumns));
        // One item is refilled for each row and copied into the list, so a field set for only some
        // rows would carry its value over to the next ones.
        TGanttShowData item(0, 0);
        for (const DefaultColumn& c : kDefaultColumns) {
            item.SetKind(c.kind);
            item.Index = c.index;
            item.Set({ConvertToStdString(c.title)}, c.width, c.alignment, c.shown);
            item.Merge = c.merge;
            columns->push_back(item);
        }
        return columns;
    }();
    return list;
}

// The title of a new state, converted once.
const std::string& DefaultTitle()
{
    static const std::string title = ConvertToStdString(u"工程进度横道图");
    return title;
}

} // namespace

TGanttState::TGanttState() { Init(); }

TGanttState::~TGanttState() = default;

// A new state starts with a row height of 28, while SetDefaults gives 25, so the two are not
// interchangeable.
void TGanttState::Init()
{
    AddDefaultColumns();
    ClearSelection();
    title = DefaultTitle();
    titleDistance = 20;
    rowHeight = 28;
    lineWidthFactor = 1;
    originX = kDefaultOriginX;
    originY = kDefaultOriginY;
    showResourceGraph = true;
    // The Gantt chart starts its frame at the top origin, not at the frame's own 200.
    chartFrame.SetFirstMargin(originY);
    titleUnderline = true;
    titleFrame = false;
    showChildRowLines = true;
}

// With no columns yet, the state just shares the default list. Otherwise the defaults are appended
// to a private copy without a check for duplicates: 2 columns become 25.
void TGanttState::AddDefaultColumns()
{
    const TShowDataList& defaults = *DefaultColumns();
    if (columns.empty()) {
        columns.Share(DefaultColumns());
        return;
    }
    TShowDataList list = columns.Get();
    list.insert(list.end(), defaults.begin(), defaults.end());
    columns.Set(std::move(list));
}

void TGanttState::SetColumnList(TShowDataList list)
{
    // Compared by content, because a list read from a file is a separate object even when it
    // matches; sharing it here is what makes HasDefaultColumns true again.
    if (list == *DefaultColumns()) columns.Share(DefaultColumns());
    else columns.Set(std::move(list));
}

bool TGanttState::HasDefaultColumns() const { return columns.IsSharedWith(DefaultColumns()); }

void TGanttState::ReadColumns(int handle)
{
    // Child plans repeat one column list over and over; the list read from the
    // same bytes is shared.
    auto* memo = MemoOf<TRecordMemo<TCopyOnWrite<TShowDataList>>>(handle);
    // Without a memo for this handle, each list is simply read in full.
    if (const auto* list = memo ? memo->Recall(handle) : nullptr) {
        columns = *list;
        return;
    }
    // Taken before the read moves the handle, since the memo needs to know where the record began.
    const std::int64_t start = recordmemo::Position(handle);
    TShowDataList list;
    ReadShowDataList(list, handle);
    SetColumnList(std::move(list));
    // Remembered after SetColumnList, so a list equal to the defaults is recalled in its shared
    // form.
    if (memo) memo->Remember(handle, start, columns);
}

void TGanttState::SetDefaults()
{
    titleDistance = 20;
    rowHeight = 25;
    lineWidthFactor = 1;
    originX = kDefaultOriginX;
    originY = kDefaultOriginY;
    // The frame's defaults come first: they bring its own first margin, which the next line
    // replaces with the origin. In the other order the margin would be lost.
    chartFrame.RestoreDefaults();
    chartFrame.SetFirstMargin(originY);
    rulerScale.SetDefaults();
}

void TGanttState::ResetOriginAndScale()
{
    lineWidthFactor = 1;
    originX = kDefaultOriginX;
    originY = kDefaultOriginY;
    chartFrame.SetFirstMargin(kDefaultOriginY);
}

void TGanttState::ClearSelection()
{
    selectedWorks.clear();
    currentWork = nullptr;
}

void TGanttState::AssignColumns(const std::vector<TGanttShowData>& list)
{
    // A state handed its own list stops here, before the list is copied and compared with the
    // defaults.
    if (&list == &columns.Get()) return;
    SetColumnList(list);
}

// A new persistent field has to be added both here and in IsEqual; otherwise copies lose it or
// differences in it go unnoticed.
void TGanttState::Assign(const TGanttState& other)
{
    if (this == &other) return;
    ganttSet.Assign(other.ganttSet);
    columns = other.columns;
    title = other.title;
    titleDistance = other.titleDistance;
    rowHeight = other.rowHeight;
    lineWidthFactor = other.lineWidthFactor;
    originX = other.originX;
    originY = other.originY;
    showResourceGraph = other.showResourceGraph;
    titleUnderline = other.titleUnderline;
    titleFrame = other.titleFrame;
    showChildRowLines = other.showChildRowLines;
    rulerScale.Assign(other.rulerScale);
    chartFrame.Assign(other.chartFrame);
    AssignAnnotations(other);
}

void TGanttState::AssignAnnotations(const TGanttState& other)
{
    // Without this check, a state assigned to itself would clear the very list it is about to
    // clone.
    if (this == &other) return;
    annotations.clear();
    annotations.reserve(other.annotations.size());
    for (const auto& a : other.annotations) annotations.push_back(a->Clone());
}

// Compares position by position, so the same annotations in another drawing order count as
// different.
bool TGanttState::IsEqualAnnotations(const TGanttState& other) const
{
    if (annotations.size() != other.annotations.size()) return false;
    for (std::size_t i = 0; i < annotations.size(); ++i)
        if (!annotations[i]->IsEqual(*other.annotations[i])) return false;
    return true;
}

bool TGanttState::IsEqual(const TGanttState& other) const
{
    if (!ganttSet.IsEqual(other.ganttSet)) return false;
    if (!IsEqualShowDataList(columns, other.columns)) return false;
    if (title != other.title) return false;
    if (titleDistance != other.titleDistance || rowHeight != other.rowHeight ||
        lineWidthFactor != other.lineWidthFactor || originX != other.originX || originY != other.originY)
        return false;
    if (showResourceGraph != other.showResourceGraph || titleUnderline != other.titleUnderline ||
        titleFrame != other.titleFrame || showChildRowLines != other.showChildRowLines)
        return false;
    if (!rulerScale.IsEqual(other.rulerScale)) return false;
    if (!chartFrame.IsEqual(&other.chartFrame)) return false;
    return IsEqualAnnotations(other);
}

std::int32_t TGanttState::RemoveCustomInfo(std::int32_t index)
{
    // The list is copied only when it holds the item.
    TGanttShowData item(index, -1);
    // Edit would give the state its own copy of a shared list, so the search runs on the unedited
    // one. In the default list, index 4 finds a column; index 12 finds none and returns 0 with the
    // list still shared.
    if (IndexOfShowData(item, columns) < 0) return 0;
    return RemoveCustomInfoItem(columns.Edit(), index) ? 1 : 0;
}

// Compares pointers without following them. The current work is cleared even when it is not among
// the selected works, and works that are not selected are skipped.
void TGanttState::DeselectWorks(const std::vector<Tedge*>& works)
{
    for (Tedge* work : works) {
        const auto it = std::find(selectedWorks.begin(), selectedWorks.end(), work);
        if (it != selectedWorks.end()) selectedWorks.erase(it);
        if (currentWork == work) currentWork = nullptr;
    }
}

void TGanttState::GetGanttRecord(gantt& record) const
{
    // Filled apart and moved in whole, so nothing the caller's record held before survives.
    gantt fresh;
    fresh.ganttname = title;
    fresh.nametoscaleinv = titleDistance;
    fresh.rowheight = rowHeight;
    fresh.linewidthfactor = lineWidthFactor;
    fresh.leftinterval = originX;
    fresh.topinterval = originY;
    fresh.grid = chartFrame.GetSettings();
    fresh.resgantt = showResourceGraph;
    record = std::move(fresh);
}

// Takes the record by value so that the title can be moved out of it. The title underline, title
// frame and child row line flags are not part of this exchange and keep their values.
void TGanttState::SetGanttRecord(gantt record)
{
    title = std::move(record.ganttname);
    titleDistance = record.nametoscaleinv;
    rowHeight = record.rowheight;
    lineWidthFactor = record.linewidthfactor;
    originX = record.leftinterval;
    originY = record.topinterval;
    showResourceGraph = record.resgantt;
    chartFrame.SetSettings(record.grid);
}
