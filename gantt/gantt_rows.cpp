// The rows and table cells of the Gantt chart, rebuilt from the plan after every
// refresh: one row per work in work order, the rows of an expanded work's child
// plan one outline level deeper below it, one cell per data item, and the table
// body merged within runs of one group.
#include "gantt/gantt.h"

#include "calendar/project_calendar.h"
#include "core/record_io.h"
#include "file/plan_file.h"
#include "gantt/cell_text.h"
#include "model/cell_prefix.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "styles/pert_settings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kResourceTotalKind = -2;
constexpr int kResourceDailyKind = -3;

// A work of no length inside the display range has no row.
bool ReachesIntoRange(const Tedge& work, const TPrjCalendar& calendar)
{
    return std::fabs(work.GetDurationInRange(calendar)) > 1e-8;
}

// The row style of the level without copying it; the default style beyond the list.
const TGanttRowStyle& RowStyleOf(const TGanttSet& set, int level)
{
    static const TGanttRowStyle defaults;
    const TGanttRowStyleList& styles = set.RowStyles.Get();
    if (level < 0 || level >= static_cast<int>(styles.size())) return defaults;
    return styles[static_cast<std::size_t>(level)];
}

bool IsPictureOrPaper(int outputKind)
{
    return outputKind == kOutputPicture || outputKind == kOutputPrintPreview || outputKind == kOutputPrinter;
}

constexpr int kNameKind = 3;

// The list kept for the child works of the level, growing the lists as needed.
std::vector<Tedge*>& ListOfLevel(std::deque<std::vector<Tedge*>>& lists, int level)
{
    const std::size_t at = static_cast<std::size_t>(std::max(level, 0));
    if (lists.size() <= at) lists.resize(at + 1);
    return lists[at];
}

// Tpertgra::GetWorksInOrder into the list, whose room is reused: the works are
// mostly numbered in the order the plan lists them already.
void ChildWorksInOrder(const Tpertgra& child, std::vector<Tedge*>& works)
{
    works.clear();
    child.GetWorks(works);
    const bool ordered = std::is_sorted(works.begin(), works.end(), [](const Tedge* a, const Tedge* b) {
        return a->GetWorkNumber() < b->GetWorkNumber();
    });
    if (!ordered) works = Tpertgra::SortWorksByOrderNumber(works);
    std::erase_if(works, [](const Tedge* w) { return !Tpertgra::IsListedWork(w); });
}

// A row made by the rebuild before from items equal to this rebuild's.
bool HasItemsOfBuild(TGanttRowBuild& build, const TGanttRowItems* old)
{
    if (!old || !build.items) return false;
    if (old == build.items || old == build.equalItems) return true;
    if (old == build.otherItems) return false;
    const bool same = old->items == build.items->items;
    (same ? build.equalItems : build.otherItems) = old;
    return same;
}

} // namespace

// ---- the work's cells and child rows ----

void Tedge::GetCellTextStyle(const TGanttRowStyle& style, TZkFont& font, TColor& screenColor, TColor& printColor) const
{
    const Tworkdata* data = GetWorkdata();
    if (data && data->HasOwnBarStyle()) {
        const TGanttgraStyle& own = data->ownBarStyle.Get();
        font.Assign(own.Font);
        screenColor = own.TextColor;
        printColor = own.TextPrintColor;
        return;
    }
    font.Assign(style.Font);
    screenColor = style.TextColor;
    printColor = style.TextPrintColor;
}

double Tedge::FillGanttCell(TGanttCell& cell, const TPosition2D& position, double rowHeight, const TGanttShowData& item,
                            const TGanttCell* parentCell, const TPrjCalendar& calendar, TGanttTextLayout* layout,
                            bool wrap) const
{
    const double width = item.Width;
    const int kind = item.GetKind();
    // A default prefix made in place, then the name cell's.
    cell.Prefix.SetDefaults();
    cell.Prefix.Color = 0;
    BuildNameCellPrefix(kind, cell.Prefix, parentCell);
    cell.Place(position, width, rowHeight, item.Alignment);
    if (wrap) cell.LayoutText(GetCellText(item.Index, kind, parentCell, calendar), layout);
    else cell.DeferText(this, item.Index, kind, parentCell, &calendar);
    return width;
}

double Tedge::AddChildGanttRows(TPertHeader& wrapper, const std::vector<TGanttShowData>& items, Tgantt& gantt,
                                const TPrjCalendar& calendar, int level, TGanttEdgeRow* row,
                                const TPosition2D& position, TListGanttEdgeRow& rows, TGanttRowBuild* build)
{
    Tpertgra* child = GetSubNetwork();
    if (!child || GetExpanded() != 1) return 0.0;
    if (child->IsEmpty()) {
        DeleteSubNetwork();
        return 0.0;
    }
    SyncSubNetworkCalendar(calendar);
    const TPrjCalendar& childCalendar = rows.KeepCalendar(child->GetCalendar());
    std::vector<Tedge*> ownWorks;
    std::vector<Tedge*>& works = build ? ListOfLevel(build->childWorks, level) : ownWorks;
    ChildWorksInOrder(*child, works);
    for (std::size_t k = 0; k < works.size(); ++k) works[k]->SetWorkNumber(static_cast<std::int32_t>(k + 1));
    TPosition2D p = position;
    double total = 0.0;
    for (Tedge* work : works) {
        const double h = gantt.AddWorkRows(wrapper, items, childCalendar, row, level + 1, work, p, rows, build);
        p.y += h;
        total += h;
    }
    return total;
}

const TGanttgraStyle& Tedge::GetBarStyle(const TPertgraSet& settings, int level) const
{
    return GetBarStyle(settings.GanttSet, level);
}

const TGanttgraStyle& Tedge::GetBarStyle(const TGanttSet& settings, int level) const
{
    const Tworkdata* data = GetWorkdata();
    const TGanttgraStyle* own = data && data->HasOwnBarStyle() ? &data->ownBarStyle.Get() : nullptr;
    return RowStyleOf(settings, level).ChooseBarStyle(IsCritical(), IsMilestone(), IsSuspended(), IsWorkGap(), own);
}

// ---- the Gantt state's rows ----

double Tgantt::AddWorkRows(TPertHeader& wrapper, const std::vector<TGanttShowData>& items, const TPrjCalendar& calendar,
                           TGanttEdgeRow* parentRow, int level, Tedge* work, const TPosition2D& position,
                           TListGanttEdgeRow& rowList, TGanttRowBuild* build)
{
    // The rows of child plans take the settings of the top plan, whose wrapper
    // is handed down unchanged.
    Tpertgra* plan = wrapper.GetPlan();
    std::unique_ptr<TGanttTextLayout> ownLayout;
    std::unique_ptr<TGanttRowBuild> ownBuild;
    const TPrjCalendar* rowCalendar = &calendar;
    if (!build) {
        ownLayout = std::make_unique<TGanttTextLayout>();
        ownBuild = std::make_unique<TGanttRowBuild>(TGanttRowBuild{
            ownLayout.get(), plan->GetPertgraSet(), nullptr, {}, nullptr, nullptr, nullptr, {}, false, {}});
        build = ownBuild.get();
        // The row's hidden cells make their texts in the calendar later.
        rowCalendar = &rowList.KeepCalendar(calendar);
    }
    if (!build->items) build->items = &rowList.KeepItems(items);
    if (!build->barSettings) build->barSettings = &rowList.KeepBarSettings(build->settings.GanttSet);
    const TGanttRowItems& rowItems = *build->items;
    TGanttTextLayout* layout = build->layout;
    const double h = static_cast<double>(rowHeight);

    // The cells of a row share their look: it is worked out once per level
    // (per work for a work with a bar style of its own) and copied.
    const TGanttCell& look = LookOf(*build, level, work, rowList);
    // Only the shown items get their cells now (a hidden item adds no width);
    // the row makes the others when asked.
    // A row cleared before, mostly the work's own, and its cells are filled
    // again where there are some. A spare row made from equal items in an equal look: each of its cells
    // that stays in its column at its height differs from a cell filled anew
    // in its text, prefix and y at most, and one whose lines spell the text
    // after the same prefix is left alone but for its y, its other members
    // unread (a rebuild of a large plan mostly waits for memory).
    std::unique_ptr<TGanttEdgeRow> row = rowList.TakeSpareRow(work);
    const bool sameMaking =
        row && layout && HasItemsOfBuild(*build, row->GetItems()) && row->GetLook() && row->GetLook()->HasLookOf(look);
    const std::uint64_t fontId = sameMaking ? layout->FontIdOf(look.Font.GetFont()) : 0;
    std::vector<TGanttCell> cells = row ? row->TakeCells() : std::vector<TGanttCell>();
    cells.resize(static_cast<std::size_t>(rowItems.shownCount));
    TPosition2D p = position;
    std::size_t k = 0;
    std::string& scratch = build->scratchText;
    for (std::size_t i = 0; i < rowItems.items.size(); ++i) {
        const TGanttShowData& item = rowItems.items[i];
        if (!item.Shown) continue;
        const TGanttCell* parentCell = parentRow ? parentRow->GetFilledCell(static_cast<int>(i)) : nullptr;
        TGanttCell& cell = cells[k++];
        bool kept = false;
        // The cell's text, when made to compare with its lines.
        std::string_view text;
        bool textMade = false;
        // Most texts are made from a number: the cell's lines were made from
        // an equal one, or the text is made from the number.
        TCellTextKey key;
        const bool keyed = GanttCellTextKey(*work, item.GetKind(), parentCell, *rowCalendar, key);
        // A cell of the work's row that rows coming or going above have moved
        // (the place equal to the bit is equal within the tolerance too).
        const bool samePlace = (cell.Position.x == p.x && cell.Position.y == p.y) || cell.Position == p;
        const bool moved = !samePlace && cell.Position.x == p.x;
        if (sameMaking && (moved || samePlace) && cell.Height == h) {
            kept = keyed && cell.KeepsLines(key, fontId);
            if (!kept) {
                text = keyed ? GanttCellTextOfKey(key, scratch)
                             : GanttCellTextView(*work, item.Index, item.GetKind(), parentCell, *rowCalendar, scratch);
                textMade = true;
                if (item.GetKind() != kNameKind) {
                    kept = cell.KeepsLines(text, fontId);
                } else {
                    // The prefix a fill would give, as Tedge::FillGanttCell makes it.
                    TCellPrefix prefix;
                    work->BuildNameCellPrefix(item.GetKind(), prefix, parentCell);
                    kept = cell.KeepsLines(text, fontId, prefix);
                }
            }
            if (kept && moved) cell.SetY(p.y);
        }
        if (!kept) {
            cell.TakeLook(look);
            if (build->wrapLater) {
                work->FillGanttCell(cell, p, h, item, parentCell, *rowCalendar, layout, false);
                if (keyed && !textMade) {
                    text = GanttCellTextOfKey(key, scratch);
                    textMade = true;
                }
                // A shifted number or a moved date: the text made above is the new one.
                if (textMade) cell.WrapLater(text);
                else cell.WrapLater();
            } else {
                FillWorkCell(*rowCalendar, item, work, parentCell, p, h, cell, layout);
            }
        }
        if (keyed) cell.SetTextKey(key);
        p.x += cell.GetWidth();
    }
    if (row) *row = TGanttEdgeRow(std::move(cells), rowItems, look, *rowCalendar, parentRow);
    else row = std::make_unique<TGanttEdgeRow>(std::move(cells), rowItems, look, *rowCalendar, parentRow);
    row->SetLevel(level);
    row->SetPosition(position);
    row->SetWork(work);
    row->DeferBarTexts(*build->barSettings);
    row->SetParentWork(parentRow ? parentRow->GetWork() : nullptr);
    row->SetHeight(h);
    TGanttEdgeRow* added = row.get();
    rowList.Add(std::move(row));
    const double c = work->AddChildGanttRows(wrapper, items, *this, calendar, level, added,
                                             TPosition2D(position.x, position.y + h), rowList, build);
    return h + c;
}

void Tgantt::BuildWorkCell(const TPrjCalendar& calendar, const TGanttShowData& item, const TGanttSet& settings,
                           int level, const Tedge* work, const TGanttCell* parentCell, const TPosition2D& position,
                           double height, TGanttCell& cell, TGanttTextLayout* layout) const
{
    SetWorkCellLook(settings, level, work, cell);
    FillWorkCell(calendar, item, work, parentCell, position, height, cell, layout);
}

const TGanttCell& Tgantt::LookOf(TGanttRowBuild& build, int level, const Tedge* work, TListGanttEdgeRow& rowList) const
{
    const Tworkdata* data = work->GetWorkdata();
    const bool own = data && data->HasOwnBarStyle();
    const std::size_t at = static_cast<std::size_t>(std::max(level, 0));
    if (!own && level >= 0 && at < build.levelLooks.size() && build.levelLooks[at]) return *build.levelLooks[at];
    TGanttCell look;
    SetWorkCellLook(build.settings.GanttSet, level, work, look);
    const TGanttCell& kept = rowList.KeepLook(look);
    if (!own && level >= 0) {
        if (build.levelLooks.size() <= at) build.levelLooks.resize(at + 1, nullptr);
        build.levelLooks[at] = &kept;
    }
    return kept;
}

void Tgantt::SetWorkCellLook(const TGanttSet& settings, int level, const Tedge* work, TGanttCell& cell) const
{
    const TGanttRowStyle& style = RowStyleOf(settings, level);
    TZkFont font;
    TColor screenColor = 0, printColor = 0;
    work->GetCellTextStyle(style, font, screenColor, printColor);
    cell.SetFont(font, screenColor, printColor);
    cell.BackColor = style.BackColor;
    const int lineStyle = level > 0 && !showChildRowLines ? psClear : psSolid;
    cell.SetBorder(chartFrame.Rulers[Tpertgrid::ProjectDayRuler].LineColor, lineWidthFactor, lineStyle);
}

void Tgantt::FillWorkCell(const TPrjCalendar& calendar, const TGanttShowData& item, const Tedge* work,
                          const TGanttCell* parentCell, const TPosition2D& position, double height, TGanttCell& cell,
                          TGanttTextLayout* layout)
{
    // A hidden column's cell is never drawn: its text is made only when read.
    work->FillGanttCell(cell, position, height, item, parentCell, calendar, layout, item.Shown);
    if (!item.Shown) cell.Width = 0.0;
}

void Tgantt::BuildHeaderCells(const TPertgraSet& settings, const Tpertgra&)
{
    headerCells.clear();
    const TGanttRowStyle& style = RowStyleOf(settings.GanttSet, 0);
    TGanttCell model;
    model.SetFont(style.Font, style.TextColor, style.TextPrintColor);
    // On the screen the header shows on the rows' background: its text takes
    // the rows' screen colour, which a white cell would swallow.
    model.BackColor = style.BackColor;
    model.LineColor = chartFrame.Rulers[Tpertgrid::ProjectDayRuler].LineColor;
    model.LineWidth = lineWidthFactor;
    const double height = GetChartTop() - originY;
    double x = originX;
    for (const TGanttShowData& column : columns.Get()) {
        if (!column.Shown) continue;
        TGanttCell cell = model;
        cell.Lines = column.Texts;
        cell.Position = TPosition2D(x, originY);
        cell.Width = column.Width;
        cell.Height = height;
        cell.Alignment = column.Alignment;
        cell.PlacePrefix();
        headerCells.push_back(std::move(cell));
        x += column.Width;
    }
}

std::vector<Tedge*> Tgantt::FilterWorksInDisplayRange(const Tpertgra& plan, std::vector<Tedge*> works) const
{
    std::int32_t start = 0, end = 0;
    plan.GetDisplayRange(start, end);
    if (start >= end) return works;
    const TPrjCalendar calendar = plan.GetCalendar();
    std::erase_if(works, [&](const Tedge* w) { return !ReachesIntoRange(*w, calendar); });
    return works;
}

bool Tgantt::IsInDisplayRange(const Tpertgra& plan, const Tedge* work)
{
    std::int32_t start = 0, end = 0;
    plan.GetDisplayRange(start, end);
    return start >= end || ReachesIntoRange(*work, plan.GetCalendar());
}

double Tgantt::GetChartTop() const { return chartFrame.GetChartTopFrom(originY); }

double Tgantt::GetRowsHeight(int first, int last) const { return rows.GetRowsHeight(first, last); }

void Tgantt::GetDrawnRowRange(int outputKind, const TGanttSet& settings, int& first, int& last) const
{
    const int n = rows.GetCount();
    first = 0;
    last = n;
    if (IsPictureOrPaper(outputKind) && settings.PrintMode == 1) {
        first = settings.PrintFirstRow;
        last = settings.PrintLastRow;
    }
    if (first - 1 >= n || last - 1 < 0) {
        first = 0;
        last = -1;
        return;
    }
    first = std::max(first - 1, 0);
    last = std::min(n - 1, last - 1);
}

double Tgantt::GetWorkRowMidY(double top, const Tedge* work) const
{
    const int index = rows.IndexOfWork(work);
    if (index < 0) return 0.0;
    const double y = top + chartFrame.GetUpperRulersHeight() + rows.GetHeightAbove(index);
    return y + rows.GetItem(index)->GetHeight() / 2;
}

void Tgantt::SetPrintRange(int mode, int firstRow, int lastRow) { ganttSet.SetPrintRange(mode, firstRow, lastRow); }

void Tgantt::PlacePrintedRows(const Tpertgra& plan, const TPertDrawMode& drawMode)
{
    if (!IsPictureOrPaper(drawMode.OutputKind)) return;
    int first = 0, last = -1;
    GetDrawnRowRange(drawMode.OutputKind, plan.GetGantt()->ganttSet, first, last);
    double y = GetChartTop();
    for (int i = first; i <= last; ++i) {
        TGanttEdgeRow* row = rows.GetItem(i);
        row->SetY(y);
        y += row->GetHeight();
    }
}

// ---- merged table cells ----

void MergeGanttGroupCells(const TListGanttEdgeRow& rowList, const std::vector<TGanttShowData>& columnList, int first,
                          int last, std::vector<TGanttCell>& out)
{
    TGanttCellSink sink(out, out.size());
    MergeGanttGroupCells(rowList, columnList, first, last, sink);
}

void MergeGanttRunCells(const TListGanttEdgeRow& rowList, const std::vector<TGanttShowData>& columnList, int a, int e,
                        std::vector<TGanttCell>& out)
{
    TGanttCellSink sink(out, out.size());
    MergeGanttRunCells(rowList, columnList, a, e, sink);
}

void MergeGanttGroupCells(const TListGanttEdgeRow& rowList, const std::vector<TGanttShowData>& columnList, int first,
                          int last, TGanttCellSink& out)
{
    int a = first;
    while (a <= last) {
        int e = rowList.FindGroupEnd(a);
        if (e == -1) break;
        e = std::min(e, last);
        MergeGanttRunCells(rowList, columnList, a, e, out);
        a = e + 1;
    }
}

void MergeGanttRunCells(const TListGanttEdgeRow& rowList, const std::vector<TGanttShowData>& columnList, int a, int e,
                        TGanttCellSink& out)
{
    const int n = rowList.GetColumnCount();
    for (int i = 0; i < n && i < static_cast<int>(columnList.size()); ++i) {
        const TGanttShowData& column = columnList[static_cast<std::size_t>(i)];
        if (column.Shown) rowList.CollectColumnCells(a, e, i, column.Merge, out);
    }
}

// ---- the plan's rebuild and data items ----

void Tpertgra::RebuildGanttRows()
{
    TPertHeader wrapper(this);
    std::int32_t start = 0, end = 0;
    GetDisplayRange(start, end);
    if (start >= end) {
        // Without a display range every listed work has its rows: the rows
        // leave the others out as they read the works.
        wrapper.BuildGanttRows(ganttChart->GetWorksByNumber(*this), true);
        return;
    }
    wrapper.BuildGanttRows(ganttChart->FilterWorksInDisplayRange(*this, ganttChart->GetWorksInOrder(*this)));
}

void Tpertgra::GetShowDataChoices(std::vector<TGanttShowData>& list) const
{
    const TShowDataList& columns = ganttChart->columns.Get();
    list.insert(list.end(), columns.begin(), columns.end());
    AddResourceShowData(list, kResourceTotalKind);
    AddResourceShowData(list, kResourceDailyKind);
}

void Tpertgra::AddResourceShowData(std::vector<TGanttShowData>& list, std::int32_t kind) const
{
    if (kind != kResourceTotalKind && kind != kResourceDailyKind) return;
    std::vector<TRecSource> records;
    resources.GetRecSources(records);
    const UnicodeString suffix = kind == kResourceTotalKind ? u"用量" : u"每天用量";
    for (const TRecSource& record : records) {
        const bool held = std::any_of(list.begin(), list.end(), [&](const TGanttShowData& item) {
            return item.Index == record.Id && item.GetKind() == kind;
        });
        if (held) continue;
        TGanttShowData item(record.Id, kind);
        item.SetText(ConvertToUnicodeString(record.NameSpec) + suffix);
        list.push_back(item);
    }
}
