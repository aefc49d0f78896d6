// The rules of the resource usage dialog "资源用量": the usage table of the
// plan's resources built for the chosen range and mode, saved as a workbook,
// and the analysis of one resource (its total, its amount between two dates
// and the ratio of the two). The dialog never changes the plan.
#pragma once

#include "platform/datetime.h"
#include "platform/types.h"
#include "resources/usage_table.h"

#include <string>
#include <vector>

class Tpertgra;

class TresyongliangfmCtr {
public:
    explicit TresyongliangfmCtr(Tpertgra* plan) : plan_(plan) {}

    // The pickers at the project's start and finish date, "显示总量" ticked,
    // "显示合计" not, and the table built in the selected mode.
    void InitUsagePlan();
    // "生成": the range is the whole project with "全部", otherwise the
    // pickers' dates kept within the project; then the table.
    bool MakeTable();
    // False, with the message and the table as it was, when start is later than end.
    bool GenerateTable(int mode, TDateTime start, TDateTime end);

    // The path a chosen save name is written to: a name without the
    // extension ".xlsx" gets it (the workbook is always of that kind).
    static std::string WorkbookPathOf(const std::string& chosen);
    // Writes the table to the path (UTF-8, completed by WorkbookPathOf); a
    // failure is reported naming the file, and no file is left.
    bool SaveWorkbook(const std::string& chosen);

    // ---- the analysis page ----
    struct AnalysisItem {
        std::string Number; // GBK
        std::string Name;
        std::string Unit;
    };
    // One item per distinct number of the works' resources, sorted by number;
    // both dates at the project start.
    void InitAnalysisPage();
    // The total of the selected item's resource (the plan sums by name and
    // specification); nothing for no item.
    void SelectAnalysisItem(int index);
    // "计算用量": the amount between the two dates (the end day counted whole)
    // and its share of the total; a message without a selected item.
    void ComputeAnalysis();

    bool RangeAll = true;
    int Mode = kUsageByMonth;
    bool ShowTotal = false;
    bool ShowSum = false;
    TDateTime PickerStart = 0.0;
    TDateTime PickerEnd = 0.0;
    TUsageTable Table;

    std::vector<AnalysisItem> AnalysisItems;
    int SelectedItem = -1;
    TDateTime AnalysisStart = 0.0;
    TDateTime AnalysisEnd = 0.0;
    UnicodeString TotalText;
    UnicodeString AmountText = u"0";
    UnicodeString RatioText = u"0";

private:
    // The project's finish date, never before its start.
    TDateTime ProjectFinishDate() const;

    Tpertgra* plan_;
};
