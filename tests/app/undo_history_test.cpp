#include "app/undo_history.h"

#include "file/plan_file.h"
#include "plan/pertgra.h"
#include "platform/file.h"
#include "platform/messagebox.h"
#include "platform/programdir.h"
#include "platform/text.h"
#include "tests/plan/schedule_cases.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// A plan told apart from the others by its title.
std::unique_ptr<Tpertgra> PlanNamed(const std::string& title)
{
    auto plan = std::make_unique<Tpertgra>();
    plan->title = title;
    return plan;
}

// The plan the window shows when the user steps: only its view kind and its
// document state reach the plan handed out.
std::unique_ptr<Tpertgra> ShownIn(int viewKind)
{
    auto plan = PlanNamed("shown");
    plan->SetViewKind(viewKind);
    return plan;
}

// The titles of the snapshots, newest first.
std::vector<std::string> Titles(const TUndoHistory& h)
{
    std::vector<std::string> t;
    for (int i = 0; i < h.Count(); ++i) t.push_back(h.Snapshot(i)->title);
    return t;
}

// A model of the history: a list of titles and a position, stepped by the
// rules the window follows.
struct Model {
    std::vector<std::string> list; // newest first
    int position = 0;
    void Start(const std::string& t)
    {
        list = {t};
        position = 0;
    }
    void Push(const std::string& t)
    {
        if (list.size() > 12) list.pop_back();
        list.erase(list.begin(), list.begin() + position);
        list.insert(list.begin(), t);
        position = 0;
    }
    std::string Undo()
    {
        if (list.size() < 2) return "";
        if (position < static_cast<int>(list.size()) - 1) ++position;
        return list[static_cast<std::size_t>(position)];
    }
    std::string Redo()
    {
        if (list.size() < 2) return "";
        if (position > 0) --position;
        return list[static_cast<std::size_t>(position)];
    }
};

// Sequences of starts with the plan as opened (s), pushes (p), undos (u) and
// redos (r), checked step by step against the model.
TEST(UndoHistory, FollowsTheModelOverSequences)
{
    const char* sequences[] = {
        "pppppppppppppp"
        "uuuuuuuuuuuuu", // 14 pushes keep 13; the 13th undo reinstalls the oldest
        "ppppp"
        "uu"
        "p", // a push after two undos drops the two redo snapshots
        "p"
        "u"
        "r", // one snapshot: nothing to step
        "ppp"
        "r"
        "r", // redo at the newest reinstalls it
        "ppppppppppppp"
        "uuu"
        "p", // push onto 13 at position 3 leaves 10
        "ppppppppppppp"
        "p", // push onto 13 at position 0 leaves 13
        "pppp"
        "uuuuuu"
        "rrrrrr"
        "uu"
        "ppp",
        "",
        "u"
        "r",
        "s"
        "u"
        "r", // the opened plan alone: nothing to step
        "s"
        "p"
        "u"
        "r"
        "u", // the first change is taken back to the opened plan
        "s"
        "pppppppppppp"
        "uuuuuuuuuuuuu", // 12 changes: the opened plan is the 12th earlier state
        "s"
        "ppppppppppppp"
        "uuuuuuuuuuuuu", // 13 changes: the opened plan is dropped
        "ppp"
        "u"
        "s"
        "u"
        "p"
        "u", // a start forgets what was before
    };
    for (const char* seq : sequences) {
        TUndoHistory history;
        Model model;
        int made = 0;
        int step = 0;
        for (const char* c = seq; *c; ++c, ++step) {
            SCOPED_TRACE(std::string(seq) + " step " + std::to_string(step));
            if (*c == 'p' || *c == 's') {
                const std::string title = "state " + std::to_string(++made);
                if (*c == 's') {
                    history.Start(*PlanNamed(title));
                    model.Start(title);
                } else {
                    history.Push(*PlanNamed(title));
                    model.Push(title);
                }
            } else {
                const std::unique_ptr<Tpertgra> shown = ShownIn(1);
                std::unique_ptr<Tpertgra> plan = *c == 'u' ? history.Undo(*shown) : history.Redo(*shown);
                const std::string expected = *c == 'u' ? model.Undo() : model.Redo();
                if (expected.empty()) {
                    EXPECT_EQ(plan, nullptr);
                } else {
                    ASSERT_NE(plan, nullptr);
                    EXPECT_EQ(plan->title, expected);
                }
            }
            EXPECT_EQ(Titles(history), model.list);
            EXPECT_EQ(history.Position(), model.position);
        }
    }
}

TEST(UndoHistory, CountsOfTheDocumentedCases)
{
    struct Case {
        int pushes;
        int undos;
        int thenPushes;
        int count;
    } cases[] = {
        {14, 0, 0, 13}, {13, 3, 1, 10}, {13, 0, 1, 13}, {5, 2, 1, 4}, {1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        TUndoHistory h;
        for (int i = 0; i < c.pushes; ++i) h.Push(*PlanNamed(std::to_string(i)));
        for (int i = 0; i < c.undos; ++i) h.Undo(*ShownIn(1));
        for (int i = 0; i < c.thenPushes; ++i) h.Push(*PlanNamed("after"));
        EXPECT_EQ(h.Count(), c.count) << c.pushes << " " << c.undos << " " << c.thenPushes;
    }
}

TEST(UndoHistory, HandsOutFreshClonesInTheViewShown)
{
    TUndoHistory h;
    auto live = PlanNamed("first");
    live->SetViewKind(1);
    h.Push(*live);
    live->title = "second";
    h.Push(*live);
    // The user now looks at the Gantt chart.
    std::unique_ptr<Tpertgra> back = h.Undo(*ShownIn(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->title, "first");
    EXPECT_EQ(back->GetViewKind(), 0);
    EXPECT_EQ(h.Snapshot(1)->GetViewKind(), 1); // the snapshot itself keeps its own
    EXPECT_NE(back.get(), h.Snapshot(1));
    // Changing the installed plan does not reach the history.
    back->title = "edited without a push";
    EXPECT_EQ(h.Snapshot(1)->title, "first");
    std::unique_ptr<Tpertgra> again = h.Undo(*ShownIn(1));
    EXPECT_EQ(again->title, "first");
}

TEST(UndoHistory, ComparesWithNewestAndCurrent)
{
    TUndoHistory h;
    EXPECT_FALSE(h.EqualsNewest(*PlanNamed("a")));
    h.Push(*PlanNamed("a"));
    h.Push(*PlanNamed("b"));
    h.Undo(*ShownIn(1));
    EXPECT_TRUE(h.EqualsNewest(*PlanNamed("b")));
    EXPECT_FALSE(h.EqualsNewest(*PlanNamed("a")));
    EXPECT_TRUE(h.EqualsCurrent(*PlanNamed("a")));
}

// Where the document lives belongs to the window, not to a state of the plan:
// a step hands out the shown plan's name and flags, whatever the snapshot was
// taken under, so a save after it goes where the window's plan was saved last.
TEST(UndoHistory, StepsKeepTheShownDocumentState)
{
    const Tpertgra::TDocumentState opened{"/plans/opened.prt", true, false};
    const Tpertgra::TDocumentState shownStates[] = {
        {"/plans/copy.prt", true, false}, // saved under another name
        {"/plans/copy.prt", true, true},  // and changed since
        {"/plans/~TMP", true, true},      // the temporary copy
        {"", false, true},                // never saved
        opened,
    };
    for (const Tpertgra::TDocumentState& state : shownStates) {
        SCOPED_TRACE(state.fileName);
        TUndoHistory h;
        auto live = PlanNamed("a");
        live->SetDocumentState(opened);
        h.Start(*live);
        live->title = "b";
        h.Push(*live);
        std::unique_ptr<Tpertgra> shown = PlanNamed("b");
        shown->SetDocumentState(state);
        for (const char step : std::string("urur")) {
            std::unique_ptr<Tpertgra> plan = step == 'u' ? h.Undo(*shown) : h.Redo(*shown);
            ASSERT_NE(plan, nullptr);
            EXPECT_EQ(plan->title, step == 'u' ? "a" : "b");
            EXPECT_EQ(plan->GetFileName(), state.fileName);
            EXPECT_EQ(plan->HasBeenSaved(), state.saved);
            EXPECT_EQ(plan->IsModified(), state.modified);
            shown = std::move(plan);
        }
    }
}

TEST(UndoHistory, APlanSavedUnderAnotherNameIsNoChange)
{
    TUndoHistory h;
    auto live = PlanNamed("a");
    live->SetDocumentState({"/plans/opened.prt", true, false});
    h.Start(*live);
    live->SetDocumentState({"/plans/copy.prt", true, false});
    EXPECT_TRUE(h.EqualsNewest(*live));
    EXPECT_TRUE(h.EqualsCurrent(*live));
    EXPECT_FALSE(h.PushIfChanged(*live));
    EXPECT_EQ(h.Count(), 1);
    live->title = "b";
    EXPECT_FALSE(h.EqualsNewest(*live));
    EXPECT_TRUE(h.PushIfChanged(*live));
    // What is pushed is the live plan whole, its name included.
    EXPECT_EQ(h.Snapshot(0)->GetFileName(), "/plans/copy.prt");
    EXPECT_EQ(h.Snapshot(1)->GetFileName(), "/plans/opened.prt");
}

TEST(UndoHistory, RecomputeRecordsOnlyChanges)
{
    struct Case {
        const char* before; // pushes, then undos (u)
        const char* live;   // the live plan's title at the recompute
        bool pushed;
        int count;
    } cases[] = {
        {"", "a", true, 1},    // an empty history records the first state
        {"ab", "b", false, 2}, // unchanged: nothing
        {"ab", "c", true, 3},  // changed without a push: one snapshot
        {"abu", "a", true, 2}, // after an undo, equal to the older state: pushed again, redo dropped
    };
    for (const Case& c : cases) {
        TUndoHistory h;
        for (const char* p = c.before; *p; ++p) {
            if (*p == 'u') h.Undo(*ShownIn(1));
            else h.Push(*PlanNamed(std::string(1, *p)));
        }
        EXPECT_EQ(h.PushIfChanged(*PlanNamed(c.live)), c.pushed) << c.before << " " << c.live;
        EXPECT_EQ(h.Count(), c.count) << c.before << " " << c.live;
        EXPECT_EQ(h.Snapshot(0)->title, c.live);
    }
}

// A push copies the plan and numbers the copy later (when the window is idle,
// or first when a snapshot is read): the history must hold the very clones
// that cloning at the push gives, whatever the live plan does meanwhile, and
// hand them out alike.
TEST(UndoHistory, SnapshotsNumberedLaterAreThePlansClones)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<Tpertgra>()> make;
    } plans[] = {
        // Rest days, a part of its own, a split work, a child plan, displacements.
        {"mixed plan", schedulecases::MixedPlan},
        {"unscheduled plan", schedulecases::UnscheduledPlan},
        // The logical view numbers its nodes by column: a clone numbers anew.
        {"logical view numbers",
         [] {
             auto plan = schedulecases::MixedPlan();
             plan->SetViewKind(2);
             for (std::size_t i = 0; i < plan->nodes.size(); ++i)
                 plan->nodes[i]->SetNumber(static_cast<std::int32_t>(plan->nodes.size() - i));
             return plan;
         }},
    };
    // The live plan changed after a snapshot of it was taken.
    auto change = [](Tpertgra& plan, const std::string& title) {
        plan.title = title;
        std::vector<Tedge*> works;
        plan.GetWorks(works);
        works.front()->GetWorkdata()->SetDuration(works.front()->GetDuration() + 2.0);
        plan.RenumberAndRecalculate();
    };
    for (const auto& c : plans)
        for (const bool finishFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (finishFirst ? ", finished when idle" : ", read first"));
            const std::unique_ptr<Tpertgra> live = c.make();
            TUndoHistory h;
            h.Start(*live);
            const std::unique_ptr<Tpertgra> opened(live->Clone());
            change(*live, "second");
            h.Push(*live);
            const std::unique_ptr<Tpertgra> second(live->Clone());
            change(*live, "not pushed");
            EXPECT_TRUE(h.HasPending());
            if (finishFirst) {
                h.FinishPending();
                EXPECT_FALSE(h.HasPending());
            }
            ASSERT_EQ(h.Count(), 2);
            EXPECT_TRUE(h.Snapshot(0)->IsEqual(second.get()));
            EXPECT_EQ(schedulecases::ScheduleOf(*h.Snapshot(0)), schedulecases::ScheduleOf(*second));
            EXPECT_TRUE(h.Snapshot(1)->IsEqual(opened.get()));
            EXPECT_EQ(schedulecases::ScheduleOf(*h.Snapshot(1)), schedulecases::ScheduleOf(*opened));
            // Finished, the undo hands out the clone made ready; else a fresh one.
            const std::unique_ptr<Tpertgra> back = h.Undo(*live);
            opened->SetViewKind(live->GetViewKind());
            EXPECT_TRUE(back->IsEqual(opened.get()));
            EXPECT_EQ(schedulecases::ScheduleOf(*back), schedulecases::ScheduleOf(*opened));
            // The plan handed out is the window's to change; the next undo
            // (at the oldest state, the same one) hands out the snapshot again.
            change(*back, "changed after the undo");
            if (finishFirst) h.FinishPending();
            const std::unique_ptr<Tpertgra> again = h.Undo(*live);
            EXPECT_TRUE(again->IsEqual(opened.get()));
            EXPECT_EQ(schedulecases::ScheduleOf(*again), schedulecases::ScheduleOf(*opened));
        }
}

// What a push lets go, and a plan the window retires, wait for FinishPending;
// never more than one step's worth.
TEST(UndoHistory, LetsGoOfDroppedSnapshotsWhenFinishing)
{
    TUndoHistory h;
    for (int i = 0; i <= TUndoHistory::kMaxEarlier; ++i) h.Push(*PlanNamed(std::to_string(i)));
    h.FinishPending();
    EXPECT_FALSE(h.HasPending());
    h.Push(*PlanNamed("newest")); // the oldest goes
    EXPECT_TRUE(h.HasPending());
    EXPECT_EQ(h.Count(), TUndoHistory::kMaxEarlier + 1);
    EXPECT_EQ(h.Snapshot(h.Count() - 1)->title, "1");
    h.FinishPending();
    EXPECT_FALSE(h.HasPending());
    h.Retire(PlanNamed("replaced"));
    EXPECT_TRUE(h.HasPending());
    h.FinishPending();
    EXPECT_FALSE(h.HasPending());
}

// The temporary copy: a clock the test moves, the program's folder in a
// temporary folder.
class TempCopyTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetProgramDirForTests(dir.Path()); }
    void TearDown() override { platform::SetProgramDirForTests(""); }
    std::string TmpPath() const { return dir.File("~TMP"); }

    testsupport::TempDir dir;
    std::int64_t now = 1000;
};

TEST_F(TempCopyTest, WritesAtMostOncePerInterval)
{
    TTempCopyThrottle throttle([this] { return now; });
    TUndoHistory h(&throttle);
    struct Step {
        std::int64_t advance; // ms before the push
        bool written;
    } steps[] = {
        {0, false},      // right after the main window was made
        {119999, false}, // still inside the first interval
        {1, true},       // 120 s after creation
        {60000, false},  {59999, false}, {1, true}, {500000, true},
    };
    int i = 0;
    for (const Step& s : steps) {
        now += s.advance;
        DeleteFile(TmpPath());
        h.Push(*PlanNamed("state " + std::to_string(i)));
        EXPECT_EQ(FileExists(TmpPath()), s.written) << "step " << i;
        ++i;
    }
}

// Opening is no change: the plan as opened becomes the first state without
// writing "~TMP" or restarting the interval, so the first change after it is
// written as a push would be.
TEST_F(TempCopyTest, TheOpenedPlanIsNoChangeToWrite)
{
    TTempCopyThrottle throttle([this] { return now; });
    TUndoHistory h(&throttle);
    now += TTempCopyThrottle::kIntervalMs;
    h.Start(*PlanNamed("as opened"));
    EXPECT_FALSE(FileExists(TmpPath()));
    EXPECT_FALSE(throttle.IsWaiting());
    h.Push(*PlanNamed("after the change"));
    ASSERT_TRUE(FileExists(TmpPath()));
    Tpertgra read;
    ASSERT_TRUE(TPertHeader(&read).LoadFromFile(platform::Utf8ToGbk(TmpPath())));
    EXPECT_EQ(read.title, "after the change");
}

TEST_F(TempCopyTest, WritesTheSnapshotJustPushedAndKeepsThePlanIdentity)
{
    TTempCopyThrottle throttle([this] { return now; });
    TUndoHistory h(&throttle);
    now += TTempCopyThrottle::kIntervalMs;
    auto live = PlanNamed("after the change");
    live->SetFileName("/plans/a.prt");
    live->SetModified(true);
    h.Push(*live);
    ASSERT_TRUE(FileExists(TmpPath()));
    Tpertgra read;
    ASSERT_TRUE(TPertHeader(&read).LoadFromFile(platform::Utf8ToGbk(TmpPath())));
    EXPECT_EQ(read.title, "after the change");
    EXPECT_EQ(h.Snapshot(0)->GetFileName(), "/plans/a.prt");
    EXPECT_TRUE(h.Snapshot(0)->IsModified());
}

TEST_F(TempCopyTest, FailedWriteSaysSoOnceAndRestartsTheInterval)
{
    // Neither the program's folder nor the per-user folder can be written.
    testsupport::TempDir other;
    testsupport::WriteAll(other.File("state"), "a file, not a folder");
    const char* oldState = std::getenv("XDG_STATE_HOME");
    const std::string saved = oldState ? oldState : "";
    setenv("XDG_STATE_HOME", other.File("state").c_str(), 1);
    platform::SetProgramDirForTests(dir.File("missing"));

    TScriptedMessageBoxes boxes;
    TTempCopyThrottle throttle([this] { return now; });
    TUndoHistory h(&throttle);
    now += TTempCopyThrottle::kIntervalMs;
    h.Push(*PlanNamed("a"));
    h.Push(*PlanNamed("b")); // inside the restarted interval: no second attempt
    now += TTempCopyThrottle::kIntervalMs;
    h.Push(*PlanNamed("c"));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"保存临时文件出错！", "保存临时文件出错！"}));
    EXPECT_EQ(h.Count(), 3); // the history is not affected

    if (oldState) setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else unsetenv("XDG_STATE_HOME");
}

TEST_F(TempCopyTest, HeldThrottleWritesNothing)
{
    TTempCopyThrottle throttle([this] { return now; });
    now += 10 * TTempCopyThrottle::kIntervalMs;
    throttle.Hold();
    auto plan = PlanNamed("x");
    EXPECT_FALSE(throttle.Offer(*plan));
    EXPECT_FALSE(FileExists(TmpPath()));
}

} // namespace
