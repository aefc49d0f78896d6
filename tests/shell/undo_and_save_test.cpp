// Undo, redo and saving through the real windows: Save writes where the window
// saved last, whatever undo and redo did in between, and the first change after
// opening is taken back to the plan as opened, in every view.
#include "app/pertfm.h"
#include "app/pertmainfm.h"
#include "file/plan_file.h"
#include "model/vertex.h"
#include "plan/pertgra.h"
#include "tests/shell/shell_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace {

using namespace shelltest;
using testsupport::ReadAll;

class UndoAndSave : public MainWindowTest {
protected:
    // Opens the file through "打开" and answers its dialog.
    Tpertfm* Open(const std::string& path)
    {
        dialogs.answers.push_back(QString::fromStdString(path));
        main->FileOpen1->trigger();
        Flush();
        return ActiveDocument(*main);
    }
    // A copy of the sample plan in the test folder, in the view given.
    std::string SampleCopy(const std::string& name, int viewKind = 1)
    {
        Tpertgra plan;
        EXPECT_TRUE(TPertHeader(&plan).LoadFromFile(SamplePath()));
        plan.SetViewKind(viewKind);
        const std::string path = dir.File(name);
        EXPECT_TRUE(TPertHeader(&plan).SaveToFile(path));
        return path;
    }
    static std::string SamplePath() { return SampleFolder() + "/office-building.prt"; }
    // Closes the window, answering No to its question.
    void CloseWithoutSaving(Tpertfm& window)
    {
        window.GetPlan()->SetModified(true);
        boxes.Answer(IDNO);
        main->FileClose1->trigger();
        Flush();
        ASSERT_EQ(main->MdiArea()->subWindowList().size(), 0);
    }
};

// The rows of nodes 2 and 3: what tells the states of these tests apart.
using Rows = std::pair<int, int>;

Rows RowsOf(const Tpertgra& plan)
{
    const Tvertex* two = NodeNumbered(plan, 2);
    const Tvertex* three = NodeNumbered(plan, 3);
    return {two ? two->GetRow() : -1, three ? three->GetRow() : -1};
}

Rows RowsInFile(const std::string& path)
{
    Tpertgra plan;
    if (!TPertHeader(&plan).LoadFromFile(path)) return {-1, -1};
    return RowsOf(plan);
}

// Open, drag node 3 down a row, drag node 2 down a row, then undo (U), redo
// (R), save as (A) and save (S) in every order; the order of the report was
// U A R S. Save writes where the window's title says the plan lives, the plan
// as shown; no other file changes.
TEST_F(UndoAndSave, SaveGoesWhereTheTitleSaysAfterEveryOrderOfUndoRedoAndSaveAs)
{
    std::string order = "ARSU";
    int run = 0;
    do {
        SCOPED_TRACE(order);
        const std::string folder = dir.File("run" + std::to_string(++run));
        std::filesystem::create_directory(folder);
        const std::string opened = folder + "/office-building.prt";
        const std::string copy = folder + "/copy.prt";
        std::filesystem::copy_file(SamplePath(), opened);

        Tpertfm* window = Open(opened);
        ASSERT_NE(window, nullptr);
        // The states, oldest first, and the one shown.
        std::vector<Rows> states = {RowsOf(*window->GetPlan())};
        ASSERT_TRUE(DragNodeDown(*window, 3));
        states.push_back(RowsOf(*window->GetPlan()));
        ASSERT_TRUE(DragNodeDown(*window, 2));
        states.push_back(RowsOf(*window->GetPlan()));
        ASSERT_NE(states[0], states[1]);
        ASSERT_NE(states[1], states[2]);
        int shown = 2;

        // What each file holds, and where a save goes.
        std::map<std::string, std::string> bytes = {{opened, ReadAll(opened)}};
        std::string target = opened;
        const std::size_t messages = boxes.Messages().size();
        for (const char step : order) {
            SCOPED_TRACE(std::string("after ") + step);
            switch (step) {
            case 'U':
                main->undomenu->trigger();
                shown = std::max(shown - 1, 0);
                break;
            case 'R':
                main->redomenu->trigger();
                shown = std::min(shown + 1, 2);
                break;
            case 'A':
                dialogs.answers.push_back(QString::fromStdString(copy));
                main->FileSaveAs1->trigger();
                target = copy;
                break;
            case 'S': main->FileSave1->trigger(); break;
            }
            Flush();
            window = ActiveDocument(*main);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(RowsOf(*window->GetPlan()), states[static_cast<std::size_t>(shown)]);
            EXPECT_EQ(window->windowTitle().toStdString(), target);
            EXPECT_EQ(window->GetPlan()->GetFileName(), target);
            if (step == 'A' || step == 'S') {
                EXPECT_EQ(RowsInFile(target), states[static_cast<std::size_t>(shown)]) << "the plan shown is saved";
                bytes[target] = ReadAll(target);
            }
            for (const auto& [path, held] : bytes) EXPECT_TRUE(ReadAll(path) == held) << path << " is left as it was";
        }
        EXPECT_EQ(boxes.Messages().size(), messages) << "nothing to report";
        CloseWithoutSaving(*window);
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(run, 24);
}

// The first change after opening is taken back to the plan as opened, in each
// view, whether a command reported it or a dialog changed the plan and had
// the window recompute it; redo brings the change back. A plan opens in the
// view it was saved in, but never in the resource view, which the file does
// not keep: there the planner switches first, and that is a step of its own.
TEST_F(UndoAndSave, TheFirstChangeAfterOpeningIsUndoneInEveryView)
{
    const std::function<bool(Tpertfm&)> dragNode = [](Tpertfm& w) { return DragNodeDown(w, 3); };
    const std::function<bool(Tpertfm&)> dialogChange = [](Tpertfm& w) {
        w.GetPlan()->SetTitle("changed by a dialog");
        w.RecomputeAndRedraw();
        return true;
    };
    const struct {
        int viewKind;
        bool switchedTo; // opened in the time-scaled network, then switched by the menu
        const char* change;
        const std::function<bool(Tpertfm&)>& make;
    } cases[] = {
        {0, false, "dialog", dialogChange}, {1, false, "dialog", dialogChange}, {1, false, "node drag", dragNode},
        {2, false, "dialog", dialogChange}, {3, true, "dialog", dialogChange},
    };
    // The plan as a snapshot holds it, in the view shown, comparable with another.
    const auto state = [](const Tpertgra& plan, int viewKind) {
        std::unique_ptr<Tpertgra> copy(plan.Clone());
        copy->SetViewKind(viewKind);
        return copy;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewKind) + " " + c.change);
        const int savedIn = c.switchedTo ? 1 : c.viewKind;
        Tpertfm* window = Open(SampleCopy("view" + std::to_string(c.viewKind) + ".prt", savedIn));
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->GetPlan()->GetViewKind(), savedIn);
        const std::unique_ptr<Tpertgra> opened = state(*window->GetPlan(), c.viewKind);
        int steps = 1;
        if (c.switchedTo) {
            main->MenuShowRes->trigger();
            Flush();
            ++steps;
        }
        ASSERT_EQ(window->GetPlan()->GetViewKind(), c.viewKind);
        ASSERT_TRUE(c.make(*window));
        const std::unique_ptr<Tpertgra> changed = state(*window->GetPlan(), c.viewKind);
        ASSERT_FALSE(changed->IsEqual(opened.get()));

        for (int i = 0; i <= steps; ++i) main->undomenu->trigger();
        Flush();
        EXPECT_TRUE(state(*window->GetPlan(), c.viewKind)->IsEqual(opened.get()))
            << "undo goes back to the plan as opened, and no further";
        EXPECT_EQ(window->GetPlan()->GetViewKind(), c.viewKind);
        for (int i = 0; i < steps; ++i) main->redomenu->trigger();
        Flush();
        EXPECT_TRUE(state(*window->GetPlan(), c.viewKind)->IsEqual(changed.get())) << "redo brings the change back";
        CloseWithoutSaving(*window);
    }
}

// A plan opened while the main window is new writes no temporary copy, nor
// does its first change: the copy waits for the interval since the main
// window was made, as every change does.
TEST_F(UndoAndSave, OpeningAndTheFirstChangeWriteNoTemporaryCopyAtOnce)
{
    const std::string tmp = dir.File("~TMP");
    Tpertfm* window = Open(SampleCopy("plan.prt"));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(std::filesystem::exists(tmp));
    ASSERT_TRUE(DragNodeDown(*window, 3));
    EXPECT_FALSE(std::filesystem::exists(tmp));
    EXPECT_TRUE(main->TempCopyThrottle().IsWaiting());
}

} // namespace
