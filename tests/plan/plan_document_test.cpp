// The plan document's own fields: defaults of a new plan, restoring them, the
// colour sets, copying, comparing and cloning, destruction of child plans, and
// work progress.
#include "calendar/chart_frame.h"
#include "calendar/rest_days.h"
#include "core/record_io.h"
#include "gantt/gantt.h"
#include "plan/biaozhu.h"
#include "plan/pertgra.h"
#include "platform/object_pool.h"
#include "resources/resource_use.h"
#include "tests/plan/plan_builder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

// Live heap blocks of this test program, to see that destroying a plan frees
// everything it made, child plans included.
namespace {
// The constant initialiser sets the counter before any dynamic initialisation runs, so blocks that
// other files allocate at startup are counted too. The absolute value therefore means little, and
// the destruction test compares a reading taken before its work with one taken after.
std::atomic<long> liveBlocks{0};
}
// This replaces the global operator for the whole test program. The aligned forms are not
// replaced, so blocks of over-aligned types are not counted.
void* operator new(std::size_t n)
{
    // malloc(0) may return null without having failed, while operator new must return a distinct
    // non-null pointer, so a request for 0 bytes asks for 1.
    void* p = std::malloc(n ? n : 1);
    // The throw comes before the count goes up, so a failed request leaves the counter unchanged.
    if (!p) throw std::bad_alloc();
    ++liveBlocks;
    return p;
}
// Forwarding counts an array once and gives every replaced form a block from malloc, so the one
// delete that calls free fits them all.
void* operator new[](std::size_t n) { return operator new(n); }
// The library's temporary buffers (stable sorts) ask for memory without exceptions.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    // Failure is reported here by returning null, and only a block really handed out is counted.
    // Without this pair a buffer could come from another allocator and then be freed and
    // subtracted by the replaced delete.
    void* p = std::malloc(n ? n : 1);
    if (p) ++liveBlocks;
    return p;
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
// All the other replaced delete forms end here, so the counter goes down in one place only.
void operator delete(void* p) noexcept
{
    // Deleting null is legal and frees nothing. Without this return each such call would push the
    // counter one too low.
    if (!p) return;
    --liveBlocks;
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
// The compiler may call the sized form when it knows the size of the object. free does not need
// the size, so it is dropped.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
// The language calls this form when a constructor throws inside a nothrow new expression.
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace {

// The expected face name is compared as bytes with what ConvertToStdString returns, so it is
// written in escapes and does not depend on the encoding of this source file.
const std::string kSongTi = "\xcb\xce\xcc\xe5";

// The font is held by reference, so a case is valid only while its plan lives and keeps that font
// object. ExpectFonts builds and drops its cases within one call.
struct FontCase {
    const char* name;
    const TZkFont& font;
    std::string face;
    int size;
    TColor color;
};

// A new plan and a restored one must show the same three fonts, so both tests share this check.
// The EXPECT macros do not stop, so one run reports every wrong face, size and colour, labelled
// with the caller's word and the font's name.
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
    // One 64-bit integer type takes flags, colours, counts and dates alike, and a pointer check is
    // written as a comparison that must give 1. The container sizes need their casts because
    // braces refuse the narrowing from unsigned to signed. The dates are compared with the plan's
    // own projectStart, so the test does not depend on which start a new plan gets.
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
    // This default stays out of the table because an integer would lose the half. 14.5 is exact in
    // binary, so plain equality works.
    EXPECT_EQ(plan.scaleIntervals.defaultScale, 14.5);
    EXPECT_TRUE(plan.timeDataShowMode.IsEqual(TTimeDataShowMode()));
    ExpectFonts(plan, "new");
}

// Each field is first moved away from its default, so a reset is seen as the old value coming back
// and a kept setting as the changed value staying.
TEST(PlanFields, RestoreDefaultsResetsDisplaySettingsOnly)
{
    Tpertgra plan;
    plan.title = "t";
    plan.titlePrintColor = 7;
    plan.titleGap = 3;
    // Only the project start moves here. The display range of a new plan begins at the project
    // start, so it now lies one day behind, which the last check uses.
    plan.projectStart += 86400;
    plan.titleFont->SetFont("x", 5, 1);
    plan.workFont->SetFont("y", 6, 2);
    plan.nodeFont->SetFont("z", 8, 3);
    plan.resourceScreenBrush.Style = bsSolid;
    plan.resourcePrintBrush.Color = 9;
    plan.scaleIntervals.defaultScale = 3.0;
    // This adds one scale range beside the default scale, to show that restoring resets the
    // default but does not clear the ranges.
    plan.scaleIntervals.SetScale(1.0, 4.0, 2.0);
    plan.ganttChart->rowHeight = 60;
    plan.ganttSecond->originX = 7;
    plan.grid->FrameLineWidth = 77;
    plan.metrics.rowHeight = 90;
    plan.SetViewKind(2);

    plan.RestoreDefaultSettings();
    ExpectFonts(plan, "restored");
    EXPECT_EQ(plan.titleGap, 20);
    EXPECT_EQ(plan.resourceScreenBrush.Style, bsBDiagonal);
    EXPECT_EQ(plan.resourcePrintBrush.Color, RGBColor(0, 0, 0));
    EXPECT_EQ(plan.scaleIntervals.defaultScale, 14.5);
    EXPECT_EQ(plan.scaleIntervals.intervals.size(), 1u); // the ranges stay
    EXPECT_EQ(plan.ganttChart->rowHeight, 25);
    EXPECT_EQ(plan.ganttSecond->originX, 50);
    // The expected width is read from a freshly made frame, so this check follows the class
    // default if that changes.
    EXPECT_EQ(plan.grid->FrameLineWidth, Tpertgrid().FrameLineWidth);
    EXPECT_EQ(plan.metrics.rowHeight, 50);
    // Title text and colours, project start and view stay.
    EXPECT_EQ(plan.title, "t");
    EXPECT_EQ(plan.titlePrintColor, 7);
    EXPECT_EQ(plan.GetViewKind(), 2);
    // The one-day distance made above must still be there. Had restoring reset just one of the two
    // dates, the difference would no longer be 86400.
    EXPECT_EQ(plan.displayRangeStart + 86400, plan.projectStart);
}

// Only view kind 0 selects the frame inside the gantt chart; kinds 1, 2 and 3 all give the network
// frame.
TEST(PlanFields, ActiveChartFrameFollowsTheViewKind)
{
    Tpertgra plan;
    const struct {
        int kind;
        bool gantt;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, false}};
    for (const auto& c : cases) {
        plan.SetViewKind(c.kind);
        EXPECT_EQ(plan.GetActiveGrid(), c.gantt ? plan.GetGanttGrid() : plan.GetGrid()) << c.kind;
    }
    // The gantt frame must be the chart's own member and not a copy, or changes made through the
    // getter would not reach the chart.
    EXPECT_EQ(plan.GetGanttGrid(), &plan.GetGantt()->chartFrame);
}

// Every colour set here differs from the others, so a check can pass only if the value came from
// the right slot. Slot 2 of a frame's colours feeds the line colour of ruler 0 and slot 3 its grid
// line colour.
TEST(PlanFields, ColourSetsReachFontsFramesAndGantt)
{
    Tpertgra plan;
    plan.workTextPrintColor = RGBColor(1, 2, 3);
    plan.grid->PrintColors[2] = RGBColor(4, 5, 6);
    plan.ganttChart->chartFrame.PrintColors[3] = RGBColor(7, 8, 9);
    // The factor is set on ganttScreen but read back from ganttChart. It must stay 1 after
    // switching to print colours and become 3 after switching to screen colours.
    plan.ganttScreen->lineWidthFactor = 3;

    plan.UsePrintColors();
    EXPECT_EQ(plan.workFont->GetFont().Color, RGBColor(1, 2, 3));
    EXPECT_EQ(plan.grid->Rulers[0].LineColor, RGBColor(4, 5, 6));
    EXPECT_EQ(plan.ganttChart->chartFrame.Rulers[0].GridLineColor, RGBColor(7, 8, 9));
    EXPECT_EQ(plan.ganttChart->lineWidthFactor, 1); // printing leaves the factor alone

    plan.UseScreenColors();
    EXPECT_EQ(plan.workFont->GetFont().Color, RGBColor(255, 255, 0));
    EXPECT_EQ(plan.grid->Rulers[0].LineColor, plan.grid->ScreenColors[2]);
    EXPECT_EQ(plan.ganttChart->lineWidthFactor, 3);

    // A screen that shows the print set shows it everywhere.
    plan.metrics.useScreenColors = 0;
    plan.UseScreenColors();
    EXPECT_EQ(plan.workFont->GetFont().Color, RGBColor(1, 2, 3));
    EXPECT_EQ(plan.grid->Rulers[0].LineColor, RGBColor(4, 5, 6));
}

// The rows pin the ends of the range: 400 still grows to 401, so there is no ceiling at 400, while
// 1 stays 1 when shrinking, so a row height never reaches 0 this way.
TEST(PlanFields, RowHeightZoomOfTheGanttView)
{
    Tpertgra plan;
    // View kind 0 sends the zoom to the gantt chart's own row height. The metrics row height must
    // stay at its default of 50 in every case.
    plan.SetViewKind(0);
    const struct {
        int from, to;
        bool grow;
    } cases[] = {{25, 26, true}, {400, 401, true}, {25, 24, false}, {1, 1, false}, {2, 1, false}};
    for (const auto& c : cases) {
        plan.ganttChart->rowHeight = c.from;
        c.grow ? plan.IncreaseRowHeight() : plan.DecreaseRowHeight();
        EXPECT_EQ(plan.ganttChart->rowHeight, c.to) << c.from << (c.grow ? " up" : " down");
        EXPECT_EQ(plan.metrics.rowHeight, 50);
    }
}

namespace {

// Builds a chain from the inside out, each entry taking ownership of the one after it. Use("1", 0,
// Use("2", 1)) gives entry 1 running from 0 to 2, followed by entry 2 running from 1 to 3.
std::unique_ptr<Trecsource> Use(const char* number, float start, std::unique_ptr<Trecsource> next = nullptr)
{
    auto u = std::make_unique<Trecsource>();
    u->Number = number;
    u->Start = start;
    u->End = start + 2;
    // 1.5 is exact in a float, so the copy test can compare it with plain equality.
    u->DayAmount = 1.5f;
    if (next) u->SetNext(std::move(next));
    return u;
}

// A plan with something in every display field that a plain plan leaves empty.
void FillDisplayFields(Tpertgra& plan)
{
    plan.titleFont->SetFont("Arial", 30, 5);
    plan.titlePrintColor = RGBColor(9, 9, 9);
    // The range ends ten days after the project start, so its end differs from the default, which
    // equals the start.
    plan.SetDisplayRange(plan.projectStart, plan.projectStart + 10 * 86400);
    plan.grid->FrameLineWidth = 4;
    plan.ganttChart->title = "g";
    plan.ganttSecond->rowHeight = 40;
    plan.ganttScreen->lineWidthFactor = 2;
    plan.workFont->SetFont("Arial", 11, 5);
    plan.nodeFont->SetFont("Tahoma", 9, 5);
    // Three slots are filled: a chain of three, an empty one and another chain of three. The null
    // in the middle shows whether copying and comparing keep positions and cope with an empty
    // slot.
    plan.customResources.push_back(Use("1", 0, Use("2", 1, Use("3", 2))));
    plan.customResources.emplace_back();
    plan.customResources.push_back(Use("4", 3, Use("5", 4, Use("6", 5))));
    plan.SetShownResources({"a", "b"});
    Tfenzu cell;
    cell.text = "n";
    cell.height = 60;
    plan.groups.columnWidth = 80;
    plan.groups.AddCell(cell);
    plan.groups.AddCell(Tfenzu());
    plan.resourceScreenBrush.Color = 1;
    plan.resourcePrintBrush.Style = bsCross;
    plan.scaleIntervals.SetScale(2.0, 6.0, 30.0);
    plan.timeDataShowMode.Set(TTimeDataShowMode::ShowTF, false);
    auto note = std::make_unique<TBiaoZhu>();
    note->text = "note";
    note->anchorTime = 3;
    plan.annotations.push_back(std::move(note));
    TRecSource r;
    r.NameSpec = "steel";
    plan.resources.FindOrAdd(r);
}

} // namespace

// Equality alone would also hold if the clone pointed at the source's objects. The test therefore
// checks equality first, then that the addresses differ, and last that edits to the clone leave
// the source alone.
TEST(PlanCopy, CloneCarriesEveryDisplayFieldIntoItsOwnObjects)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(3);
    b.Work(0, 1, 2);
    b.Work(1, 2, 3);
    FillDisplayFields(plan);
    plan.RenumberAndRecalculate();

    // The test takes ownership of the clone, which must be freed apart from its source.
    std::unique_ptr<Tpertgra> copy(plan.Clone());
    ASSERT_TRUE(copy->IsEqual(&plan));
    // The comparison is asked both ways, because a field that only one side has could be missed
    // when looking from the other.
    EXPECT_TRUE(plan.IsEqual(copy.get()));
    EXPECT_EQ(copy->titlePrintColor, RGBColor(9, 9, 9));
    EXPECT_EQ(copy->displayRangeEnd, plan.displayRangeEnd);

    // Nothing of the clone is shared with the source.
    EXPECT_NE(copy->titleFont.get(), plan.titleFont.get());
    EXPECT_NE(copy->GetGrid(), plan.GetGrid());
    EXPECT_NE(copy->GetGantt(), plan.GetGantt());
    ASSERT_EQ(copy->customResources.size(), 3u);
    EXPECT_EQ(copy->customResources[1], nullptr);
    const Trecsource* c = copy->customResources[2].get();
    const Trecsource* s = plan.customResources[2].get();
    // Both chains are walked in step. The assertion stops the test before a null entry of a
    // shortened copy is read, and the check after the loop shows that the copy has no fourth
    // entry.
    for (int i = 0; i < 3; ++i, c = c->GetNext(), s = s->GetNext()) {
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c, s);
        EXPECT_EQ(c->Number, s->Number);
    }
    EXPECT_EQ(c, nullptr);
    ASSERT_EQ(copy->annotations.size(), 1u);
    EXPECT_NE(copy->annotations[0].get(), plan.annotations[0].get());
    // Writing to the clone's annotation, and below to the second link of a resource chain, shows
    // that the copy goes past the first level of pointers.
    copy->annotations[0]->text = "changed";
    copy->customResources[0]->GetNext()->DayAmount = 9;
    EXPECT_EQ(plan.annotations[0]->text, "note");
    EXPECT_EQ(plan.customResources[0]->GetNext()->DayAmount, 1.5f);

    // An empty plan clones into an empty plan with the source's settings.
    Tpertgra empty;
    FillDisplayFields(empty);
    std::unique_ptr<Tpertgra> emptyCopy(empty.Clone());
    EXPECT_TRUE(emptyCopy->IsEmpty());
    EXPECT_TRUE(emptyCopy->IsEqual(&empty));
}

// Each case changes one thing in a copy. A false in the last column means that the change must
// make the plans differ; the selection is the one row where they must stay equal. Copying back
// must then make them equal again, so a field that is compared but not copied fails there.
TEST(PlanCopy, EachDisplayFieldCountsInTheComparisonAndIsCopied)
{
    struct Case {
        const char* what;
        std::function<void(Tpertgra&)> change;
        bool equal;
    };
    const Case cases[] = {
        {"title font size", [](Tpertgra& p) { p.titleFont->GetFont().SetSize(12); }, false},
        {"title font colour only", [](Tpertgra& p) { p.titleFont->GetFont().Color = 1; }, false},
        {"work font colour only", [](Tpertgra& p) { p.workFont->GetFont().Color = 1; }, false},
        {"title screen colour", [](Tpertgra& p) { p.titleScreenColor = 1; }, false},
        {"display range start", [](Tpertgra& p) { p.displayRangeStart -= 86400; }, false},
        {"chart frame", [](Tpertgra& p) { p.grid->DayStep = 2.0f; }, false},
        {"no chart frame", [](Tpertgra& p) { p.grid.reset(); }, false},
        {"gantt chart", [](Tpertgra& p) { p.ganttChart->rowHeight = 3; }, false},
        {"second gantt", [](Tpertgra& p) { p.ganttSecond->originY = 3; }, false},
        {"third gantt", [](Tpertgra& p) { p.ganttScreen->title = "x"; }, false},
        {"work font name", [](Tpertgra& p) { p.workFont->GetFont().Name = u"Arial"; }, false},
        {"node font size", [](Tpertgra& p) { p.nodeFont->GetFont().SetSize(20); }, false},
        {"custom resource entry", [](Tpertgra& p) { p.customResources.emplace_back(); }, false},
        {"custom resource chain", [](Tpertgra& p) { p.customResources.push_back(Use("1", 0, Use("2", 1))); }, false},
        {"shown resources", [](Tpertgra& p) { p.GetShownResourceListRef().push_back("a"); }, false},
        {"notes width", [](Tpertgra& p) { p.groups.columnWidth = 5; }, false},
        {"notes cell", [](Tpertgra& p) { p.groups.AddCell(Tfenzu()); }, false},
        {"screen brush", [](Tpertgra& p) { p.resourceScreenBrush.Color = 1; }, false},
        {"print brush style", [](Tpertgra& p) { p.resourcePrintBrush.Style = 0; }, false},
        {"ruler scale", [](Tpertgra& p) { p.scaleIntervals.defaultScale = 2; }, false},
        {"time-data flags", [](Tpertgra& p) { p.timeDataShowMode.Set(TTimeDataShowMode::ShowES, false); }, false},
        {"annotation", [](Tpertgra& p) { p.annotations.push_back(std::make_unique<TBiaoZhu>()); }, false},
        {"resource list",
         [](Tpertgra& p) {
             // FindOrAdd puts a new entry into the list of this plan only, so the two lists differ
             // in length.
             TRecSource r;
             r.NameSpec = "cement";
             p.resources.FindOrAdd(r);
         },
         false},
        {"resource drawing kind", [](Tpertgra& p) { p.resources.DrawKind = 1; }, false},
        {"third kind width", [](Tpertgra& p) { p.thirdKindLineWidth = 2; }, false},
        {"the selection", [](Tpertgra& p) { p.selection.push_back(nullptr); }, true},
    };
    for (const Case& c : cases) {
        // Both plans are made anew for each case, so no change carries over into the next one.
        Tpertgra a;
        Tpertgra b;
        b.CopyFrom(&a); // same project start and dates, whatever the clock did
        ASSERT_TRUE(a.IsEqual(&b)) << c.what;
        c.change(b);
        EXPECT_EQ(a.IsEqual(&b), c.equal) << c.what;
        EXPECT_EQ(b.IsEqual(&a), c.equal) << c.what;
        // The target already has content of its own, so copying must also remove things: in the
        // case without a chart frame, a still owns a frame that b lacks.
        a.CopyFrom(&b);
        EXPECT_TRUE(a.IsEqual(&b)) << c.what << " after copying";
    }
}

// Every single-valued setting of the plan, listed here on its own, counts in the
// comparison and is copied; the document's saved and modified flags are copied
// and do not count.
TEST(PlanCopy, EverySingleValuedSettingCountsAndIsCopied)
{
    // The name is a std::string and the change a std::function, because the cases are collected at
    // run time from several tables and their lambdas capture which member to change.
    struct Case {
        std::string name;
        std::function<void(Tpertgra&)> change;
        bool equal;
    };
    std::vector<Case> cases;
    // A pointer to member names the field, so one lambda serves the whole table. The type admits
    // only 32-bit integer fields, and a new setting of that type needs just a row here.
    const std::pair<const char*, std::int32_t Tpertgra::*> numbers[] = {
        {"title print colour", &Tpertgra::titlePrintColor},
        {"title screen colour", &Tpertgra::titleScreenColor},
        {"title gap", &Tpertgra::titleGap},
        {"project start", &Tpertgra::projectStart},
        {"work text print colour", &Tpertgra::workTextPrintColor},
        {"work text screen colour", &Tpertgra::workTextScreenColor},
        {"network kind", &Tpertgra::networkKind},
        {"time data shown", &Tpertgra::showWorkTimeData},
        {"auxiliary screen colour", &Tpertgra::auxiliaryScreenColor},
        {"suspended screen colour", &Tpertgra::suspendedScreenColor},
        {"third kind screen colour", &Tpertgra::thirdKindScreenColor},
        {"auxiliary print colour", &Tpertgra::auxiliaryPrintColor},
        {"suspended print colour", &Tpertgra::suspendedPrintColor},
        {"third kind print colour", &Tpertgra::thirdKindPrintColor},
        {"auxiliary line width", &Tpertgra::auxiliaryLineWidth},
        {"suspended line width", &Tpertgra::suspendedLineWidth},
        {"third kind line width", &Tpertgra::thirdKindLineWidth},
        {"progress date", &Tpertgra::progressDate},
        {"resource values shown", &Tpertgra::showResourceValues},
        {"display range start", &Tpertgra::displayRangeStart},
        {"display range end", &Tpertgra::displayRangeEnd},
        {"date mode", &Tpertgra::dateMode},
    };
    // The lambda keeps its own copy of the member pointer and so does not depend on the loop
    // variable. Capturing a structured binding like this needs C++20. The amount added only has to
    // be nonzero.
    for (const auto& [name, member] : numbers)
        cases.push_back({name, [member](Tpertgra& p) { p.*member += 12345; }, false});
    const std::pair<const char*, bool Tpertgra::*> flags[] = {
        {"title without frame", &Tpertgra::showTitleWithoutGrid},
        {"frame shown", &Tpertgra::showGrid},
        {"network view", &Tpertgra::networkView},
        {"resource curves", &Tpertgra::showResourceCurves},
        {"resource view", &Tpertgra::resourceView},
        {"finish flag", &Tpertgra::showFinishFlag},
        {"progress line", &Tpertgra::showProgressLine},
        {"calendar days", &Tpertgra::calendarDays},
        {"critical double line", &Tpertgra::criticalDoubleLine},
        {"title line", &Tpertgra::showTitleLine},
        {"title frame", &Tpertgra::showTitleFrame},
    };
    // Negating the flag makes a difference whatever its default is.
    for (const auto& [name, member] : flags)
        cases.push_back({name, [member](Tpertgra& p) { p.*member = !(p.*member); }, false});
    cases.push_back({"title", [](Tpertgra& p) { p.title = "t"; }, false});
    cases.push_back({"file name", [](Tpertgra& p) { p.fileName = "/x.prt"; }, false});
    // The saved and modified flags say true because changing them must not make the plans differ.
    // That they are copied is checked separately after CopyFrom.
    cases.push_back({"saved flag", [](Tpertgra& p) { p.hasFile = !p.hasFile; }, true});
    cases.push_back({"modified flag", [](Tpertgra& p) { p.modified = !p.modified; }, true});
    // The plan holds three sets of metrics, and each gets the same three cases. The reserved value
    // is expected not to count in the plan comparison, though it is still copied.
    for (TDrawMetrics Tpertgra::*metrics : {&Tpertgra::metrics, &Tpertgra::screenMetrics, &Tpertgra::printMetrics}) {
        cases.push_back({"metrics paper size", [metrics](Tpertgra& p) { (p.*metrics).paperSize += 1; }, false});
        cases.push_back({"metrics gap", [metrics](Tpertgra& p) { (p.*metrics).nodeGap += 1; }, false});
        cases.push_back({"metrics reserved value", [metrics](Tpertgra& p) { (p.*metrics).reservedB += 1; }, true});
    }
    for (const Case& c : cases) {
        Tpertgra a;
        Tpertgra b;
        b.CopyFrom(&a);
        c.change(b);
        EXPECT_EQ(a.IsEqual(&b), c.equal) << c.name;
        EXPECT_EQ(b.IsEqual(&a), c.equal) << c.name;
        a.CopyFrom(&b);
        EXPECT_TRUE(a.IsEqual(&b)) << c.name << " after copying";
        // What is copied comes across whole, compared or not.
        EXPECT_EQ(a.hasFile, b.hasFile) << c.name;
        EXPECT_EQ(a.modified, b.modified) << c.name;
        // The metrics are compared with their own operator ==, which also sees the reserved values
        // that IsEqual passes over. Without this line a reserved value lost in copying would go
        // unnoticed.
        EXPECT_TRUE(a.metrics == b.metrics && a.screenMetrics == b.screenMetrics && a.printMetrics == b.printMetrics)
            << c.name;
    }
}

// The metrics are stored as one fixed image: every byte of it counts in the
// comparison but the four reserved values at the front (bytes 4 to 19) and the
// padding after the byte fields at 96, 128 and 148.
TEST(PlanCopy, EveryByteOfTheMetricsCountsButTheReservedOnes)
{
    Tpertgra plan;
    const TDrawMetrics base = plan.metrics;
    // These offsets follow the memory layout of TDrawMetrics. Adding, moving or resizing a field
    // shifts them, and the ranges must then change with it. For example, a byte field at 96 before
    // a field aligned to 4 leaves 97 to 99 as padding.
    const auto ignored = [](std::size_t at) {
        return (at >= 4 && at < 20) || (at >= 97 && at < 100) || (at >= 129 && at < 132) || at >= 149;
    };
    for (std::size_t at = 0; at < sizeof(TDrawMetrics); ++at) {
        // Each round starts again from the base, so exactly one bit differs.
        TDrawMetrics changed = base;
        // Flipping the lowest bit changes the byte whatever it holds. Reading and writing an
        // object through unsigned char is allowed by the aliasing rules.
        reinterpret_cast<unsigned char*>(&changed)[at] ^= 1;
        // The two comparisons differ on purpose: IsEqualDrawMetrics must pass over the ignored
        // bytes, while operator == must notice a change in any byte, padding included.
        EXPECT_EQ(IsEqualDrawMetrics(changed, base), ignored(at)) << "byte " << at;
        EXPECT_FALSE(changed == base) << "byte " << at;
    }
}

// The same resource is used by a work of the plan and by a work inside that work's child plan, so
// the update has to go down into child plans and merge equal entries.
TEST(PlanCopy, WorkResourceListsAreRebuiltInChildPlans)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(2);
    Tedge* parent = b.Work(0, 1, 5);
    // The child plan hangs on the work and is only borrowed here. The nodes and works added
    // through its own builder belong to it, not to the outer plan.
    Tpertgra* child = parent->GetOrCreateSubNetwork(&plan);
    PlanBuilder cb(*child);
    cb.Nodes(2);
    Tedge* inner = cb.Work(0, 1, 2);
    Trecsource use;
    use.NameSpec = "steel";
    use.TotalAmount = 4;
    inner->GetWorkdata()->resourceUses.push_back(use);
    parent->GetWorkdata()->resourceUses.push_back(use);

    plan.UpdateWorkResLists(&plan.resources);
    // Two uses of steel must give a single entry. The assertion also guards the read of the first
    // item on the next line.
    ASSERT_EQ(plan.resources.GetItems().size(), 1u);
    const std::int32_t id = plan.resources.GetItems()[0].RecSource.Id;
    for (Tedge* w : {parent, inner}) {
        const auto& rows = w->GetWorkdata()->GetWorkResList()->GetItems();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].GetRecSource().Id, id);
        // Each row carries its own work's amount of 4, not the 8 that both works use together.
        EXPECT_EQ(rows[0].GetRecSource().Amount, 4.0);
    }
    plan.UpdateWorkResLists(nullptr); // nothing to register into: nothing happens
}

TEST(PlanLife, DestroyingAPlanFreesItsChildPlansAtEveryDepth)
{
    // Each level: a plan of two works, the first holding the next level's plan.
    // The first round only warms up what the program keeps once made (text
    // converters and the like).
    bool warm = false;
    // The first depth of 1 is the warm-up, so the heap count is compared for the depths 1, 3 and
    // 6. The pool check applies to the warm-up round as well.
    for (int depth : {1, 1, 3, 6}) {
        // Both readings are taken outside the inner block, so everything made in it, the vector of
        // levels included, is gone when they are compared.
        const long before = liveBlocks.load();
        const std::size_t pooledBefore = TObjectPool::TotalBytesInUse();
        {
            auto plan = std::make_unique<Tpertgra>();
            // These pointers are only borrowed: the outermost plan is owned by the unique_ptr and
            // each deeper one hangs on a work of the plan above it.
            std::vector<Tpertgra*> levels{plan.get()};
            for (int d = 0; d < depth; ++d) {
                PlanBuilder b(*levels.back());
                b.Nodes(3);
                Tedge* holder = b.Work(0, 1, 2);
                b.Work(1, 2, 1);
                FillDisplayFields(*levels.back());
                // The new child becomes the plan that the next round fills. After the last round
                // the deepest one stays empty, so depth 3 makes four plans, three of them with
                // works.
                levels.push_back(holder->GetOrCreateSubNetwork(levels.back()));
            }
            // The walk goes from the deepest plan outwards, so each plan is recalculated after the
            // child plan that its first work holds.
            for (auto it = levels.rbegin(); it != levels.rend(); ++it) (*it)->RenumberAndRecalculate();
            // The clone is declared last and so is destroyed first, while its source still exists.
            // Anything shared between the two would then show up when the source is destroyed.
            std::unique_ptr<Tpertgra> copy(plan->Clone());
            EXPECT_TRUE(copy->IsEqual(plan.get())) << depth;
        }
        // Works, nodes and work data live in pools: their cells go back too.
        EXPECT_EQ(TObjectPool::TotalBytesInUse(), pooledBefore) << depth;
        if (warm) {
            EXPECT_EQ(liveBlocks.load(), before) << depth;
        }
        warm = true;
    }
}

// The ratios mark the limits: 0.0, 0.5 and 0.99 count as under way, while 1.0 is finished and
// -0.01 not started. The two left out have the lowest rows, 0 and 1, so they would come first if
// they slipped in.
TEST(WorkProgress, UnderWayWorksInRowOrder)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(4);
    const struct {
        int from, to;
        double ratio;
        int row;
    } works[] = {{0, 1, 0.5, 4}, {0, 2, 1.0, 0}, {1, 3, -0.01, 1}, {2, 3, 0.0, 2}, {0, 3, 0.99, 2}};
    std::vector<Tedge*> w;
    for (const auto& d : works) {
        w.push_back(b.Work(d.from, d.to, 1));
        w.back()->GetWorkdata()->completionRatio = d.ratio;
        w.back()->SetRow(d.row);
    }
    // Rows 2, 2, 4: equal rows keep the order of the node chains.
    EXPECT_EQ(plan.GetWorksInProgress(), (std::vector<Tedge*>{w[4], w[3], w[0]}));
    Tpertgra empty;
    EXPECT_TRUE(empty.GetWorksInProgress().empty());
}

TEST(WorkProgress, SettingAWorkUnderWayFinishesWhatLeadsToItAndResetsWhatFollows)
{
    // 0 -a-> 1 -b-> 2 -c-> 3 -d-> 4, with e: 1 -> 3 beside b and c, and a
    // parallel branch f: 5 -> 6 that touches nothing.
    const double start = 0.3;
    // Each letter of the expected string stands for one work in the order a to f. For work c at
    // 0.5, a and b lead to it and become finished, d follows and is reset, while e and f lie on no
    // path through c and keep the start value: FFWNSS.
    struct Case {
        const char* what;
        char work;
        double ratio;
        const char* expected; // ratios of a to f afterwards: F finished, N not started, S start value, W the work
    } cases[] = {
        {"under way in the middle", 'c', 0.5, "FFWNSS"},
        {"under way at the start", 'a', 0.0, "WNNNNS"},
        {"under way beside others", 'e', 0.25, "FSSNWS"},
        {"finished changes only the work", 'c', 1.0, "SSWSSS"},
        {"not started changes only the work", 'c', -0.01, "SSWSSS"},
    };
    for (const Case& c : cases) {
        Tpertgra plan;
        PlanBuilder b(plan);
        b.Nodes(7);
        // The order must match the letters, since the index is worked out from them. A braced list
        // is evaluated from left to right, so the works are also added in this order.
        std::vector<Tedge*> w = {b.Work(0, 1, 1), b.Work(1, 2, 1), b.Work(2, 3, 1),
                                 b.Work(3, 4, 1), b.Work(1, 3, 1), b.Work(5, 6, 1)};
        // The start value 0.3 is neither the finished mark, the not-started mark nor any ratio set
        // by the cases, so an untouched work can be told from a changed one.
        for (Tedge* x : w) x->GetWorkdata()->completionRatio = start;
        // The letter gives the index: 'c' - 'a' is 2, the third work.
        Tedge* target = w[static_cast<std::size_t>(c.work - 'a')];
        plan.SetWorkProgress(target, c.ratio);
        for (std::size_t i = 0; i < w.size(); ++i) {
            const double r = w[i]->GetWorkdata()->completionRatio;
            // Plain equality is right for these doubles, because the expected values are assigned
            // as they stand and not calculated.
            const double want = c.expected[i] == 'F'   ? 1.0
                                : c.expected[i] == 'N' ? -0.01
                                : c.expected[i] == 'W' ? c.ratio
                                                       : start;
            EXPECT_EQ(r, want) << c.what << ", work " << static_cast<char>('a' + i);
        }
    }
    Tpertgra plan;
    plan.SetWorkProgress(nullptr, 0.5); // nothing happens
}
