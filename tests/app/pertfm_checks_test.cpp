// The four network checks of the document window's pop-up menu, driven
// through the real window offscreen: a right press on the drawing, then the
// entry; the questions answered Yes, No or Cancel by a script. What each says,
// what it changes, whether the change is recorded for undo, and where it
// scrolls.
#include "app/pertfm.h"
#include "core/messages.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/work_kinds.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "tests/app/form_shots.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Two start nodes (A from n0, B from n1, both into n2), two end nodes (C into
// n3, F into n5), E and the dummy X from n4 into n3, which only join n2 to n3
// again, and every work in row 0, so that lines overlap.
std::unique_ptr<Tpertgra> FaultyPlan()
{
    auto plan = std::make_unique<Tpertgra>();
    // The builder adds nodes and works straight into the plan, which is then numbered and
    // calculated before it is drawn. The checks read node positions and lines, so both calls are
    // needed.
    PlanBuilder b(*plan);
    b.Calendar();
    plan->SetViewKind(1);
    b.Nodes(6);
    b.Named(b.Work(0, 2, 3.0), "A");
    b.Named(b.Work(1, 2, 2.0), "B");
    b.Named(b.Work(2, 3, 4.0), "C");
    b.Named(b.Work(2, 4, 2.0), "E");
    // A dummy takes no time: the way over n4 lasts 2 + 0 days against 4 for C. This is the one
    // work the redundancy check finds.
    b.Named(b.Work(4, 3, 0.0, workkind::Dummy), "X");
    b.Named(b.Work(2, 5, 5.0), "F");
    plan->RenumberAndRecalculate();
    plan->Refresh(TPertDrawMode());
    return plan;
}

// One start and end node, one row per work: nothing to find.
std::unique_ptr<Tpertgra> SoundPlan() { return TimeScaledChain({3.0, 2.0}); }

// Wraps the window so that each case starts from a freshly drawn plan with its own undo history.
struct Window {
    Tpertfm w;
    explicit Window(std::unique_ptr<Tpertgra> plan) : w(std::move(plan))
    {
        w.resize(500, 360);
        w.show();
        // The history holds the plan as the window shows it, as after opening.
        w.RecomputeAndRedraw();
    }
    Tpertgra& Plan() { return *w.GetPlan(); }
    // A right press opens the menu at a point of the drawing; then the entry.
    void Run(const char* entry)
    {
        // The order is that of a real click: press, release, then the menu is prepared for that
        // point, and only then is the entry's enabled state meaningful.
        w.PaintBoxMouseDown(Qt::RightButton, Qt::RightButton, Qt::NoModifier, 10, 10);
        w.PaintBoxMouseUp(Qt::RightButton, Qt::NoButton, Qt::NoModifier, 10, 10);
        w.PreparePopupMenu();
        QAction* a = w.PopupEntry(QString::fromLatin1(entry));
        // A failed assertion returns from Run only, so the caller's own checks still run and
        // report what the window did.
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << entry;
        a->trigger();
    }
    int Works()
    {
        // Dummies count as works here, so the faulty plan has six and not five.
        std::vector<Tedge*> list;
        Plan().GetWorks(list);
        return static_cast<int>(list.size());
    }
};

// The message constants are UTF-16 while the script reports UTF-8, so they are converted before
// they are compared.
std::string Utf8(const std::u16string& s) { return QString::fromStdU16String(s).toStdString(); }

TEST(DocumentWindowChecks, WhatEachCheckSaysAndDoes)
{
    testsupport::EnsureQtApp();
    // The question contains the number of nodes found, here two starts, so the text also checks
    // the count.
    const std::string askStarts = Utf8(u"该网络图有2个起点,是否合为单起点？");
    const std::string askEnds = Utf8(u"该网络图有2个终点,是否合为单终点？");
    const std::string askOverlap = Utf8(msg::AskRepairOverlap);
    const std::string askRedundant = Utf8(msg::AskRepairRedundantRelation);
    const struct Case {
        const char* name;
        // A factory and not a plan, because a window takes ownership of its plan and each case
        // needs a new one.
        std::function<std::unique_ptr<Tpertgra>()> plan;
        const char* entry;
        std::vector<int> answers;
        std::vector<std::string> texts;
        bool recorded; // a new undo snapshot
        // May be null when the messages and the undo count say enough.
        std::function<void(Window&)> check;
    } cases[] = {
        {"start nodes, No",
         FaultyPlan,
         "chkStartpopm",
         {IDNO},
         {askStarts},
         false,
         [](Window& t) { EXPECT_EQ(t.Plan().GetStartNodes().size(), 2u); }},
        {"start nodes, Yes",
         FaultyPlan,
         "chkStartpopm",
         {IDYES},
         {askStarts},
         true,
         [](Window& t) {
             EXPECT_EQ(t.Plan().GetStartNodes().size(), 1u);
             // Joining two start nodes removes one of them: six nodes become five.
             EXPECT_EQ(t.Plan().GetNodeCount(), 5);
         }},
        {"one start node", SoundPlan, "chkStartpopm", {}, {Utf8(msg::SingleStartNode)}, false, nullptr},
        {"end nodes, No",
         FaultyPlan,
         "chkEndpopm",
         {IDNO},
         {askEnds},
         false,
         [](Window& t) { EXPECT_EQ(t.Plan().GetEndNodes().size(), 2u); }},
        {"end nodes, Yes",
         FaultyPlan,
         "chkEndpopm",
         {IDYES},
         {askEnds},
         true,
         [](Window& t) { EXPECT_EQ(t.Plan().GetEndNodes().size(), 1u); }},
        {"one end node", SoundPlan, "chkEndpopm", {}, {Utf8(msg::SingleEndNode)}, false, nullptr},
        {"overlaps, No: stops at once without recomputing",
         FaultyPlan,
         "chkWorklinepopm",
         {IDNO},
         {askOverlap},
         false,
         [](Window& t) { EXPECT_NE(t.Plan().FindOverlappingWorkLine(), nullptr); }},
        {"no overlap", SoundPlan, "chkWorklinepopm", {}, {Utf8(msg::NoOverlappingWorkLines)}, false, nullptr},
        {"redundant relation, No",
         FaultyPlan,
         "chkLogpopm",
         {IDNO},
         {askRedundant},
         false,
         [](Window& t) { EXPECT_EQ(t.Works(), 6); }},
        {"redundant relation, Cancel",
         FaultyPlan,
         "chkLogpopm",
         {IDCANCEL},
         {askRedundant},
         false,
         [](Window& t) { EXPECT_EQ(t.Works(), 6); }},
        {"redundant relation, Yes: deleted, no snapshot",
         FaultyPlan,
         "chkLogpopm",
         {IDYES},
         {askRedundant},
         false,
         [](Window& t) {
             // Only X goes, which leaves five of the six works. The selection has to be empty as
             // well, so that it cannot still point to the deleted work.
             EXPECT_EQ(t.Works(), 5);
             EXPECT_TRUE(t.Plan().FindRedundantDummyWorks().empty());
             EXPECT_TRUE(t.Plan().selection.empty());
         }},
        {"no redundant relation", SoundPlan, "chkLogpopm", {}, {Utf8(msg::NoRedundantRelations)}, false, nullptr},
    };
    for (const Case& c : cases) {
        Window t(c.plan());
        TScriptedMessageBoxes boxes;
        // Answers are queued before the entry runs, because the questions come up while trigger()
        // is still executing.
        for (int a : c.answers) boxes.Answer(a);
        // Counted after the window is set up, so the snapshot of the opening is not taken for one
        // of the check's.
        const int snapshots = t.w.GetUndoHistory().Count();
        t.Run(c.entry);
        EXPECT_EQ(boxes.Texts(), c.texts) << c.name;
        for (const auto& shown : boxes.Messages()) {
            EXPECT_EQ(shown.Caption, std::u16string(msg::CaptionWarning)) << c.name;
            // A case with an answer in its script expects a question, one without expects a plain
            // notice, and the icon differs accordingly.
            const bool question = c.answers.size() > 0;
            EXPECT_EQ(shown.Flags & MB_ICONMASK, question ? MB_ICONQUESTION : MB_ICONWARNING) << c.name;
        }
        EXPECT_EQ(t.w.GetUndoHistory().Count(), snapshots + (c.recorded ? 1 : 0)) << c.name;
        if (c.check) c.check(t);
    }
}

TEST(DocumentWindowChecks, TheQuestionsOfferTheirButtons)
{
    testsupport::EnsureQtApp();
    const struct {
        const char* entry;
        unsigned buttons;
    } cases[] = {{"chkStartpopm", MB_YESNO},
                 {"chkEndpopm", MB_YESNO},
                 {"chkWorklinepopm", MB_YESNO},
                 {"chkLogpopm", MB_YESNOCANCEL}};
    // No ends each check after its first question, so exactly one message is left to look at.
    for (const auto& c : cases) {
        Window t(FaultyPlan());
        TScriptedMessageBoxes boxes;
        boxes.Answer(IDNO);
        t.Run(c.entry);
        ASSERT_EQ(boxes.Messages().size(), 1u) << c.entry;
        EXPECT_EQ(boxes.Messages()[0].Flags & MB_BUTTONMASK, c.buttons) << c.entry;
    }
}

TEST(DocumentWindowChecks, OverlapRepairRepeatsUntilNoLineOverlaps)
{
    testsupport::EnsureQtApp();
    Window t(FaultyPlan());
    ASSERT_NE(t.Plan().FindOverlappingWorkLine(), nullptr);
    EXPECT_TRUE(t.w.grab().toImage().save(QString::fromStdString(TestOutputPath("checks_overlaps_before.png"))));
    TScriptedMessageBoxes boxes;
    // The four refusals behind twelve consents put an end to a repair that never settles. It would
    // then stop on a question, and the comparison of the last text below would fail instead of the
    // test hanging.
    for (int i = 0; i < 12; ++i) boxes.Answer(IDYES);
    for (int i = 0; i < 4; ++i) boxes.Answer(IDNO);
    const int snapshots = t.w.GetUndoHistory().Count();
    t.Run("chkWorklinepopm");
    const std::vector<std::string> texts = boxes.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), Utf8(msg::NoOverlappingWorkLines)) << texts.size() << " messages";
    EXPECT_GE(texts.size(), 2u);
    // All but the last message must be the same question. Writing i + 1 on the left avoids
    // subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) EXPECT_EQ(texts[i], Utf8(msg::AskRepairOverlap));
    EXPECT_EQ(t.Plan().FindOverlappingWorkLine(), nullptr);
    // Only an increase is required, since the number of repairs depends on the layout.
    EXPECT_GT(t.w.GetUndoHistory().Count(), snapshots) << "the repairs are recorded";
    // The repair moves lines apart and deletes no work.
    EXPECT_EQ(t.Works(), 6);
    const QImage shot = t.w.grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(TestOutputPath("checks_overlaps_repaired.png"))));
}

TEST(DocumentWindowChecks, CentringFollowsTheZoom)
{
    testsupport::EnsureQtApp();
    const struct {
        const char* entry;
        bool last; // the last start node, or the first end node
    } checks[] = {{"chkStartpopm", true}, {"chkEndpopm", false}};
    for (const auto& c : checks)
        for (double zoom : {100.0, 200.0}) {
            Window t(FaultyPlan());
            t.w.SetZoom(zoom);
            // The drawing and its paint box are renewed after the zoom, so that the scroll ranges
            // already fit the larger size when the check scrolls.
            t.w.RedrawDocument();
            t.w.RepaintPaintBox();
            TScriptedMessageBoxes boxes;
            // No keeps all nodes, so the one the window scrolled to can still be looked up
            // afterwards.
            boxes.Answer(IDNO);
            t.Run(c.entry);
            // The node is centred in pixels of the zoomed drawing.
            const TPosition2D p =
                c.last ? t.Plan().GetStartNodes().back()->GetPosition() : t.Plan().GetEndNodes().front()->GetPosition();
            const QScrollArea* box = t.w.ScrollBox();
            // The model position is scaled first, then half the view is taken off. A node at 300
            // under 200 percent in a box 480 wide gives 600 - 240 = 360.
            const int x = static_cast<int>(p.x * zoom / 100 - box->width() / 2);
            const int y = static_cast<int>(p.y * zoom / 100 - box->height() / 2);
            const QScrollBar* h = box->horizontalScrollBar();
            const QScrollBar* v = box->verticalScrollBar();
            if (zoom > 100) {
                // If the range ended before y, the clamp below would accept the bar's end and hide
                // a wrong scale. At 100 percent the drawing may simply fit, so nothing is demanded
                // there.
                ASSERT_GT(v->maximum(), y) << "the drawing is large enough to scroll there";
            }
            // A scroll bar stops at its limits, so a node near the edge cannot be centred exactly.
            // A negative x, for example, becomes the minimum.
            EXPECT_EQ(t.w.GetHorzPosition(), std::clamp(x, h->minimum(), h->maximum())) << c.entry << zoom;
            EXPECT_EQ(t.w.GetVertPosition(), std::clamp(y, v->minimum(), v->maximum())) << c.entry << zoom;
        }
}

TEST(DocumentWindowChecks, AnEmptyPlanIsNotChecked)
{
    testsupport::EnsureQtApp();
    Window t(std::make_unique<Tpertgra>());
    TScriptedMessageBoxes boxes;
    // Run requires the entry to be enabled, so on an empty plan the command does start and must
    // return without a word.
    t.Run("chkStartpopm");
    t.Run("chkEndpopm");
    EXPECT_TRUE(boxes.Messages().empty());
}

} // namespace
