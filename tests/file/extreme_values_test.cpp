// Plans holding the extreme values each floating-point field of a record
// allows: they save, open again to an equal plan and save the same bytes, and
// no derived value (node times, the float resource uses) turns into an
// infinity that a save would write and the next open refuse.
#include "platform/messagebox.h"
#include "tests/file/plan_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace filetest;
using testsupport::TempDir;

namespace {

using D = std::numeric_limits<double>;
using F = std::numeric_limits<float>;

// Takes the floating-point fields of a plan to the limits of their type, one table row and one
// value at a time. A setter writes the value into a fresh full plan, which is then recalculated,
// has its resource uses rebuilt, and is saved, opened, compared and saved again. Recalculating and
// rebuilding come before the first save so that the file already holds what is derived from the
// extreme value.
const double kDoubleExtremes[] = {D::max(), D::lowest(), D::min(), D::denorm_min(), -0.0};
// A double holds every float exactly, so the setters can share one parameter type and cast back
// without loss. Negative zero equals zero under ==, so a lost sign shows only when bytes are
// compared.
const double kFloatExtremes[] = {F::max(), F::lowest(), F::min(), F::denorm_min(), -0.0};

// Relies on the plan having a work that leaves node 0; the callers use the result without a null
// check.
Tedge* FirstWork(Tpertgra& p) { return p.GetNode(0)->GetFirstWork(); }

// Replaces the rows of the first work by a single one. Mode 0 takes the amount as the total, mode
// 1 as the amount per day, so the same extreme reaches the derived uses by two ways.
void GiveRow(Tpertgra& p, double unitPrice, double amount, std::int32_t mode)
{
    TWorkRes row = ResourceRow("sand", amount, mode);
    row.GetRecSource().UnitPrice = unitPrice;
    GiveResources(p, FirstWork(p), {row});
}

// Works that a calculation moves keep their resource uses where they were
// until the uses are rebuilt, as every open rebuilds them: rebuilt here, so
// that the plans compare by what is saved.
void RebuildResourceUses(Tpertgra& p)
{
    std::vector<Tedge*> works;
    p.GetWorks(works);
    // Works without work data have no uses and are skipped.
    for (Tedge* w : works)
        if (Tworkdata* data = w->GetWorkdata()) data->RebuildResourceUses(data->resourceUses);
}

// The flag chooses the list of extremes and must be true wherever the setter casts to float: the
// largest double, about 1.8e308, does not fit a float, whose limit is about 3.4e38.
struct Field {
    const char* name;
    bool isFloat;
    std::function<void(Tpertgra&, double)> set;
};

// The setters index straight into the plan, so it must already have a use on day 2 of the custom
// table, a displacement, an annotation and a notes row. A new row here needs its object in that
// plan too.
const Field kFields[] = {
    {"work duration", false, [](Tpertgra& p, double v) { FirstWork(p)->SetDuration(v); }},
    {"work quantity", false, [](Tpertgra& p, double v) { FirstWork(p)->GetWorkdata()->quantity = v; }},
    {"work completion", false, [](Tpertgra& p, double v) { FirstWork(p)->GetWorkdata()->completionRatio = v; }},
    {"milestone width", false, [](Tpertgra& p, double v) { FirstWork(p)->GetWorkdata()->milestoneWidth = v; }},
    {"node place", false, [](Tpertgra& p, double v) { p.GetNode(1)->SetXOffset(v); }},
    {"resource unit price", false, [](Tpertgra& p, double v) { GiveRow(p, v, 1.0, 0); }},
    {"resource amount in all", false, [](Tpertgra& p, double v) { GiveRow(p, 1.0, v, 0); }},
    {"resource amount a day", false, [](Tpertgra& p, double v) { GiveRow(p, 1.0, v, 1); }},
    {"custom resource a day", true,
     [](Tpertgra& p, double v) { p.customResources[2]->DayAmount = static_cast<float>(v); }},
    {"custom resource price", true,
     [](Tpertgra& p, double v) { p.customResources[2]->UnitPrice = static_cast<float>(v); }},
    {"custom resource span", true,
     [](Tpertgra& p, double v) { p.customResources[2]->Start = p.customResources[2]->End = static_cast<float>(v); }},
    {"custom resource in all", false, [](Tpertgra& p, double v) { p.customResources[2]->TotalAmount = v; }},
    {"displacement", false,
     [](Tpertgra& p, double v) {
         // Bound by reference so that the write reaches the plan; with a copy the round would pass
         // without testing anything. Related members take the same value together.
         Tdisplace& d = *p.GetDisplacements()[0];
         d.time = d.width = d.smallestOffset = v;
     }},
    {"ruler scale", false, [](Tpertgra& p, double v) { p.scaleIntervals.defaultScale = v; }},
    {"ruler interval", false, [](Tpertgra& p, double v) { p.scaleIntervals.SetScale(v, v, v); }},
    {"chart-frame day step", true, [](Tpertgra& p, double v) { p.grid->DayStep = static_cast<float>(v); }},
    {"annotation", false,
     [](Tpertgra& p, double v) {
         TBiaoZhu& a = *p.annotations[0];
         a.anchorTime = a.xOffset = a.width = a.height = a.rowPosition = a.frameWidth = v;
         a.leftMargin = a.topMargin = a.rightMargin = a.bottomMargin = v;
     }},
    {"time-data label", false,
     [](Tpertgra& p, double v) {
         TWorkTimeData& t = FirstWork(p)->GetTimeData();
         t.spanLeft = t.bottom = t.spanWidth = t.reserved = v;
     }},
    {"title bar", false,
     [](Tpertgra& p, double v) {
         TTitleBar& bar = p.grid->GetExplain()->RightTitleBar;
         bar.CaptionWidth = bar.TextWidth = bar.Height = v;
     }},
    {"legend", false,
     [](Tpertgra& p, double v) { p.grid->GetExplain()->Tuli.TuliWidth = p.grid->GetExplain()->Tuli.TuliHeight = v; }},
    {"notes table", false,
     [](Tpertgra& p, double v) {
         p.groups.position = TPosition2D(v, v);
         p.groups.columnWidth = p.groups.secondSize = v;
     }},
    {"notes row", false,
     [](Tpertgra& p, double v) {
         Tfenzu& cell = p.GetGroupCell(0);
         cell.position = TPosition2D(v, v);
         cell.height = cell.width = v;
     }},
    {"metrics reserved value", true,
     [](Tpertgra& p, double v) { p.metrics.reservedFloat = p.printMetrics.reservedFloat = static_cast<float>(v); }},
};

} // namespace

TEST(ExtremeValues, PlansHoldingThemSaveAndOpenAgainUnchanged)
{
    TempDir dir;
    const std::string path = dir.File("extreme.prt");
    for (const Field& field : kFields) {
        for (double value : field.isFloat ? kFloatExtremes : kDoubleExtremes) {
            // This text has six decimals, so the smallest normal and the denormal value both read
            // 0.000000 in a failure message.
            const std::string what = std::string(field.name) + " " + std::to_string(value);
            auto plan = RichPlan();
            field.set(*plan, value);
            // Node times are stored as floats, so a duration at the double limit has to be held
            // within float range here, or the save would write an infinity.
            plan->RenumberAndRecalculate();
            RebuildResourceUses(*plan);
            // Set up before the save so that a message from saving or from opening is collected,
            // and the check below can demand that there was none.
            TScriptedMessageBoxes boxes;
            ASSERT_TRUE(Save(*plan, path)) << what;
            // Read now, because the second save writes to the same path.
            const std::string saved = FileBytes(path);
            auto back = Open(path);
            ASSERT_NE(back, nullptr) << what << ": the saved plan does not open";
            EXPECT_TRUE(boxes.Messages().empty()) << what;
            EXPECT_TRUE(back->IsEqual(plan.get())) << what;
            EXPECT_TRUE(plan->IsEqual(back.get())) << what;
            ASSERT_TRUE(Save(*back, path)) << what;
            EXPECT_EQ(FileBytes(path), saved) << what;
        }
    }
}
