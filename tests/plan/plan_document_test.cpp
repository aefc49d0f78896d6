// The plan document's own fields: defaults of a new plan, restoring them, the
// colour sets, copying, comparing and cloning, destruction of child plans, and
// work progress.
#include "calendar/chart_frame.h"
#include "calendar/rest_days.h"
#include "core/record_io.h"
#include "gantt/gantt.h"
#include "netview/biaozhu.h"
#include "plan/pertgra.h"
#include "resources/resource_use.h"
#include "tests/plan/plan_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace {

const std::string kSongTi = "\xcb\xce\xcc\xe5";

struct FontCase {
    const char* name;
    const TZkFont& font;
    std::string face;
    int size;
    TColor color;
};

void ExpectFonts(const Tpertgra& plan, const char* when)
{
    const FontCase fonts[] = {
        {"title", *plan.titleFont, kSongTi, 24, RGBColor(255, 0, 255)},
        {"work", *plan.workFont, kSongTi, 10, RGBColor(255, 255, 0)},
        {"node", *plan.nodeFont, "Arial", 7, RGBColor(0, 255, 0)},
    };
    for (const FontCase& f : fonts) {
        EXPECT_EQ(ConvertToStdString(f.font.GetFont().Name), f.face) << when << ' ' << f.name;
        EXPECT_EQ(f.font.GetFont().Size(), f.size) << when << ' ' << f.name;
        EXPECT_EQ(f.font.GetFont().Color, f.color) << when << ' ' << f.name;
    }
}

} // namespace

TEST(PlanFields, DefaultsOfANewPlan)
{
    Tpertgra plan;
    const struct {
        const char* name;
        std::int64_t actual, expected;
    } values[] = {
        {"grid made", plan.GetGrid() != nullptr, 1},
        {"active grid is the network frame", plan.GetActiveGrid() == plan.GetGrid(), 1},
        {"gantt state", plan.GetGantt() == plan.ganttChart.get(), 1},
        {"second gantt line width", plan.ganttSecond->lineWidthFactor, 1},
        {"second gantt origin x", plan.ganttSecond->originX, 50},
        {"second gantt origin y", plan.ganttSecond->originY, 100},
        {"second gantt frame margin", plan.ganttSecond->chartFrame.LeftMargin, 100},
        {"third gantt line width", plan.ganttScreen->lineWidthFactor, 1},
        {"third gantt frame margin", plan.ganttScreen->chartFrame.LeftMargin, 100},
        {"screen brush colour", plan.resourceScreenBrush.Color, RGBColor(128, 128, 128)},
        {"screen brush style", plan.resourceScreenBrush.Style, bsBDiagonal},
        {"print brush colour", plan.resourcePrintBrush.Color, RGBColor(0, 0, 0)},
        {"print brush style", plan.resourcePrintBrush.Style, bsBDiagonal},
        {"custom resources", static_cast<std::int64_t>(plan.customResources.size()), 0},
        {"annotations", static_cast<std::int64_t>(plan.annotations.size()), 0},
        {"notes cells", plan.groups.GetCount(), 0},
        {"notes x", static_cast<std::int64_t>(plan.groups.position.x), 50},
        {"notes y", static_cast<std::int64_t>(plan.groups.position.y), 100},
        {"resources", static_cast<std::int64_t>(plan.resources.GetItems().size()), 0},
        {"title print colour", plan.titlePrintColor, RGBColor(0, 0, 0)},
        {"title screen colour", plan.titleScreenColor, RGBColor(255, 0, 255)},
        {"display range start", plan.displayRangeStart, plan.projectStart},
        {"display range end", plan.displayRangeEnd, plan.projectStart},
        {"progress date", plan.progressDate, plan.projectStart},
    };
    for (const auto& v : values) EXPECT_EQ(v.actual, v.expected) << v.name;
    EXPECT_EQ(plan.scaleIntervals.defaultScale, 14.5);
    EXPECT_TRUE(plan.timeDataShowMode.IsEqual(TTimeDataShowMode()));
    ExpectFonts(plan, "new");
}
