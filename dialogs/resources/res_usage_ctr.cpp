/*
 * Turns the plan's resource data into what the usage dialog shows: a usage table for a range and
 * mode, and the share one resource uses between two dates. InitUsagePlan sets the opening range
 * and options, MakeTable narrows the range to the project, and both go through GenerateTable,
 * which replaces Table. SaveWorkbook then writes whatever Table holds at that moment. On the
 * analysis side, InitAnalysisPage must fill the item list before SelectAnalysisItem can pick from
 * it, and ComputeAnalysis works on that selection.
 */
#include "dialogs/resources/res_usage_ctr.h"

#include "core/messages.h"
#include "core/number_format.h"
#include "core/zktime.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "resources/resource_use.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::int64_t kDaySeconds = 86400;

// Numbers as the analysis page shows them: the shortest text that reads back
// the same value.
UnicodeString FloatText(double value) { return platform::Utf8ToUtf16(FormatGeneralNumber(value, 15)); }

} // namespace

// Uses plan_ without a null test, so InitUsagePlan and MakeTable test it before they call this.
TDateTime TresyongliangfmCtr::ProjectFinishDate() const
{
    // A plan of no length (a new one among them) ends where it starts: its
    // table is the header rows, not a refused range.
    return std::max(plan_->GetProjectStartDate(), plan_->GetProjectFinishDate());
}

void TresyongliangfmCtr::InitUsagePlan()
{
    if (!plan_) return;
    PickerStart = plan_->GetProjectStartDate();
    PickerEnd = ProjectFinishDate();
    // GenerateTable reads both flags from the members, so they are set before the call.
    ShowTotal = true;
    ShowSum = false;
    GenerateTable(Mode, PickerStart, PickerEnd);
}

bool TresyongliangfmCtr::MakeTable()
{
    if (!plan_) return false;
    const TDateTime projectStart = plan_->GetProjectStartDate();
    const TDateTime projectEnd = ProjectFinishDate();
    // Pickers wholly outside the project cross over here: with a project from day 10 to 20 and
    // pickers 25 to 30, start becomes 25 and end 20, which GenerateTable refuses with its message.
    TDateTime start = std::max(PickerStart, projectStart);
    TDateTime end = std::min(PickerEnd, projectEnd);
    if (RangeAll) {
        start = projectStart;
        end = projectEnd;
    }
    return GenerateTable(Mode, start, end);
}

bool TresyongliangfmCtr::GenerateTable(int mode, TDateTime start, TDateTime end)
{
    if (!plan_) return false;
    if (start > end) {
        MessageBox(msg::StartBeforeEnd, msg::CaptionHint, MB_OK | MB_ICONWARNING);
        return false;
    }
    TUsageOptions options;
    options.Mode = mode;
    options.Start = start;
    options.End = end;
    options.ShowTotal = ShowTotal;
    options.ShowSum = ShowSum;
    Table = BuildUsageTable(*plan_, options);
    return true;
}

std::string TresyongliangfmCtr::WorkbookPathOf(const std::string& chosen)
{
    static const std::string extension = ".xlsx";
    // The comparison is strict, so a bare ".xlsx" has no name in front and becomes ".xlsx.xlsx".
    // "plan.XLSX" is kept as typed, while "plan.xls" becomes "plan.xls.xlsx".
    if (chosen.size() > extension.size()) {
        std::string tail = chosen.substr(chosen.size() - extension.size());
        std::transform(tail.begin(), tail.end(), tail.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (tail == extension) return chosen;
    }
    return chosen + extension;
}

bool TresyongliangfmCtr::SaveWorkbook(const std::string& chosen)
{
    const std::string path = WorkbookPathOf(chosen);
    if (SaveUsageTable(Table, path)) return true;
    MessageBox(UnicodeString(msg::SaveFileFailed) + u"\n" + platform::Utf8ToUtf16(path), msg::CaptionWarning,
               MB_OK | MB_ICONERROR);
    return false;
}

void TresyongliangfmCtr::InitAnalysisPage()
{
    AnalysisItems.clear();
    SelectedItem = -1;
    if (!plan_) return;
    std::vector<Trecsource*> uses;
    plan_->GetWorkResourceList(uses);
    for (const Trecsource* head : uses)
        for (const Trecsource* use = head; use; use = use->GetNext()) {
            // The first use found with a number supplies the name and unit of its item; later uses
            // with the same number are skipped.
            const bool known = std::any_of(AnalysisItems.begin(), AnalysisItems.end(),
                                           [&](const AnalysisItem& item) { return item.Number == use->Number; });
            if (!known) AnalysisItems.push_back({use->Number, use->NameSpec, use->Unit});
        }
    // Numbers compare as text, so "10" comes before "2".
    std::stable_sort(AnalysisItems.begin(), AnalysisItems.end(),
                     [](const AnalysisItem& a, const AnalysisItem& b) { return a.Number < b.Number; });
    AnalysisStart = TimeValueToDateTime(plan_->GetProjectStart());
    AnalysisEnd = AnalysisStart;
}

void TresyongliangfmCtr::SelectAnalysisItem(int index)
{
    // The index is stored even when it is out of range; ComputeAnalysis checks it again before
    // using it.
    SelectedItem = index;
    if (!plan_ || index < 0 || index >= static_cast<int>(AnalysisItems.size())) return;
    // The plan sums a resource's uses by their name and specification.
    TotalText = FloatText(plan_->GetResourceTotal(AnalysisItems[static_cast<std::size_t>(index)].Name));
}

void TresyongliangfmCtr::ComputeAnalysis()
{
    if (!plan_ || SelectedItem < 0 || SelectedItem >= static_cast<int>(AnalysisItems.size())) {
        MessageBox(msg::ChooseResourceToShow, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return;
    }
    const std::string& name = AnalysisItems[static_cast<std::size_t>(SelectedItem)].Name;
    const std::int64_t p = plan_->GetProjectStart();
    const std::int64_t s = DateTimeToTimeValue(AnalysisStart);
    const std::int64_t e = DateTimeToTimeValue(AnalysisEnd);
    // Whole days from the project start; the end day counts whole.
    const double first = static_cast<double>((s - p) / kDaySeconds);
    // Equal dates still cover one day: two days after the start gives first 2 and last 3.
    const double last = static_cast<double>((e - p) / kDaySeconds + 1);
    const double amount = plan_->GetResourceAmountInPeriod(name, first, last);
    AmountText = FloatText(amount);
    const double total = plan_->GetResourceTotal(name);
    // A resource without any total has no share to show.
    RatioText = total == 0.0 ? UnicodeString(u"0") : FloatText(amount / total);
}
