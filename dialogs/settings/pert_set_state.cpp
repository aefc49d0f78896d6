/*
 * Holds the fixed tables and limits behind the dialog's plain state: one rule row per number edit,
 * the step choices and the range of start dates. Callers look up a rule by field and an item by
 * its position, so the order of both lists matters as much as their contents.
 */
#include "dialogs/settings/pert_set_state.h"

#include "core/zktime.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using enum TNumberCheck;

// Rows are found by position alone, so a new field needs its row at the same place as in the enum.
// A forgotten row still compiles: the tail is zero-filled, giving a null name and the NotEmpty
// check.
const TNumberFieldRule kRules[kNumberFieldCount] = {
    {"arrayfenzuwidthedit", kPageNetwork, 0, NotEmpty},
    {"pencriticaledit", kPageNetwork, 1, NotEmpty},
    {"pengeneraledit", kPageNetwork, 1, NotEmpty},
    {"pentimedicedit", kPageNetwork, 1, NotEmpty},
    {"penfuzhuedit", kPageNetwork, 1, NotEmpty},
    {"penguaqiedit", kPageNetwork, 1, NotEmpty},
    {"pertframeedit", kPageTime, 1, NotEmpty},
    {"scalelineedit", kPageTime, 1, NotEmpty},
    {"gridlineedit", kPageTime, 1, NotEmpty},
    {"topframeedit", kPageNetwork, 3, NotEmpty},
    {"bottomframeedit", kPageNetwork, 3, NotEmpty},
    {"rightframeedit", kPageNetwork, 3, NotEmpty},
    {"nametoscaleinvedit", kPageNetwork, 3, NotEmpty},
    {"topintervaledit", kPagePrint, 3, NotEmpty},
    {"leftintervaledit", kPagePrint, 3, NotEmpty},
    {"ganttnametoscaleinvedit", kPageGantt, 0, NotEmpty},
    {"ganttleftintervaledit", kPagePrint, 3, NotEmpty},
    {"gantttopintervaledit", kPagePrint, 3, NotEmpty},
    {"ganttrightframeedit", kPageGantt, 3, NotEmpty},
    {"editexplainleft", kPageLegend, 0, NotEmpty},
    {"editexplainright", kPageLegend, 0, NotEmpty},
    {"editexplainwidth", kPageLegend, 0, NotEmpty},
    {"editexplainheight", kPageLegend, 0, NotEmpty},
    {"vertex_r_xedit", kPageNetwork, 2, Digits},
    {"vertex_r_yedit", kPageNetwork, 2, Digits},
    {"printbilixedit", kPagePrint, 0, Digits},
    {"printbiliyedit", kPagePrint, 0, Digits},
    {"scalenamewidthedit", kPageNetwork, 3, Digits},
    {"Criganttheightedt", kPageGantt, 0, None},
    {"Genganttheightedt", kPageGantt, 0, None},
    {"Milganttheightedt", kPageGantt, 0, None},
    {"scaleheightedit", kPageTime, 2, None},
    {"resheightedit", kPageResources, 0, None},
    {"resnuminvedit", kPageResources, 0, None},
    {"edtTuliwidth", kPageLegend, 0, None},
    {"edtTuliheight", kPageLegend, 0, None},
    {"edtStartRow", kPagePrint, 0, None},
    {"edtEndRow", kPagePrint, 0, None},
    {"edtPrtleftinv", kPagePrint, 0, None},
    {"edtPrttopinv", kPagePrint, 0, None},
    {"edtPrtrightinv", kPagePrint, 0, None},
    {"edtPrtbotinv", kPagePrint, 0, None},
};

} // namespace

const TNumberFieldRule& NumberFieldRule(TNumberField field) { return kRules[field]; }

// Every edit starts as a readable number, while loadedWholeTexts stays empty, so no edit matches a
// loaded text before a load.
TPertSetState::TPertSetState() { numbers.fill("0"); }

const std::vector<std::string>& StepItems()
{
    // The state keeps positions, not day counts: item 6 is "7", but item 7 is "10".
    static const std::vector<std::string> items{"1", "2", "3", "4", "5", "6", "7", "10", "15"};
    return items;
}

// Whole days strictly inside the seconds range, so that any hour of them fits.
TDateTime EarliestStartDate()
{
    // A limit at day 100.3 gives 101, the first day wholly in range.
    return std::floor(TZkTime::SecondsToDateTime(std::numeric_limits<std::int32_t>::min())) + 1;
}

TDateTime LatestStartDate()
{
    // A limit at day 200.3 gives 199, because day 200 would overflow after 0.3 of it.
    return std::floor(TZkTime::SecondsToDateTime(std::numeric_limits<std::int32_t>::max())) - 1;
}
