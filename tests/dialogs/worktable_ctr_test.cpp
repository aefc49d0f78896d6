// The work information dialog without a window: the rules of its fields, the
// initial start and duration of each mode, where OK puts a new work, and the
// refusals that leave the plan as it was.
#include "dialogs/work/worktable_ctr.h"

#include "core/messages.h"
#include "core/record_io.h"
#include "gantt/gantt.h"
#include "model/work_kinds.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Moments are counted in days here while kPlanStart is in seconds, hence the conversion.
const TDateTime kStartDay = SecondsToDateTime(kPlanStart);
// One second as a share of a day. A finish names the last second worked, so it lies at start +
// days - kSecond when no rest days intervene.
constexpr double kSecond = 1.0 / 86400.0;

std::string U8(const UnicodeString& text) { return platform::Utf16ToUtf8(text); }

// Fields over a calendar without rest days, a work of the given days from the project start.
TWorktableFields FieldsOf(double days, const std::vector<std::pair<int, int>>& rest = {})
{
    Tpertgra plan;
    PlanBuilder(plan).Calendar(rest);
    TWorktableFields f(plan.GetCalendar());
    f.SetStartMoment(kStartDay);
    f.SetDurationDays(days);
    // The finish is derived last, because it needs the start and the duration that were just set.
    f.SetFinishFromStart(f.GetStartMoment(), days);
    return f;
}

// A laid-out time-scaled network: 0 -> 1 (4 days) -> 2 (3 days), node 3 alone
// after them; rest days as given.
struct Network {
    // The plan is declared before the builder because members are initialised in declaration order
    // and the builder works on the plan.
    Tpertgra plan;
    PlanBuilder b{plan};
    Tedge* first = nullptr;
    Tedge* second = nullptr;

    explicit Network(int view = 1, const std::vector<std::pair<int, int>>& rest = {})
    {
        testsupport::EnsureQtApp();
        b.Calendar(rest);
        plan.SetViewKind(view);
        b.Nodes(3);
        first = b.Work(0, 1, 4.0);
        second = b.Work(1, 2, 3.0);
        // Dates come first, then the layout, since At and OnWork read positions that must exist.
        // Without rest days node 0 lies at day 0, node 1 at day 4 and node 2 at day 7; the tests
        // below count on these numbers.
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
    }
    TPosition2D At(int node) const { return b.n[static_cast<std::size_t>(node)]->GetPosition(); }
    // Three row heights below node 2, away from nodes and works. A negative dx gives a point to
    // the left of node 2.
    TPosition2D Empty(double dx) const { return {At(2).x + dx, At(2).y + 3 * plan.GetRowHeight()}; }
    // A point on the work's line at the share of its run.
    TPosition2D OnWork(const Tedge* w, double share) const
    {
        const TPosition2D a = w->GetLineStart(), c = w->GetLineEnd();
        // The x runs from the line's start to its end, while the y is that of the work's row. The
        // tests use the shares 0.15, 0.5 and 0.9 for the front, middle and back third.
        return {a.x + (c.x - a.x) * share, w->GetRowY(plan)};
    }
};

} // namespace

// ---- the rules of the fields ----

TEST(WorktableFields, FinishFollowsStartAndDuration)
{
    // The message boxes are collected instead of shown, so the test can also prove that none
    // appeared.
    TScriptedMessageBoxes boxes;
    TWorktableFields f = FieldsOf(10.0);
    EXPECT_DOUBLE_EQ(f.GetStartMoment(), kStartDay);
    EXPECT_NEAR(f.GetFinishMoment(), kStartDay + 10.0 - kSecond, 1e-9); // the tenth day at 23:59:59

    f.UserSetStartTime(kStartDay + 8.0 / 24.0);
    // One day from 08:00 ends at 07:59:59 on the next day, which shows that the time of the start
    // is carried into the finish.
    f.UserSetDurationText(u"1");
    EXPECT_NEAR(f.GetFinishMoment(), kStartDay + 1.0 + 8.0 / 24.0 - kSecond, 1e-9); // next day 07:59:59

    // An emptied duration turns into 0. With no time worked, the finish falls one second before
    // the start, by the same formula as for other durations.
    f.UserSetDurationText(u"");
    EXPECT_EQ(U8(f.DurationText), "0");
    EXPECT_NEAR(f.GetFinishMoment(), f.GetStartMoment() - kSecond, 1e-9);

    // Across a rest weekend the finish moves over it.
    TWorktableFields r = FieldsOf(3.0, {{1, 2}});
    // Days 1 and 2 rest, so the three days are worked on days 0, 3 and 4. The finish is the last
    // second of day 4, which is start + 5 days - 1 second.
    EXPECT_NEAR(r.GetFinishMoment(), kStartDay + 5.0 - kSecond, 1e-9);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(WorktableFields, FinishChangesTheDurationOnly)
{
    TScriptedMessageBoxes boxes;
    TWorktableFields f = FieldsOf(10.0);
    f.UserSetFinishDate(kStartDay + 2.0); // day 3, hours still 23:59:59
    // The last second counts as worked: from the start to day 3 at 23:59:59 is one second short of
    // 3 days, and that second makes it exactly 3.
    EXPECT_DOUBLE_EQ(f.GetDurationDays(), 3.0);
    f.UserSetFinishTime(kStartDay + 11.0 / 24.0 + 3599.0 * kSecond); // 11:59:59
    // The date stays on day 3 and only the hour changes: two full days plus the twelve hours up to
    // 11:59:59 make 2.5.
    EXPECT_DOUBLE_EQ(f.GetDurationDays(), 2.5);
    EXPECT_DOUBLE_EQ(f.GetStartMoment(), kStartDay);

    // A finish before the start is refused with a message, and both the duration of 2.5 and the
    // finish belonging to it come back.
    f.UserSetFinishDate(kStartDay - 3.0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"完成时间不能小于开始时间！"});
    EXPECT_DOUBLE_EQ(f.GetDurationDays(), 2.5);
    EXPECT_NEAR(f.GetFinishMoment(), kStartDay + 2.5 - kSecond, 1e-9);
}

TEST(WorktableFields, HoursOfTheDurationCutToTheWholeHour)
{
    TWorktableFields f = FieldsOf(0.0);
    // 12 hours 40 minutes are cut to 12 hours, so the duration reads 3 + 12/24 = 3.5. The text
    // holds the whole days alone.
    f.SetDurationDays(3.0 + (12.0 * 60 + 40) / 1440.0);
    EXPECT_EQ(U8(f.DurationText), "3");
    EXPECT_DOUBLE_EQ(f.GetDurationDays(), 3.5);
}

TEST(WorktableFields, TimelessTypesForceZeros)
{
    // Dummy works and milestones take no time, so choosing either type overwrites the 10 days with
    // 0.
    for (const char16_t* type : {u"虚工作", u"里程碑"}) {
        TWorktableFields f = FieldsOf(10.0);
        f.UserSetType(type);
        EXPECT_DOUBLE_EQ(f.GetDurationDays(), 0.0);
        // Taken after the type change, as that already alters the duration. Moving the start date
        // afterwards must not carry the finish along.
        const TDateTime finish = f.GetFinishMoment();
        f.UserSetStartDate(kStartDay + 4.0);
        EXPECT_DOUBLE_EQ(f.GetFinishMoment(), finish);
        // Typed numbers do not stick for these types; both texts end up as 0.
        f.UserSetQuantity(u"12");
        f.UserSetCompletion(u"40");
        EXPECT_EQ(U8(f.QuantityText), "0");
        EXPECT_EQ(U8(f.CompletionText), "0");
    }
}

TEST(WorktableFields, CompletionAndRemainingDaysFollowEachOther)
{
    // One row types into one of the two edits; the other pointer is null.
    struct Case {
        const char16_t* completion; // typed into the completion edit, or null
        const char16_t* remaining;  // typed into the remaining edit, or null
        std::string completionShown, remainingShown, message;
    };
    // Of 10 days, 40 percent done leaves 6, and 2.5 remaining means (10 - 2.5) / 10 = 75 percent
    // done. A remainder of 12 exceeds the duration and gives -1, the value for no completion, for
    // which the full 10 days remain. A lone minus sign is accepted because it may become -1.
    const Case cases[] = {
        {u"40", nullptr, "40", "6", ""},
        {nullptr, u"2.5", "75", "-1", ""},
        {nullptr, u"12", "-1", "-1", ""},
        {nullptr, u"-1", "-1", "-1", ""}, // no number: nothing happens
        {u"101", nullptr, "-1", "10", "完成率不能大于100！"},
        {u"4x", nullptr, "-1", "10", "请输入一个数字"},
        {u"-", nullptr, "-", "10", ""}, // still typing
    };
    for (const Case& c : cases) {
        TScriptedMessageBoxes boxes;
        TWorktableFields f = FieldsOf(10.0);
        // The edit is entered at -1, the text that the refused entries 101 and 4x must fall back
        // to.
        f.UserSetCompletion(u"-1");
        f.UserEnterCompletion();
        if (c.completion) f.UserSetCompletion(c.completion);
        if (c.remaining) f.UserSetRemaining(c.remaining);
        EXPECT_EQ(U8(f.CompletionText), c.completionShown) << U8(c.completion ? c.completion : c.remaining);
        // In the other rows the remaining days are the input itself, so just the completion is
        // compared there.
        if (c.completion) {
            EXPECT_EQ(U8(f.RemainingText), c.remainingShown);
        }
        EXPECT_EQ(boxes.Texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
    TWorktableFields f = FieldsOf(10.0);
    f.UserSetCompletion(u"");
    // An empty text may stand while typing. Leaving the edit turns it into -1, and the remaining
    // days are the whole duration again.
    f.UserLeaveCompletion();
    EXPECT_EQ(U8(f.CompletionText), "-1");
    EXPECT_EQ(U8(f.RemainingText), "10");
}

TEST(WorktableFields, RemainingDaysWithoutDurationLeaveTheCompletion)
{
    // With a duration of 0 there is nothing to take a share of, so typing remaining days must
    // leave the completion alone.
    TWorktableFields f = FieldsOf(0.0);
    // Set directly, past the rules that run when a user types, to give the test a value that would
    // show a change.
    f.CompletionText = u"30";
    f.UserSetRemaining(u"2");
    EXPECT_EQ(U8(f.CompletionText), "30");
}

TEST(WorktableFields, QuantityAndMilestoneWidthRefuseNonNumbers)
{
    TScriptedMessageBoxes boxes;
    TWorktableFields f = FieldsOf(10.0);
    f.QuantityText = u"5";
    // Entering the edit with 5 in it comes before the bad input, after which 5 must be back.
    f.UserEnterQuantity();
    f.UserSetQuantity(u"5..");
    EXPECT_EQ(U8(f.QuantityText), "5");
    // Emptying the edit is no error: it gives 0 without a message, as does the milestone width
    // below.
    f.UserSetQuantity(u"");
    EXPECT_EQ(U8(f.QuantityText), "0");
    // The result tells the caller whether the text was taken. On false the field keeps its former
    // 100.
    EXPECT_FALSE(f.UserSetMilestoneWidth(u"1.2.")); // the edit takes the change back
    EXPECT_EQ(U8(f.MilestoneWidthText), "100");
    EXPECT_TRUE(f.UserSetMilestoneWidth(u""));
    EXPECT_EQ(U8(f.MilestoneWidthText), "0");
    // Exactly two messages, one for 5.. and one for 1.2., so the empty texts raised none.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"请输入一个数字", "请输入一个数字"}));
}

// ---- the controller's initial values ----

TEST(WorktableCtr, InitialStartAndDurationByMode)
{
    struct Case {
        const char* what;
        // As the rows below name them: 0 double-click, 1 drag, 2, 3 and 4 the front, back and
        // middle third of a work, 5 a node, 6 a child work, 7 edit.
        int mode;
        bool empty;
        std::vector<std::pair<int, int>> rest;
        // Fills in the points, the work and the node that the case needs; whatever it leaves alone
        // stays at its default or null.
        std::function<void(const Network&, TPosition2D&, TPosition2D&, Tedge*&, Tvertex*&)> setUp;
        double startDay; // days after the project start
        double duration; // negative: the whole days between the points
    };
    auto none = [](const Network&, TPosition2D&, TPosition2D&, Tedge*&, Tvertex*&) {};
    // New works get 10 days unless a drag into empty space measures them. A front or middle third
    // starts with the clicked work on day 4, a back third at its end on day 7. Rest days 2 and 3
    // push node 1 from day 4 to day 6. An edit keeps the work's own 3 days.
    const Case cases[] = {
        {"empty plan, double-click", 0, true, {}, none, 0.0, 10.0},
        {"empty plan, drag",
         1,
         true,
         {},
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*&, Tvertex*&) {
             // Measured from the chart's left edge, so that the drag starts within the first day
             // of the plan whatever the margin is.
             a = {n.plan.GetChartLeft() + 10, 50};
             c = {a.x + 100, 50};
         },
         0.0,
         -1.0},
        {"drag from a node to empty space",
         1,
         false,
         {},
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*&, Tvertex*&) {
             a = n.At(1);
             // The end lies right of node 2 and below it, so the drag meets a node just at its
             // start, and the start is that node's day 4.
             c = n.Empty(60);
         },
         4.0,
         -1.0},
        {"drag ending on a node",
         1,
         false,
         {},
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*&, Tvertex*&) {
             // When both ends are nodes the distance is not used: the duration is the usual 10
             // days, not the 7 between the nodes.
             a = n.At(0);
             c = n.At(2);
         },
         0.0,
         10.0},
        {"front third",
         2,
         false,
         {},
         [](const Network& n, TPosition2D&, TPosition2D&, Tedge*& w, Tvertex*&) { w = n.second; },
         4.0,
         10.0},
        {"back third",
         3,
         false,
         {},
         [](const Network& n, TPosition2D&, TPosition2D&, Tedge*& w, Tvertex*&) { w = n.second; },
         7.0,
         10.0},
        {"middle third",
         4,
         false,
         {},
         [](const Network& n, TPosition2D&, TPosition2D&, Tedge*& w, Tvertex*&) { w = n.second; },
         4.0,
         10.0},
        {"on a node",
         5,
         false,
         {},
         [](const Network& n, TPosition2D&, TPosition2D&, Tedge*&, Tvertex*& v) { v = n.b.n[2]; },
         7.0,
         10.0},
        {"on a node across rest days",
         5,
         false,
         {{2, 3}},
         [](const Network& n, TPosition2D&, TPosition2D&, Tedge*&, Tvertex*& v) { v = n.b.n[1]; },
         6.0,
         10.0},
        {"child work without a child plan",
         6,
         false,
         {},
         [](const Network& n, TPosition2D&, TPosition2D&, Tedge*& w, Tvertex*&) { w = n.second; },
         4.0,
         10.0},
        {"edit",
         7,
         false,
         {},
         [](const Network& n, TPosition2D&, TPosition2D&, Tedge*& w, Tvertex*&) { w = n.second; },
         4.0,
         3.0},
        {"missing work", 3, false, {}, none, -1.0, 10.0},
    };
    for (const Case& c : cases) {
        // A fresh network and a fresh empty plan for every case, so that no case sees what another
        // left.
        Network n(1, c.rest);
        Tpertgra empty;
        PlanBuilder(empty).Calendar();
        empty.SetViewKind(1);
        empty.Refresh(TPertDrawMode());
        Tpertgra* plan = c.empty ? &empty : &n.plan;
        TPosition2D a, cc;
        Tedge* work = nullptr;
        Tvertex* node = nullptr;
        c.setUp(n, a, cc, work, node);
        // The constructor alone works out both initial values; the form is not set up in this
        // test.
        TWorktablefmCtr ctr(c.mode, plan, plan, work, node, a, a, cc);
        // Without a work to start from there is no start, which the controller reports as -1.
        // Other starts are compared in whole seconds from the plan start.
        if (c.startDay < 0) EXPECT_EQ(ctr.InitialStart, -1) << c.what;
        else EXPECT_EQ(ctr.InitialStart, kPlanStart + static_cast<std::int32_t>(c.startDay * kDay)) << c.what;
        // For a drag the expected value comes from the plan's own measure between the two points,
        // so the test does not depend on the scale of the drawing.
        const double expected = c.duration >= 0 ? c.duration : plan->GetDaysBetweenPoints(a, cc);
        EXPECT_DOUBLE_EQ(ctr.InitialDuration, expected) << c.what;
        if (c.duration < 0) {
            // Guards the comparison above, which would also hold if both sides were 0.
            EXPECT_GT(expected, 0.0) << c.what;
        }
    }
}

TEST(WorktableCtr, DragRightToLeftAndFromLeftOfTheChart)
{
    Network n;
    // The drag runs backwards, from 80 right of node 2 to 120 left of it.
    const TPosition2D right = n.Empty(80), left = n.Empty(-120);
    TWorktablefmCtr back(1, &n.plan, &n.plan, nullptr, nullptr, right, right, left);
    // The start belongs to the point where the drag began, although that is the later one, and is
    // cut to the beginning of its day. The duration takes the points in the order of the drag.
    EXPECT_EQ(back.InitialStart, DateTimeToSeconds(std::trunc(n.plan.TimeAtPoint(right))));
    EXPECT_DOUBLE_EQ(back.InitialDuration, n.plan.GetDaysBetweenPoints(right, left));

    // This point lies 50 left of the chart. The controller moves the start of the drag to the
    // chart's edge and reads the date there, not at the point given.
    const TPosition2D outside(n.plan.GetChartLeft() - 50, right.y);
    TWorktablefmCtr early(1, &n.plan, &n.plan, nullptr, nullptr, outside, outside, right);
    EXPECT_DOUBLE_EQ(early.DragStart.x, n.plan.GetChartLeft());
    EXPECT_EQ(early.InitialStart, DateTimeToSeconds(std::trunc(n.plan.TimeAtPoint(early.DragStart))));
}

TEST(WorktableCtr, ModeLettersCaptionsAndPages)
{
    Network n;
    // Adding gives a, a child work c and editing e. -1 and 8 lie just outside the modes and give a
    // blank.
    const std::pair<int, char> letters[] = {{0, 'a'}, {5, 'a'}, {6, 'c'}, {7, 'e'}, {-1, ' '}, {8, ' '}};
    for (auto [mode, letter] : letters) {
        // The edit mode is given a work, as it describes an existing one; the others do without.
        TWorktablefmCtr ctr(mode, &n.plan, &n.plan, mode == 7 ? n.first : nullptr, nullptr, {}, {}, {});
        EXPECT_EQ(ctr.GetModeLetter(), letter) << mode;
        ctr.SetStoredPage(2);
        // The page stored from an earlier dialog counts for editing alone. The other modes open on
        // page 0 even though 2 is stored.
        EXPECT_EQ(ctr.GetStartPage(), mode == 7 ? 2 : 0) << mode;
    }
    TWorktablefmCtr edit(7, &n.plan, &n.plan, n.first, nullptr, {}, {}, {});
    EXPECT_EQ(U8(edit.GetCaption()), "工作信息(修改工作)");
    // Stored pages out of range fall back to the first page; 4 is already one too many.
    for (int page : {-1, 4, 99}) {
        edit.SetStoredPage(page);
        EXPECT_EQ(edit.GetStartPage(), 0) << page;
    }
}

// ---- OK ----

TEST(WorktableCtr, PlacementOfTheAddModes)
{
    struct Case {
        const char* what;
        int view;
        bool empty;
        int mode;
        std::function<void(const Network&, TPosition2D&, TPosition2D&, Tedge*&, Tvertex*&)> setUp;
        TWorkPlacement expected;
    };
    // The broad conditions win over the narrow ones: in the Gantt view a clicked node does not
    // matter, and in an empty plan a drag does not either. After that the ends of the drag decide,
    // by whether they hit a node and on which side it lies.
    const Case cases[] = {
        {"Gantt view ignores everything", 0, false, 5,
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*&, Tvertex*& v) {
             v = n.b.n[1];
             a = c = n.At(1);
         },
         TWorkPlacement::AtGanttRow},
        {"empty plan", 1, true, 1,
         [](const Network&, TPosition2D& a, TPosition2D& c, Tedge*&, Tvertex*&) {
             a = {50, 50};
             c = {300, 50};
         },
         TWorkPlacement::AtOrigin},
        {"double-click on a node", 1, false, 5,
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*&, Tvertex*& v) {
             v = n.b.n[1];
             a = c = n.At(1);
         },
         TWorkPlacement::AtNode},
        {"double-click on a work", 1, false, 3,
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*& w, Tvertex*&) {
             w = n.second;
             a = c = n.OnWork(n.second, 0.9);
         },
         TWorkPlacement::BesideWork},
        {"node to node", 1, false, 1,
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*&, Tvertex*&) {
             a = n.At(0);
             c = n.At(2);
         },
         TWorkPlacement::BetweenNodes},
        {"node to the right into space", 1, false, 1,
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*&, Tvertex*&) {
             a = n.At(2);
             c = n.Empty(100);
         },
         TWorkPlacement::AfterNode},
        {"space to a node on the right", 1, false, 1,
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*&, Tvertex*&) {
             // Left of node 0 and three rows below it, so the drag starts in empty space and its
             // one node is the right end.
             a = {n.At(0).x - 60, n.At(0).y + 3 * n.plan.GetRowHeight()};
             c = n.At(1);
         },
         TWorkPlacement::BeforeNode},
        {"right to left, ending on a node", 1, false, 1,
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*&, Tvertex*&) {
             // Drawn from right to left, the node is the left end of the new work. The placement
             // is therefore AfterNode, the same as for a drag that starts on the node.
             a = n.Empty(100);
             c = n.At(2);
         },
         TWorkPlacement::AfterNode},
        {"space to space", 1, false, 1,
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*&, Tvertex*&) {
             // Neither end meets a node, so the new work has nothing to join.
             a = n.Empty(20);
             c = n.Empty(120);
         },
         TWorkPlacement::Standalone},
    };
    for (const Case& c : cases) {
        Network n(c.view);
        Tpertgra empty;
        PlanBuilder(empty).Calendar();
        empty.SetViewKind(c.view);
        empty.Refresh(TPertDrawMode());
        Tpertgra* plan = c.empty ? &empty : &n.plan;
        TPosition2D a, cc;
        Tedge* work = nullptr;
        Tvertex* node = nullptr;
        c.setUp(n, a, cc, work, node);
        TWorktablefmCtr ctr(c.mode, plan, plan, work, node, a, a, cc);
        // The form is set up before the placement is asked for, the same order that the tests of
        // OK follow.
        ctr.SetUpForm();
        EXPECT_EQ(ctr.ChoosePlacement(), c.expected) << c.what;
    }
}

TEST(WorktableCtr, OkAddsTheWorkWithItsFieldsWhereTheModeSays)
{
    using SetUp = std::function<void(const Network&, TPosition2D&, TPosition2D&, Tedge*&, Tvertex*&)>;
    // Whether the new work joins the right nodes.
    using Check = std::function<bool(const Network&, const Tedge*, Tvertex* formerStart)>;
    // One row names a mode, the points it needs and a check of the nodes that the added work
    // joins.
    struct Case {
        const char* what;
        bool empty;
        int mode;
        SetUp setUp;
        Check check;
    };
    // For the empty plan, which has no former nodes to compare with; that a work was added is
    // checked for all cases anyway.
    auto any = [](const Network&, const Tedge*, Tvertex*) { return true; };
    const Case cases[] = {
        {"empty plan", true, 0, [](const Network&, TPosition2D&, TPosition2D&, Tedge*&, Tvertex*&) {}, any},
        {"space to space", false, 1,
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*&, Tvertex*&) {
             a = n.Empty(20);
             c = n.Empty(120);
         },
         [](const Network& n, const Tedge* w, Tvertex*) {
             // Node 2 is the nearest node to both points, so the new work must neither start nor
             // end there.
             return w->GetStartNode() != n.b.n[2] && w->GetEndNode() != n.b.n[2];
         }},
        {"node to node", false, 1,
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*&, Tvertex*&) {
             a = n.At(0);
             c = n.At(2);
         },
         [](const Network& n, const Tedge* w, Tvertex*) {
             return w->GetStartNode() == n.b.n[0] && w->GetEndNode() == n.b.n[2];
         }},
        {"node to the right into space", false, 1,
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*&, Tvertex*&) {
             a = n.At(2);
             c = n.Empty(100);
         },
         [](const Network& n, const Tedge* w, Tvertex*) { return w->GetStartNode() == n.b.n[2]; }},
        {"space to a node on the right", false, 1,
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*&, Tvertex*&) {
             // Starts below the network near node 0 and ends on node 2, which must become the end
             // node of the new work.
             a = {n.At(0).x + 10, n.At(0).y + 3 * n.plan.GetRowHeight()};
             c = n.At(2);
         },
         [](const Network& n, const Tedge* w, Tvertex*) { return w->GetEndNode() == n.b.n[2]; }},
        {"right to left onto a node", false, 1,
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*&, Tvertex*&) {
             // The drag ends on node 2 but runs leftwards, so the node must become the start of
             // the work.
             a = n.Empty(100);
             c = n.At(2);
         },
         [](const Network& n, const Tedge* w, Tvertex*) { return w->GetStartNode() == n.b.n[2]; }},
        {"at a node", false, 5,
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*&, Tvertex*& v) {
             v = n.b.n[1];
             a = c = n.At(1);
         },
         [](const Network& n, const Tedge* w, Tvertex*) { return w->GetStartNode() == n.b.n[1]; }},
        {"front third", false, 2,
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*& w, Tvertex*&) {
             w = n.second;
             a = c = n.OnWork(n.second, 0.15);
         },
         [](const Network&, const Tedge* w, Tvertex* formerStart) { return w->GetStartNode() == formerStart; }},
        {"middle third", false, 4,
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*& w, Tvertex*&) {
             w = n.second;
             a = c = n.OnWork(n.second, 0.5);
         },
         [](const Network& n, const Tedge* w, Tvertex*) {
             // A work added at the middle third runs parallel to the clicked one and shares both
             // of its nodes.
             return w->GetStartNode() == n.second->GetStartNode() && w->GetEndNode() == n.second->GetEndNode();
         }},
        {"back third", false, 3,
         [](const Network& n, TPosition2D& a, TPosition2D& c, Tedge*& w, Tvertex*&) {
             w = n.second;
             a = c = n.OnWork(n.second, 0.9);
         },
         [](const Network& n, const Tedge* w, Tvertex*) { return w->GetStartNode() == n.second->GetEndNode(); }},
    };
    for (const Case& c : cases) {
        Network n;
        Tpertgra empty;
        PlanBuilder(empty).Calendar();
        empty.SetViewKind(1);
        empty.Refresh(TPertDrawMode());
        Tpertgra* plan = c.empty ? &empty : &n.plan;
        TPosition2D a, cc;
        Tedge* work = nullptr;
        Tvertex* node = nullptr;
        c.setUp(n, a, cc, work, node);
        // Read before OK, so that the front third is compared with the node where the work started
        // before anything was added.
        Tvertex* formerStart = n.second->GetStartNode();
        std::vector<Tedge*> before;
        // The works before and after are compared by pointer, which finds the new work without
        // relying on its name or position.
        plan->GetWorks(before);
        TWorktablefmCtr ctr(c.mode, plan, plan, work, node, a, a, cc);
        ctr.SetUpForm();
        ctr.Fields.Name = u"挖土方";
        // Typed the way a user would, so the finish follows. The quantity below is emptied
        // directly instead and must be stored as 0.
        ctr.Fields.UserSetDurationText(u"6");
        ctr.Fields.QuantityText = u"";
        ctr.Fields.UnitText = u"m3";
        // One resource name in an otherwise blank grid; the blank rows must not turn into
        // resources, so the list ends up with one entry.
        ctr.ResourceRows.SetCell(TGridWorkresCtr::kNameColumn, 1, u"钢筋");
        // Row 0 holds the titles, so the first item is in row 1, with its value in column 2. A
        // plan without such items may lack the row, hence the condition.
        if (ctr.CustomInfo.GetRowCount() > 1) ctr.CustomInfo.Cells[1][2] = u"张三";
        const TWorktableOkResult result = ctr.Ok();
        EXPECT_TRUE(result.Closed) << c.what;
        EXPECT_TRUE(result.Changed) << c.what;
        EXPECT_TRUE(plan->IsModified()) << c.what;
        std::vector<Tedge*> after;
        plan->GetWorks(after);
        Tedge* added = nullptr;
        for (Tedge* w : after)
            if (std::find(before.begin(), before.end(), w) == before.end()) added = w;
        ASSERT_NE(added, nullptr) << c.what;
        EXPECT_TRUE(c.check(n, added, formerStart)) << c.what;
        const Tworkdata& d = *added->GetWorkdata();
        EXPECT_EQ(d.GetName(), ConvertToStdString(u"挖土方")) << c.what;
        EXPECT_DOUBLE_EQ(d.GetDuration(), 6.0) << c.what;
        EXPECT_DOUBLE_EQ(d.GetQuantity(), 0.0);
        EXPECT_EQ(d.quantityUnit.str(), "m3");
        // Untouched fields are stored too: the completion of -1 percent becomes a ratio of -0.01.
        EXPECT_DOUBLE_EQ(d.completionRatio, -0.01);
        // A width shown as 100 is stored with a negative sign.
        EXPECT_DOUBLE_EQ(d.milestoneWidth, -100.0);
        EXPECT_EQ(d.resList.GetItems().size(), 1u) << c.what;
        if (ctr.CustomInfo.GetRowCount() > 1) {
            EXPECT_EQ(d.GetCustomInfo(1).Texts, std::vector<std::string>{ConvertToStdString(u"张三")});
        }
    }
}

TEST(WorktableCtr, RefusalsLeaveThePlanAsItWas)
{
    struct Case {
        const char* what;
        bool empty;
        int mode;
        const char16_t* type;
        const char16_t* duration;
        const char16_t* quantity;
        std::string message;
    };
    // A milestone needs an end node with nothing attached, so it is refused in an empty plan, on a
    // node and beside a work. The last two rows are ordinary works whose input is not usable.
    const Case cases[] = {
        {"milestone in an empty plan", true, 0, u"里程碑", u"0", u"0", "不能在空的计划中添加里程碑！"},
        {"milestone at a node", false, 5, u"里程碑", u"0", u"0", "添加里程碑的后节点需悬空！"},
        {"milestone drawn onto a node", false, 1, u"里程碑", u"0", u"0", "添加里程碑的后节点需悬空！"},
        {"milestone beside a work", false, 4, u"里程碑", u"0", u"0", "不能添加里程碑！"},
        {"empty duration", false, 1, u"实工作", u"", u"0", "持续时间不能为空！"},
        {"quantity that does not convert", false, 1, u"实工作", u"3", u"1e", "请输入一个数字"},
    };
    for (const Case& c : cases) {
        Network n;
        Tpertgra empty;
        PlanBuilder(empty).Calendar();
        empty.SetViewKind(1);
        empty.Refresh(TPertDrawMode());
        Tpertgra* plan = c.empty ? &empty : &n.plan;
        // Empty space to empty space is the default, used as it is by the rows about an empty
        // duration and a bad quantity.
        TPosition2D a = n.Empty(20), cc = n.Empty(120);
        Tedge* work = nullptr;
        Tvertex* node = nullptr;
        if (c.mode == 5) node = n.b.n[1], a = cc = n.At(1);
        if (c.mode == 4) work = n.second, a = cc = n.OnWork(n.second, 0.5);
        // The first character tells the milestone row from the other drags of mode 1; only its
        // drag ends on node 2.
        if (c.mode == 1 && c.type[0] == u'里') cc = n.At(2);
        // Copied before the controller exists, so the comparison also covers what opening the
        // dialog might change.
        std::unique_ptr<Tpertgra> clone(plan->Clone());
        TScriptedMessageBoxes boxes;
        TWorktablefmCtr ctr(c.mode, plan, plan, work, node, a, a, cc);
        ctr.SetUpForm();
        // The type comes first because a timeless one overwrites the duration. The texts are then
        // set directly, since typing an empty duration would turn it into 0 and never reach the
        // check in OK.
        ctr.Fields.UserSetType(c.type);
        ctr.Fields.DurationText = c.duration;
        ctr.Fields.QuantityText = c.quantity;
        const TWorktableOkResult result = ctr.Ok();
        // The dialog stays open so that the input can be corrected.
        EXPECT_FALSE(result.Closed) << c.what;
        EXPECT_FALSE(result.Changed) << c.what;
        EXPECT_FALSE(plan->IsModified()) << c.what;
        EXPECT_TRUE(plan->IsEqual(clone.get())) << c.what;
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message}) << c.what;
    }
}

TEST(WorktableCtr, EditSetsProgressOnlyAfterAnAcceptedChange)
{
    // Completion 40 marks the works before as finished and those after as not started.
    Network n;
    TWorktablefmCtr edit(7, &n.plan, &n.plan, n.second, nullptr, {}, {}, {});
    edit.SetUpForm();
    EXPECT_EQ(U8(edit.Fields.DurationText), "3");
    // 40 percent is stored as the ratio 0.4 on the edited work, while the work before it is set to
    // 1.0.
    edit.Fields.UserSetCompletion(u"40");
    EXPECT_TRUE(edit.Ok().Changed);
    EXPECT_DOUBLE_EQ(n.second->GetWorkdata()->completionRatio, 0.4);
    EXPECT_DOUBLE_EQ(n.first->GetWorkdata()->completionRatio, 1.0);

    // A kind the work may not take: refused, and the neighbours keep their progress.
    Network m;
    // A half-done neighbour shows whether progress was applied: it would become 1.0 as in the
    // network above.
    m.first->GetWorkdata()->completionRatio = 0.5;
    TScriptedMessageBoxes boxes;
    TWorktablefmCtr refused(7, &m.plan, &m.plan, m.second, nullptr, {}, {}, {});
    refused.SetUpForm();
    // An auxiliary work needs another work between its two nodes. The second work is alone between
    // nodes 1 and 2, so OK refuses the type.
    refused.Fields.UserSetType(u"辅助工作");
    refused.Fields.CompletionText = u"40";
    const TWorktableOkResult result = refused.Ok();
    // Unlike the refusals when adding, this one closes the dialog and reports no change.
    EXPECT_TRUE(result.Closed);
    EXPECT_FALSE(result.Changed);
    EXPECT_DOUBLE_EQ(m.first->GetWorkdata()->completionRatio, 0.5);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"辅助工作的前后节点间必须还有其它工作，该工作不能设为辅助工作！"});
}

TEST(WorktableCtr, AnEditOkWithoutChangesChangesNothing)
{
    // Without rest days, and with a rest weekend before the second work, where
    // the dialog's start date and the stored working-day start differ.
    const std::vector<std::pair<int, int>> calendars[] = {{}, {{1, 2}}};
    // With days 1 and 2 at rest, the first work uses days 0, 3, 4 and 5. The second then starts on
    // calendar day 6 but on working day 4, and OK must not take that difference for an edit.
    for (const auto& rest : calendars) {
        SCOPED_TRACE(rest.size());
        Network n(1, rest);
        // Cleared so that the flag afterwards tells of this OK alone.
        n.plan.SetModified(false);
        const std::unique_ptr<Tpertgra> before(n.plan.Clone());
        TWorktablefmCtr edit(7, &n.plan, &n.plan, n.second, nullptr, {}, {}, {});
        edit.SetUpForm();
        const TWorktableOkResult result = edit.Ok();
        EXPECT_TRUE(result.Closed);
        EXPECT_FALSE(result.Changed);
        EXPECT_FALSE(n.plan.IsModified());
        EXPECT_TRUE(n.plan.IsEqual(before.get()));

        // A changed name is a change, and the work keeps its start.
        const double start = n.second->GetStart();
        TWorktablefmCtr renamed(7, &n.plan, &n.plan, n.second, nullptr, {}, {}, {});
        renamed.SetUpForm();
        renamed.Fields.Name = u"Other";
        EXPECT_TRUE(renamed.Ok().Changed);
        EXPECT_TRUE(n.plan.IsModified());
        // The tolerance is in days, about a tenth of a second.
        EXPECT_NEAR(n.second->GetStart(), start, 1e-6);
    }
}

TEST(WorktableCtr, CustomInfoGridKeepsOneTextPerItem)
{
    Network n;
    TShowDataList values;
    TGanttShowData one(1, -1);
    // A value may be stored in several parts; the grid shows them joined as one text.
    one.Texts = {ConvertToStdString(u"张"), ConvertToStdString(u"三")};
    // An item that the chart's columns do not offer. It must disappear when the grid is stored.
    TGanttShowData gone(77, -1);
    gone.Texts = {"x"};
    values = {one, gone};
    n.second->GetWorkdata()->SetCustomInfoList(values);
    n.first->GetWorkdata()->SetCustomInfoList({one});
    TWorktablefmCtr ctr(7, &n.plan, &n.plan, n.second, nullptr, {}, {}, {});
    ctr.SetUpForm();
    const TShowDataList items = GetCustomInfoItems(n.plan.GetGantt()->GetColumns());
    // A title row and one row per item, but never fewer than two rows.
    ASSERT_EQ(ctr.CustomInfo.GetRowCount(), std::max<int>(static_cast<int>(items.size()) + 1, 2));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(U8(ctr.CustomInfo.Cells[1][2]), "张三");
    // The two works hold the same value; the one of the first work counts once.
    EXPECT_EQ(ctr.GetCustomInfoValues(1), std::vector<UnicodeString>{u"张三"});
    // The list is not empty in this case: it holds a single blank entry.
    EXPECT_EQ(ctr.GetCustomInfoValues(2), std::vector<UnicodeString>{u""}) << "no work holds item 2";
    Tworkdata data;
    // Stored into fresh data, so that everything found there comes from the grid. The two parts
    // come back as one text, and there is one entry for each item offered, whether it has a value
    // or not.
    ctr.StoreCustomInfo(data);
    EXPECT_EQ(data.GetCustomInfo(1).Texts, std::vector<std::string>{ConvertToStdString(u"张三")});
    EXPECT_TRUE(data.GetCustomInfo(77).Texts.empty());
    EXPECT_EQ(data.customInfo.size(), items.size());
}

TEST(WorktableCtr, CustomInfoValuesComeFromListedWorksOnly)
{
    // A plain work, one of each kind the drop-down leaves out, and a later
    // segment, each holding a value of its own for item 1.
    Tpertgra plan;
    PlanBuilder b(plan);
    testsupport::EnsureQtApp();
    b.Calendar();
    plan.SetViewKind(1);
    b.Nodes(6);
    // Each work holds a different letter, so the resulting list tells exactly which works were
    // read. A null type is a plain work.
    const struct {
        const char* type;
        double duration;
        const char* value;
    } works[] = {
        {nullptr, 2.0, "a"},         {workkind::Other, 2.0, "o"},
        {workkind::Dummy, 0.0, "d"}, {"\xd7\xdc\xb9\xa4\xc6\xda", 2.0, "t"}, // 总工期
        {nullptr, 2.0, "b"},
    };
    const auto hold = [](Tedge* w, const char* value) {
        TGanttShowData item(1, -1);
        item.Texts = {value};
        w->GetWorkdata()->SetCustomInfoList({item});
    };
    std::vector<Tedge*> made;
    for (int i = 0; i < 5; ++i) {
        // The five works form a chain over the six nodes, work i running from node i to node i +
        // 1.
        made.push_back(b.Work(i, i + 1, works[i].duration, works[i].type));
        hold(made.back(), works[i].value);
    }
    plan.RenumberAndRecalculate();
    // The later segment exists only after the split, so its value is set here and not in the loop.
    made[4]->SplitAt(1.0, &plan);
    hold(made[4]->GetNextSegment(), "s");
    plan.Refresh(TPertDrawMode());
    TWorktablefmCtr ctr(7, &plan, &plan, made[0], nullptr, {}, {}, {});
    ctr.SetUpForm();
    // The split work still counts through its first segment, which holds b. The values o, d, t and
    // s are left out.
    EXPECT_EQ(ctr.GetCustomInfoValues(1), (std::vector<UnicodeString>{u"a", u"b"}));
}

TEST(WorktableCtr, AStartBeyondTheSecondsRangeIsRefused)
{
    Network n;
    std::unique_ptr<Tpertgra> clone(n.plan.Clone());
    TScriptedMessageBoxes boxes;
    TWorktablefmCtr ctr(1, &n.plan, &n.plan, nullptr, nullptr, n.Empty(20), n.Empty(20), n.Empty(120));
    ctr.SetUpForm();
    // Plan times are kept as signed 32-bit seconds, which end in January 2038, so a start in 2100
    // cannot be stored.
    ctr.Fields.SetStartMoment(EncodeDate(2100, 1, 1));
    // Refused before anything is added: the dialog stays open and the plan equals its copy.
    EXPECT_FALSE(ctr.Ok().Closed);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"输入的时间有误！"});
    EXPECT_TRUE(n.plan.IsEqual(clone.get()));
}

TEST(WorktableCtr, DurationsWhoseDatesLeaveTheSecondsRangeAreRefused)
{
    // The plan starts on 2024-01-01; 5132 days later is 2038-01-19, the day
    // whose end a seconds value no longer holds. The network's works are
    // 0 -> 1 (4 days) and 1 -> 2 (3 days).
    struct Case {
        const char* what;
        int mode; // 7 edits the work, 0 adds one to an empty plan
        bool firstWork;
        double stored; // the edited work's duration before the dialog, 0 as built
        const char16_t* duration;
        const char* finish; // the plan's finish after OK; none when refused
    };
    // The limit is a total of 5132 days. Editing the last work adds the 4 days before it: 5128 + 4
    // fits and 5129 + 4 does not. Editing the first adds the 3 days after it: 5129 + 3 fits and
    // 5130 + 3 does not. The shortened work ends after 4 + 10 = 14 days, on 2024-01-14.
    const Case cases[] = {
        {"a work of 999 999 days", 7, false, 0, u"999999", nullptr},
        {"a new work of 999 999 days", 0, false, 0, u"999999", nullptr},
        {"the last work ends on the last whole day", 7, false, 0, u"5128", "2038-01-18"},
        {"the last work ends a day later", 7, false, 0, u"5129", nullptr},
        {"the work before pushes the last one to the last whole day", 7, true, 0, u"5129", "2038-01-18"},
        {"the work before pushes the last one a day further", 7, true, 0, u"5130", nullptr},
        {"a new work ends on the last whole day", 0, false, 0, u"5132", "2038-01-18"},
        {"a new work ends a day later", 0, false, 0, u"5133", nullptr},
        {"a work read too long is shortened", 7, false, 999999, u"10", "2024-01-14"},
    };
    for (const Case& c : cases) {
        Network n;
        Tpertgra empty;
        PlanBuilder(empty).Calendar();
        empty.SetViewKind(1);
        empty.Refresh(TPertDrawMode());
        Tpertgra* plan = c.mode == 0 ? &empty : &n.plan;
        Tedge* work = c.mode == 0 ? nullptr : c.firstWork ? n.first : n.second;
        // Puts the plan beyond the range before the dialog opens. A later edit that brings it back
        // must be accepted, so the check has to look at the new dates and not at the old ones.
        if (c.stored > 0) {
            work->GetWorkdata()->SetDuration(c.stored);
            plan->RenumberAndRecalculate();
        }
        // Cleared after the preparation, so that a refusal can be seen to leave the flag alone.
        plan->SetModified(false);
        const std::unique_ptr<Tpertgra> clone(plan->Clone());
        TScriptedMessageBoxes boxes;
        TWorktablefmCtr ctr(c.mode, plan, plan, work, nullptr, {}, {}, {});
        ctr.SetUpForm();
        // The empty plan gives no work to start from, so the start is fixed to make the 5132 days
        // count from 2024-01-01.
        if (c.mode == 0) ctr.Fields.SetStartMoment(kStartDay);
        ctr.Fields.DurationText = c.duration;
        const TWorktableOkResult result = ctr.Ok();
        // A case without a finish date is a refusal, for which the dialog neither closes nor
        // reports a change.
        EXPECT_EQ(result.Closed, c.finish != nullptr) << c.what;
        EXPECT_EQ(result.Changed, c.finish != nullptr) << c.what;
        if (c.finish) {
            EXPECT_TRUE(boxes.Texts().empty()) << c.what;
            EXPECT_TRUE(FitsSecondsValue(plan->GetProjectFinishDate())) << c.what;
            EXPECT_EQ(FormatDateParts(plan->GetProjectFinishDate(), true, true, true), c.finish) << c.what;
        } else {
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"输入的时间有误！"}) << c.what;
            EXPECT_FALSE(plan->IsModified()) << c.what;
            EXPECT_TRUE(plan->IsEqual(clone.get())) << c.what;
        }
    }
}

TEST(WorktableCtr, APickedBudgetItemReplacesNameQuantityAndUnit)
{
    Network n;
    Tworkdata item;
    item.SetName(ConvertToStdString(u"混凝土浇筑"));
    item.quantity = 12.5;
    item.quantityUnit = "m3";
    TWorktablefmCtr ctr(7, &n.plan, &n.plan, n.second, nullptr, {}, {}, {});
    // The item is handed over before the form is set up, because that is the step that copies its
    // name, quantity and unit over those of the work.
    ctr.BudgetItem = &item;
    ctr.SetUpForm();
    EXPECT_EQ(U8(ctr.Fields.Name), "混凝土浇筑");
    EXPECT_EQ(U8(ctr.Fields.QuantityText), "12.5");
    EXPECT_EQ(U8(ctr.Fields.UnitText), "m3");
    EXPECT_EQ(U8(ctr.Fields.DurationText), "3") << "the work's own times stay";
    // The resource grid offers at least this many rows although the test adds no resources.
    EXPECT_GE(ctr.ResourceRows.GetRowCount(), 21);
}

// A new work carries the dialog's font: 宋体 of 12 pixels in yellow, also when
// the planner ticks the custom font without choosing one.
TEST(WorktableCtr, ANewWorkTakesTheDialogsFont)
{
    Network n;
    TWorktablefmCtr ctr(1, &n.plan, &n.plan, nullptr, nullptr, n.Empty(20), n.Empty(20), n.Empty(140));
    ctr.SetUpForm();
    // Ticked without choosing a font, so the dialog's default font has to be the one stored.
    ctr.Fields.CustomFont = true;
    std::vector<Tedge*> before;
    n.plan.GetWorks(before);
    ASSERT_TRUE(ctr.Ok().Changed);
    std::vector<Tedge*> after;
    n.plan.GetWorks(after);
    const Tedge* added = nullptr;
    for (const Tedge* w : after)
        if (std::find(before.begin(), before.end(), w) == before.end()) added = w;
    ASSERT_NE(added, nullptr);
    const TFont& font = added->GetWorkdata()->font.Get().GetFont();
    EXPECT_EQ(U8(font.Name), "宋体");
    // A negative height means the size of the characters in pixels, without the leading above
    // them.
    EXPECT_EQ(font.Height(), -12);
    EXPECT_EQ(font.Color, clYellow);
    EXPECT_TRUE(added->GetWorkdata()->customFont);
}

TEST(WorktableCtr, OpeningLeavesTheGanttRowsToTheChart)
{
    // A refresh outside the Gantt view leaves its rows to be rebuilt when the
    // chart next needs them. The dialog reads the chart's columns only, so
    // opening it after an edit rebuilds no rows of the whole plan.
    Network n;
    // The precondition of the test: if the rows were already up to date, the last check could not
    // show that the dialog left them alone.
    ASSERT_TRUE(n.plan.AreGanttRowsStale());
    TWorktablefmCtr ctr(7, &n.plan, &n.plan, n.second, nullptr, {}, {}, {});
    ctr.SetUpForm();
    EXPECT_TRUE(n.plan.AreGanttRowsStale());
}
