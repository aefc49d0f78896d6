// The resource usage table of the plan: one row per resource of the plan's
// resource list, one column per day, month or year of a date range or one
// column for the whole range, with optional columns of each resource's total
// over the project and of its sum over the range. Two header rows label the
// columns; merged header cells group days by month and months by year.
//
// The table is plain data (texts, spans, widths), so the dialog shows it, the
// printer prints it and the workbook writer writes it from the same model.
#pragma once

#include "platform/datetime.h"

#include <string>
#include <vector>

class Tpertgra;

enum TUsageMode : int { kUsageByDay = 0, kUsageByMonth = 1, kUsageByYear = 2, kUsageByRange = 3 };

struct TUsagePeriod {
    TDateTime Start = 0.0;
    TDateTime End = 0.0;
    bool operator==(const TUsagePeriod&) const = default;
};

// A header text over a block of cells (rows 0 and 1 are the header rows).
struct TUsageHeaderCell {
    int Row = 0;
    int Column = 0;
    int RowSpan = 1;
    int ColumnSpan = 1;
    std::string Text; // GBK
    bool operator==(const TUsageHeaderCell&) const = default;
};

struct TUsageTable {
    static constexpr int kHeaderRows = 2;
    static constexpr int kRowHeight = 23;    // every row, in pixels
    static constexpr int kDefaultWidth = 64; // day and month columns, in pixels
    static constexpr int kFirstAmountColumn = 3;

    std::vector<int> ColumnWidths;              // pixels, one per column
    std::vector<TUsageHeaderCell> Header;       // in column order
    std::vector<std::vector<std::string>> Body; // one row per resource, a text (GBK) per column
    std::vector<TUsagePeriod> Periods;          // one per period column, in column order
    int FirstPeriodColumn = 0;

    int ColumnCount() const { return static_cast<int>(ColumnWidths.size()); }
    int RowCount() const { return kHeaderRows + static_cast<int>(Body.size()); }
};

struct TUsageOptions {
    int Mode = kUsageByMonth;
    TDateTime Start = 0.0;
    TDateTime End = 0.0;
    bool ShowTotal = true; // "总量": amount between the project's start and finish dates
    bool ShowSum = false;  // "合计": amount over [Start, End]
};

// The periods of the mode over [start, end]: each starts where the last one
// ended and ends at its natural boundary (the next midnight, the first day of
// the next month or year) or at end, whichever is earlier; none when start is
// not earlier than end, except the one period of kUsageByRange.
std::vector<TUsagePeriod> UsagePeriods(int mode, TDateTime start, TDateTime end);

// The whole table; every amount as Tpertgra::GetResourceAmountInRange gives
// it, written with two decimals ("0" and whole numbers without). The amounts
// of all cells come from one pass over the works (child plans included), not
// one pass per cell. The plan is not changed but for the calendars of child
// plans, which the amounts of a child plan set, as the single amount does.
TUsageTable BuildUsageTable(Tpertgra& plan, const TUsageOptions& options);

// The amounts of the resources with the ids in each date range, as
// Tpertgra::GetResourceAmountInRange of every id and range gives them, in one
// pass over the works: result[i * ranges.size() + k] for id i and range k.
// The ranges must follow one another in time (each starting where the last
// one ended or later).
std::vector<double> ResourceAmountsInRanges(Tpertgra& plan, const std::vector<std::int32_t>& ids,
                                            const std::vector<TUsagePeriod>& ranges);

// Writes the table as a workbook of one sheet: the header cells merged as in
// the table, centred and bordered; the number column and the amounts as
// numbers; column widths and row heights in pixels as the table has them.
// False when the file could not be written (then none is left at the path).
bool SaveUsageTable(const TUsageTable& table, const std::string& utf8Path);
