/*
 * Lays out a plan's resource use over a date range as a table of texts and writes that table to a
 * workbook. BuildUsageTable first adds the columns, and with them the list of periods, then has
 * the amounts worked out for those periods, and last fills one body row per resource, so the order
 * of columns and of row texts must agree. The amounts come from walking the works of the plan and
 * its child plans and sharing each work's daily use among the ranges it overlaps, measured in
 * working days. SaveUsageTable needs just the finished table, not the plan.
 */
#include "resources/usage_table.h"

#include "calendar/project_calendar.h"
#include "core/number_format.h"
#include "core/zktime.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/text.h"
#include "platform/workbook.h"
#include "resources/work_resources.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Column widths in pixels; kRangeWidth is for the single period column, whose heading holds two
// full dates.
constexpr int kNumberWidth = 25;
constexpr int kNameWidth = 270;
constexpr int kUnitWidth = 50;
constexpr int kAmountWidth = 70;
constexpr int kRangeWidth = 200;

// The labels' words in the model's GBK text.
struct Words {
    std::string Year = platform::Utf8ToGbk("年");
    std::string Month = platform::Utf8ToGbk("月");
    std::string Day = platform::Utf8ToGbk("日");
    std::string NameSpec = platform::Utf8ToGbk("资源名称及规格");
    std::string Unit = platform::Utf8ToGbk("单位");
    std::string Total = platform::Utf8ToGbk("总量");
    std::string Sum = platform::Utf8ToGbk("合计");
    std::string Sheet = platform::Utf8ToGbk("资源用量");
};

// Built at the first call, so the conversions to GBK run once and later calls share the result.
const Words& Gbk()
{
    static const Words words;
    return words;
}

std::string Decimal(int value) { return IntToStdString(value); }

// A date already at midnight moves on a whole day: 100.0 and 100.75 both give 101.0. Split needs
// this, as it stops at a boundary that returns its own date.
TDateTime NextMidnight(TDateTime d) { return std::floor(d) + 1.0; }
TDateTime NextMonth(TDateTime d) { return TZkTime::FirstDayOfMonthAfter(d, 1); }
// Month and day are dropped, so 15 March 2025 and 1 January 2025 both give 1 January 2026.
TDateTime NextYear(TDateTime d)
{
    int year, month, day;
    DecodeDate(d, year, month, day);
    return EncodeDate(year + 1, 1, 1);
}

// Periods from start to end, each ending at its boundary or at end.
template <typename Boundary>
std::vector<TUsagePeriod> Split(TDateTime start, TDateTime end, Boundary boundary)
{
    std::vector<TUsagePeriod> periods;
    // By day, 10.5 to 12.25 gives 10.5-11, 11-12 and 12-12.25: the first and last periods may be
    // partial, and no gap is left between them.
    for (TDateTime d = start; d < end;) {
        const TDateTime next = std::min(boundary(d), end);
        // A boundary that does not move on (a date outside the calendar) ends the list.
        if (!(next > d)) break;
        periods.push_back({d, next});
        d = next;
    }
    return periods;
}

std::string YearLabel(TDateTime d)
{
    int y, m, day;
    DecodeDate(d, y, m, day);
    return Decimal(y) + Gbk().Year;
}

// No year here: the year stands in the group heading above the month.
std::string MonthLabel(TDateTime d)
{
    int y, m, day;
    DecodeDate(d, y, m, day);
    return Decimal(m) + Gbk().Month;
}

std::string YearMonthLabel(TDateTime d) { return YearLabel(d) + MonthLabel(d); }

std::string DateLabel(TDateTime d)
{
    int y, m, day;
    DecodeDate(d, y, m, day);
    return Decimal(y) + Gbk().Year + Decimal(m) + Gbk().Month + Decimal(day) + Gbk().Day;
}

std::string DayLabel(TDateTime d)
{
    int y, m, day;
    DecodeDate(d, y, m, day);
    return Decimal(day);
}

// Adds columns and header cells to a table it refers to but does not own. A column exists as soon
// as its width is pushed, since the column count is the number of widths.
struct Builder {
    TUsageTable& table;
    int AddColumn(int width)
    {
        table.ColumnWidths.push_back(width);
        return table.ColumnCount() - 1;
    }
    void Head(int row, int column, int rowSpan, int columnSpan, std::string text)
    {
        table.Header.push_back({row, column, rowSpan, columnSpan, std::move(text)});
    }
    // Spans both header rows, as such a column belongs to no group.
    void FixedColumn(int width, std::string text) { Head(0, AddColumn(width), 2, 1, std::move(text)); }

    // Row 1 labels each period; row 0 labels each group of periods.
    template <typename GroupEnd, typename GroupLabel, typename PeriodEnd, typename PeriodLabel>
    void Grouped(TDateTime start, TDateTime end, GroupEnd groupEnd, GroupLabel groupLabel, PeriodEnd periodEnd,
                 PeriodLabel periodLabel)
    {
        // The periods are split within each group, so none crosses a group's end. By day from 30
        // January to 3 February at midnight, row 0 gets January over two columns and February over
        // two, and row 1 gets 30, 31, 1, 2.
        for (const TUsagePeriod& group : Split(start, end, groupEnd)) {
            const std::vector<TUsagePeriod> periods = Split(group.Start, group.End, periodEnd);
            if (periods.empty()) continue;
            // Taken before the group's columns are added: it is the index that the first of them
            // will get.
            const int first = table.ColumnCount();
            // The group's label first, so that the header stays in column order.
            Head(0, first, 1, static_cast<int>(periods.size()), groupLabel(group.Start));
            // Column and period are added together, so Periods[k] belongs to column
            // FirstPeriodColumn + k.
            for (const TUsagePeriod& period : periods) {
                Head(1, AddColumn(TUsageTable::kDefaultWidth), 1, 1, periodLabel(period.Start));
                table.Periods.push_back(period);
            }
        }
    }
};

// One date range in working days of a plan's calendar, the measure in which the works' starts and
// durations are compared with it.
struct RangeOffsets {
    double Start;
    double End;
};

// The amounts of one plan's works (child plans through the explicit list of
// plans still to visit) added into the cells.
void AddPlanAmounts(Tpertgra& top, const std::unordered_map<std::int32_t, std::size_t>& rowOfId,
                    const std::vector<TUsagePeriod>& ranges, std::vector<double>& cells)
{
    const std::size_t rangeCount = ranges.size();
    std::vector<Tpertgra*> pending{&top};
    std::vector<RangeOffsets> offsets(rangeCount);
    std::vector<std::int32_t> seenIds;
    while (!pending.empty()) {
        Tpertgra* plan = pending.back();
        pending.pop_back();
        // A child plan's calendar was set just before it was put on the pending list, so it must
        // be read here, when the plan's turn comes, and not earlier.
        const TPrjCalendar calendar = plan->GetCalendar();
        // The period of each range in working days of this plan's calendar, as
        // the single amount reckons it.
        for (std::size_t k = 0; k < rangeCount; ++k) {
            // The end is the start plus the working time inside the range, so a range made up of
            // rest days has equal ends and takes no amount.
            const double start = calendar.DateToOffset(ranges[k].Start, false);
            const double length = calendar.GetWorkingDuration(ranges[k].Start, ranges[k].End);
            offsets[k] = {start, start + length};
        }
        for (Tvertex* node : plan->GetNodes()) {
            for (Tedge* work = node->GetFirstWork(); work; work = work->GetNextWork()) {
                if (Tworkdata* data = work->GetWorkdata()) {
                    const double s = data->GetStart();
                    const double f = s + data->GetDuration();
                    // Cleared for each work, as the same resource may well be used by many works;
                    // the vector itself is kept to reuse its storage.
                    seenIds.clear();
                    for (const TWorkRes& row : data->GetWorkResList()->GetItems()) {
                        const std::int32_t id = row.GetRecSource().Id;
                        // Only the first row of an id counts, as the look-up by id finds it.
                        if (std::find(seenIds.begin(), seenIds.end(), id) != seenIds.end()) continue;
                        seenIds.push_back(id);
                        const auto found = rowOfId.find(id);
                        if (found == rowOfId.end()) continue;
                        const double perDay = data->GetResourcePerDay(id);
                        // The cells lie row by row, rangeCount of them for each resource.
                        double* rowCells = cells.data() + found->second * rangeCount;
                        // The first range that ends after the work starts, then
                        // on while the ranges start before it ends.
                        auto first = std::partition_point(offsets.begin(), offsets.end(),
                                                          [s](const RangeOffsets& r) { return r.End <= s; });
                        // The search above relies on the ranges being in time order. With 10 a
                        // day, a work from 3 to 7 and ranges 0-5 and 5-10, it starts at the first
                        // range; each range overlaps by 2 days and gets 20, together the work's
                        // 40.
                        for (auto it = first; it != offsets.end() && it->Start < f; ++it) {
                            const double overlap = std::min(f, it->End) - std::max(s, it->Start);
                            // Leaves out works of no duration and ranges without working time.
                            if (overlap > 0) rowCells[it - offsets.begin()] += perDay * overlap;
                        }
                    }
                }
                // The work's own rows have been counted by now; the child plan's works add to them
                // and do not replace them.
                if (Tpertgra* child = work->GetSubNetwork()) {
                    // The child plan reckons with its parent's calendar, but its project starts on
                    // the date when the work that holds it starts.
                    TPrjCalendar childCalendar = calendar;
                    childCalendar.SetProjectStart(work->GetStartDate(calendar));
                    child->SetCalendar(childCalendar);
                    pending.push_back(child);
                }
            }
        }
    }
}

} // namespace

std::vector<TUsagePeriod> UsagePeriods(int mode, TDateTime start, TDateTime end)
{
    switch (mode) {
    case kUsageByDay: return Split(start, end, NextMidnight);
    case kUsageByMonth: return Split(start, end, NextMonth);
    case kUsageByYear: return Split(start, end, NextYear);
    // Any mode other than the three above gives the range as it is, even when start is not before
    // end.
    default: return {{start, end}};
    }
}

std::vector<double> ResourceAmountsInRanges(Tpertgra& plan, const std::vector<std::int32_t>& ids,
                                            const std::vector<TUsagePeriod>& ranges)
{
    std::vector<double> cells(ids.size() * ranges.size(), 0.0);
    if (ranges.empty() || ids.empty()) return cells;
    std::unordered_map<std::int32_t, std::size_t> slotOfId;
    for (std::int32_t id : ids) {
        // A repeated id adds nothing, so the slots stay without gaps: ids 7, 9, 7 give slot 0 to 7
        // and slot 1 to 9.
        const std::size_t next = slotOfId.size();
        slotOfId.emplace(id, next);
    }
    std::vector<double> distinct(slotOfId.size() * ranges.size(), 0.0);
    AddPlanAmounts(plan, slotOfId, ranges, distinct);
    // Two resources of one id (no list makes them) share their amounts.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Back from slots to the caller's order: for ids 7, 9, 7 the first and third rows are both
        // copies of slot 0.
        const std::size_t slot = slotOfId.at(ids[i]);
        std::copy_n(distinct.begin() + static_cast<std::ptrdiff_t>(slot * ranges.size()), ranges.size(),
                    cells.begin() + static_cast<std::ptrdiff_t>(i * ranges.size()));
    }
    return cells;
}

TUsageTable BuildUsageTable(Tpertgra& plan, const TUsageOptions& options)
{
    TUsageTable table;
    Builder b{table};
    // The body rows below push their texts in this same order: number, name, unit, then total and
    // sum if shown, then the periods.
    b.FixedColumn(kNumberWidth, std::string());
    b.FixedColumn(kNameWidth, Gbk().NameSpec);
    b.FixedColumn(kUnitWidth, Gbk().Unit);
    if (options.ShowTotal) b.FixedColumn(kAmountWidth, Gbk().Total);
    if (options.ShowSum) b.FixedColumn(kAmountWidth, Gbk().Sum);
    table.FirstPeriodColumn = table.ColumnCount();

    const TDateTime start = options.Start;
    const TDateTime end = options.End;
    switch (options.Mode) {
    case kUsageByDay: b.Grouped(start, end, NextMonth, YearMonthLabel, NextMidnight, DayLabel); break;
    case kUsageByMonth: b.Grouped(start, end, NextYear, YearLabel, NextMonth, MonthLabel); break;
    // Years have no group above them, so each heading spans both header rows.
    case kUsageByYear:
        for (const TUsagePeriod& period : Split(start, end, NextYear)) {
            b.Head(0, b.AddColumn(TUsageTable::kDefaultWidth), 2, 1, YearLabel(period.Start));
            table.Periods.push_back(period);
        }
        break;
    default:
        b.Head(0, b.AddColumn(kRangeWidth), 2, 1, DateLabel(start) + "-" + DateLabel(end));
        table.Periods.push_back({start, end});
        break;
    }

    std::vector<TRecSource> records;
    plan.resources.GetRecSources(records);
    std::vector<std::int32_t> ids;
    ids.reserve(records.size());
    for (const TRecSource& r : records) ids.push_back(r.Id);
    // Totals, sums and periods in one pass each: the ranges of a pass follow
    // one another in time.
    std::vector<std::vector<double>> columns;
    // A pass of its own, because the project's dates may overlap the periods, and the ranges of
    // one pass must not overlap.
    if (options.ShowTotal)
        columns.push_back(
            ResourceAmountsInRanges(plan, ids, {{plan.GetProjectStartDate(), plan.GetProjectFinishDate()}}));
    if (options.ShowSum) columns.push_back(ResourceAmountsInRanges(plan, ids, {{start, end}}));
    const std::vector<double> periods = ResourceAmountsInRanges(plan, ids, table.Periods);

    table.Body.resize(records.size());
    const std::size_t periodCount = table.Periods.size();
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::vector<std::string>& row = table.Body[i];
        row.reserve(static_cast<std::size_t>(table.ColumnCount()));
        row.push_back(Decimal(static_cast<int>(i) + 1));
        row.push_back(records[i].NameSpec);
        row.push_back(records[i].Unit);
        // These passes had one range each, so entry i is the amount of record i. The period
        // amounts need both indexes: with 31 periods, record 2 and period 4 are at 2 * 31 + 4 =
        // 66.
        for (const std::vector<double>& column : columns) row.push_back(FormatNumber(column[i], 8, 2, false));
        for (std::size_t k = 0; k < periodCount; ++k)
            row.push_back(FormatNumber(periods[i * periodCount + k], 8, 2, false));
    }
    return table;
}

bool SaveUsageTable(const TUsageTable& table, const std::string& utf8Path)
{
    platform::TWorkbookWriter book(Gbk().Sheet);
    const platform::TWorkbookStyle centred{true, true};
    const platform::TWorkbookStyle plain{false, true};
    for (int c = 0; c < table.ColumnCount(); ++c)
        book.SetColumnWidthPixels(c, table.ColumnWidths[static_cast<std::size_t>(c)]);
    for (int r = 0; r < table.RowCount(); ++r) book.SetRowHeightPixels(r, TUsageTable::kRowHeight);
    // The last row and column are inclusive, hence the - 1: a group at column 5 over 31 columns
    // ends at column 35.
    for (const TUsageHeaderCell& cell : table.Header)
        book.MergeText(cell.Row, cell.Column, cell.Row + cell.RowSpan - 1, cell.Column + cell.ColumnSpan - 1, cell.Text,
                       centred);
    for (std::size_t i = 0; i < table.Body.size(); ++i) {
        const int r = TUsageTable::kHeaderRows + static_cast<int>(i);
        const std::vector<std::string>& row = table.Body[i];
        for (std::size_t c = 0; c < row.size(); ++c) {
            const int column = static_cast<int>(c);
            double value = 0.0;
            // Names and units are never parsed, so a name such as "42" stays text. Amounts are
            // read back from the table's texts, so the workbook gets the rounded values that the
            // table shows; a text that does not parse is written as it stands.
            const bool number =
                (column == 0 || column >= TUsageTable::kFirstAmountColumn) && ParseDecimal(row[c], value);
            if (number) book.WriteNumber(r, column, value, column == 0 ? plain : centred);
            else book.WriteText(r, column, row[c], column == 2 ? centred : plain);
        }
    }
    return book.Save(utf8Path);
}
