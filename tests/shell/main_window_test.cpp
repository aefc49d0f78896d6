// The main window itself, offscreen: its menus and palettes, document windows
// opened through the menus, the close question with a failing save, window
// tiling, the exception display and the temporary copy at the end.
#include "app/exception_display.h"
#include "app/mdi_arrange.h"
#include "app/pertfm.h"
#include "app/pertmainfm.h"
#include "app/startup_rules.h"
#include "commands/pert_command.h"
#include "core/messages.h"
#include "dialogs/resources/res_usage_form.h"
#include "dialogs/work/work_names_form.h"
#include "plan/pertgra.h"
#include "platform/file.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "tests/shell/shell_test_support.h"
#include "wordbook/pert_wordbook.h"
#include "wordbook/wordbook_seed.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

using namespace shelltest;
using testsupport::TempDir;

// Captions come in menu order with separators dropped, so an index into this list can be lower
// than the same entry's index in actions().
QStringList Texts(QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text();
    return texts;
}

class MainWindow : public MainWindowTest {
protected:
    // The path is queued before the trigger because the open command asks for its file while the
    // trigger is still running. The result is whichever document is active afterwards, so callers
    // check it for null before using it.
    Tpertfm* OpenSample(const std::string& name = "office-building.prt")
    {
        dialogs.answers.push_back(QString::fromStdString(SampleFolder() + "/" + name));
        main->FileOpenSampleItem->trigger();
        Flush();
        return ActiveDocument(*main);
    }
    // The search covers buttons at any depth below the panel. isHidden asks about the button's own
    // state, so a button inside a hidden parent still counts unless it was hidden itself.
    int VisiblePaletteButtons() const
    {
        int n = 0;
        for (QToolButton* b : main->pertPanel->findChildren<QToolButton*>())
            if (!b->isHidden()) ++n;
        return n;
    }
};

TEST_F(MainWindow, MenusHoldEveryEntry)
{
    struct Case {
        QMenu* menu;
        QStringList entries;
    };
    const Case cases[] = {
        {main->menuFile,
         {"新建", "打开", "打开示例文件", "保存", "另存为", "存为其它图片格式", "输出横道图文本到Excel", "打印设置",
          "打印预览", "打印", "关闭", "退出"}},
        {main->Edit1, {"撤消", "恢复", "剪切", "复制", "粘贴", "删除"}},
        {main->N2,
         {"属性设置", "时间设置", "休息日设置", "标尺比例设置", "进度", "显示网络图", "显示横道图", "显示资源图",
          "工作列表", "设置默认值"}},
        {main->Resmenu, {"资源编辑", "资源计划", "资源图设置"}},
        {main->menuWordbook, {"常用工作名称", "自定义信息"}},
        {main->Window1, {"层叠", "水平", "垂直", "最小化"}},
        {main->Help1, {"帮助", "关于"}},
    };
    // Whole lists are compared, so an added, missing or moved entry fails as well as a changed
    // caption. The menu's title tells which row failed.
    for (const Case& c : cases) EXPECT_EQ(Texts(c.menu), c.entries) << c.menu->title().toStdString();
    EXPECT_EQ(Texts(main->Respopm), QStringList({"资源编辑", "资源计划", "资源图设置"}));
    // Texts ignores visibility, so an entry can be hidden here and still belong in the lists
    // above.
    EXPECT_FALSE(main->mniOutExcel->isVisible());
    EXPECT_EQ(main->undomenu->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(main->redomenu->shortcut(), QKeySequence("Ctrl+Y"));
    EXPECT_EQ(main->cbbaddxmode->count(), 9);
    EXPECT_EQ(main->cbbaddxmode->itemText(8), QStringLiteral("选中的工作"));
    EXPECT_EQ(main->Cobpert->count(), 2);
    EXPECT_TRUE(Shot(*main, "shell_main_window_empty.png"));
}

TEST_F(MainWindow, ToolButtonsRepeatTheirEntriesUnderTheirOwnCaptions)
{
    // The buttons of the base tool bar in order: caption, hint (tool tip and
    // status tip alike), the menu entry the button runs (none: its own click).
    const struct {
        const char* caption;
        const char* hint;
        // Null marks the three zoom buttons, which have no menu entry behind them and so must have
        // no default action either.
        QAction* entry;
    } cases[] = {
        {"新建", "新建", main->FileNew1},
        {"打开", "打开", main->FileOpen1},
        {"保存", "保存", main->FileSave1},
        {"预览", "打印预览", main->previewmenu},
        {"打印", "打印", main->printermenu},
        {"撤消", "撤消", main->undomenu},
        {"恢复", "恢复", main->redomenu},
        {"复制", "复制", main->EditCopy1},
        {"缩小", "缩小", nullptr},
        {"1：1", "正常", nullptr},
        {"放大", "放大", nullptr},
        {"垂直", "垂直", main->WindowTileVertical1},
        {"层叠", "层叠", main->WindowCascade1},
        {"水平", "水平", main->WindowTileHorizontal1},
    };
    std::vector<QToolButton*> buttons;
    // Only the bar's direct children are taken, and those without a caption are skipped, since
    // QToolBar keeps an extension button of its own among its children.
    for (QToolButton* b : main->tlbBasetool->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (!b->text().isEmpty()) buttons.push_back(b);
    // This has to stop the test on a mismatch, because the loop below uses one index for both the
    // buttons and the cases.
    ASSERT_EQ(buttons.size(), std::size(cases));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(buttons[i]->text(), QString::fromUtf8(c.caption)) << i;
        EXPECT_EQ(buttons[i]->toolTip(), QString::fromUtf8(c.hint)) << c.caption;
        EXPECT_EQ(buttons[i]->statusTip(), QString::fromUtf8(c.hint)) << c.caption;
        EXPECT_EQ(buttons[i]->defaultAction(), c.entry) << c.caption;
    }
    EXPECT_TRUE(main->zoomtbut->isCheckable());

    // Every menu entry's hint is its caption; six of them have shortcuts.
    for (QMenu* menu :
         {main->menuFile, main->Edit1, main->N2, main->Resmenu, main->menuWordbook, main->Window1, main->Help1})
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            EXPECT_EQ(a->statusTip(), a->text()) << a->objectName().toStdString();
        }
    const std::pair<QAction*, const char*> shortcuts[] = {
        {main->FileNew1, "Ctrl+N"}, {main->FileOpen1, "Ctrl+O"}, {main->FileSave1, "Ctrl+S"},
        {main->undomenu, "Ctrl+Z"}, {main->redomenu, "Ctrl+Y"},  {main->EditCopy1, "Ctrl+C"},
    };
    // Counting over all the window's actions catches a shortcut added anywhere, which the loop
    // over the six known pairs would not notice.
    int withShortcut = 0;
    for (QAction* a : main->findChildren<QAction*>())
        if (!a->shortcut().isEmpty()) ++withShortcut;
    EXPECT_EQ(withShortcut, static_cast<int>(std::size(shortcuts)));
    for (const auto& [action, keys] : shortcuts) EXPECT_EQ(action->shortcut(), QKeySequence(keys)) << keys;
}

TEST_F(MainWindow, EntriesOfLaterCommandsAreDisabled)
{
    std::set<QString> disabled;
    // Collecting into a set makes the comparison independent of the order in which the window
    // reports its entries.
    for (const QString& name : main->DisabledEntries()) disabled.insert(name);
    // The Gantt panel (the outline moves and "排序") waits for a Gantt document.
    const std::set<QString> expected = {"上移", "下移", "升级", "降级", "排序"};
    EXPECT_EQ(disabled, expected);
    // No document has been opened in this test, so these palette buttons must be enabled even in
    // an empty window.
    for (TPaletteTool tool : {TPaletteTool::Select, TPaletteTool::Add, TPaletteTool::Edit, TPaletteTool::Delete,
                              TPaletteTool::TimeFloat, TPaletteTool::ChildWork, TPaletteTool::BlankRow,
                              TPaletteTool::Group, TPaletteTool::FlowLine, TPaletteTool::Exchange, TPaletteTool::Split,
                              TPaletteTool::Annotation, TPaletteTool::Resource, TPaletteTool::Replace})
        EXPECT_TRUE(main->PaletteButton(tool)->isEnabled()) << static_cast<int>(tool);
}

// "常用工作名称" shows the user's own names of the work-name dictionary beside the program.
TEST_F(MainWindow, WorkNamesEntryOpensTheDictionary)
{
    TPertWordbook book;
    SetWorknameWordbook(&book);
    // The dictionary's file name is held in GBK and is converted to UTF-8 before the path is
    // built. Its folder may not exist yet, so it is created before the database.
    const std::filesystem::path file = platform::GbkToUtf8(book.mainfile);
    std::filesystem::create_directories(file.parent_path());
    // The two rows differ in their third value, 0 and 1. Only the row with 1 may appear in the
    // user's table, so the first row proves that the others are left out.
    CreateWordbookDatabase(file.string(), "workname", {{"基础开挖", "m3", 0, 1}, {"我的工作", "项", 1, 1}});
    QStringList shown;
    // The timer is set before the trigger because a modal dialog holds the trigger until it
    // closes; the dialog's own event loop then runs this code. If another kind of widget is
    // active, shown stays empty and the comparison at the end fails.
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<Tfmworkname*>(QApplication::activeModalWidget());
        if (!dialog) return;
        // A cell that was never filled has no item, hence the null check on each row.
        for (int row = 0; row < dialog->sgCusWorkname->rowCount(); ++row)
            if (const QTableWidgetItem* item = dialog->sgCusWorkname->item(row, 1)) shown << item->text();
        // Rejecting the dialog ends its event loop and lets the trigger below return.
        dialog->reject();
    });
    ASSERT_TRUE(main->mmWorkname->isEnabled());
    main->mmWorkname->trigger();
    Flush();
    EXPECT_EQ(shown, QStringList{"我的工作"});
}

TEST_F(MainWindow, ResourcePlanEntriesShowTheUsageDialog)
{
    ASSERT_NE(OpenSample(), nullptr);
    // The same command is reached from the main menu and from the second action of the popup menu,
    // and both ways must lead to the same dialog.
    for (QAction* entry : {main->ResPlanMenu, main->Respopm->actions().at(1)}) {
        ASSERT_TRUE(entry->isEnabled());
        // Title and row count start afresh for each entry, so an entry that opens nothing fails
        // instead of passing on the values of the round before.
        QString title;
        int rows = 0;
        // As with the work names, the check is queued first and runs inside the dialog's event
        // loop. The captured locals outlive it because the trigger and the flush both finish
        // within this round.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<Tresyongliangfm*>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                rows = dialog->grid->rowCount();
                dialog->reject();
            }
        });
        entry->trigger();
        Flush();
        EXPECT_EQ(title, QStringLiteral("资源用量"));
        EXPECT_GE(rows, 2) << "the header rows at least";
    }
}

TEST_F(MainWindow, ResourceButtonTakesTheResourceTool)
{
    ASSERT_NE(OpenSample(), nullptr);
    // One click has to do two things: create the tool's command and record the tool as the pressed
    // one.
    main->PaletteButton(TPaletteTool::Resource)->click();
    ASSERT_NE(main->GetToolCommand(), nullptr);
    EXPECT_EQ(main->GetToolCommand()->GetKind(), 32);
    EXPECT_EQ(main->GetPressedTool(), TPaletteTool::Resource);
}

TEST_F(MainWindow, SampleOpensAndThePaletteFollowsTheView)
{
    Tpertfm* window = OpenSample();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(dialogs.requests.empty());
    // The folder offered by the dialog lies under the program folder, while the scripted answer
    // points to the real samples, so this checks the suggestion and not the file that was picked.
    EXPECT_EQ(dialogs.requests[0].folder.toStdString(), dir.Path() + "/Sample");
    // Loading must not count as an edit, or closing an untouched sample would ask about saving.
    EXPECT_FALSE(window->GetPlan()->IsModified());
    EXPECT_TRUE(main->MdiArea()->currentSubWindow()->isMaximized());
    EXPECT_NE(main->GetToolCommand(), nullptr);

    main->MenuShowGantt->trigger();
    Flush();
    // The view kinds seen in this test are 0 for the Gantt chart, 1 for the network, 2 for the
    // second entry of the network combo box and 3 for the resource view.
    EXPECT_EQ(window->GetPlan()->GetViewKind(), 0);
    EXPECT_EQ(VisiblePaletteButtons(), 9);
    // The switch button names the view it leads to, not the current one: it offers the network
    // while the Gantt chart is shown, and the Gantt chart after the click.
    EXPECT_EQ(main->ganttswbtn->text(), QStringLiteral("网络图"));
    EXPECT_FALSE(main->pnlGantt->isHidden());
    EXPECT_TRUE(main->pnlPert->isHidden());
    // With a Gantt document the outline moves and the sort are enabled.
    for (QToolButton* b : {main->btnMoveup, main->btnMoveDown, main->btnUplevel, main->btnDownlevel, main->paixubut})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(Shot(*main, "shell_gantt_palette.png"));

    main->ganttswbtn->click();
    EXPECT_EQ(window->GetPlan()->GetViewKind(), 1);
    EXPECT_EQ(VisiblePaletteButtons(), 13);
    EXPECT_EQ(main->ganttswbtn->text(), QStringLiteral("横道图"));

    main->Cobpert->setCurrentIndex(1);
    // QComboBox sends activated only when a user picks an entry, not on setCurrentIndex, so the
    // signal is sent by hand. The index is set first so that a handler reading the box sees the
    // same entry.
    emit main->Cobpert->activated(1);
    EXPECT_EQ(window->GetPlan()->GetViewKind(), 2);
    main->MenuShowRes->trigger();
    EXPECT_EQ(window->GetPlan()->GetViewKind(), 3);
    EXPECT_EQ(VisiblePaletteButtons(), 13) << "the resource view keeps the palette";
}

TEST_F(MainWindow, TheWorkTableButtonShowsAndHidesTheTableBesideTheNetwork)
{
    Tpertfm* window = OpenSample();
    ASSERT_NE(window, nullptr);
    main->MenuShowPert->trigger();
    Flush();
    // The button switches the table on here, and the menu entry at the end switches the same table
    // off. In between, the Gantt view hides the panel without forgetting the choice, so returning
    // to the network brings it back.
    main->worktablebut->click();
    Flush();
    EXPECT_FALSE(window->LeftPanel()->isHidden());
    EXPECT_GT(window->WorkTable()->rowCount(), 1);
    main->MenuShowGantt->trigger();
    Flush();
    EXPECT_TRUE(window->LeftPanel()->isHidden()) << "the Gantt chart has its own table";
    main->MenuShowPert->trigger();
    Flush();
    EXPECT_FALSE(window->LeftPanel()->isHidden());
    main->Worktblmenu->trigger();
    Flush();
    EXPECT_TRUE(window->LeftPanel()->isHidden());
}

TEST_F(MainWindow, FailedSaveKeepsTheWindowOpen)
{
    Tpertfm* window = OpenSample();
    ASSERT_NE(window, nullptr);
    // A folder in the file's place makes the write fail.
    const std::string blocked = dir.File("blocked.prt");
    std::filesystem::create_directory(blocked);
    window->GetPlan()->SetFileName(blocked);
    // A plan marked as saved is written straight to its file name. Without the mark, Yes would
    // lead to the Save As dialog, for which no answer is queued here.
    window->GetPlan()->SetHasBeenSaved(true);
    window->GetPlan()->SetModified(true);
    // The answer must be waiting before the close, since the question is asked while the trigger
    // runs.
    boxes.Answer(IDYES);
    main->FileClose1->trigger();
    Flush();
    ASSERT_EQ(main->MdiArea()->subWindowList().size(), 1);
    ASSERT_EQ(boxes.Messages().size(), 2u);
    // A find from position 0 that returns 0 means the text starts with the message; whatever
    // follows the prefix is left open.
    EXPECT_EQ(boxes.Messages()[1].Text.rfind(msg::SaveFileFailed, 0), 0u);
    EXPECT_TRUE(window->GetPlan()->IsModified());

    // No closes it, and the window asks nothing further.
    boxes.Answer(IDNO);
    main->FileClose1->trigger();
    Flush();
    EXPECT_EQ(main->MdiArea()->subWindowList().size(), 0);
    // Two messages came from the failed attempt, so a total of three means the second close asked
    // its question and nothing more.
    EXPECT_EQ(boxes.Messages().size(), 3u);
}

// Every way of closing a document asks the planner once; a Yes whose save
// wrote nothing (a failed write, a cancelled name) keeps the window and the
// program open with the work in it.
TEST_F(MainWindow, CloseAsksOnceAndKeepsAWindowWhoseSaveFailed)
{
    // Blocked is a path taken by a folder, so writing to it fails. Writable is an ordinary file
    // name. Temporary is a plan without a saved name, for which Yes opens the Save As dialog.
    enum class Target { Blocked, Writable, Temporary };
    struct Case {
        const char* name;
        Target target;
        int answer;
        const char* saveAsName; // the Save As dialog's answer: "" cancels
        bool byExit;            // through the program's exit, not the window's
        bool closes;
        std::size_t messages; // the question, and a failure report if any
    };
    const Case cases[] = {
        {"failed write", Target::Blocked, IDYES, "", false, false, 2},
        {"failed write on exit", Target::Blocked, IDYES, "", true, false, 2},
        {"written", Target::Writable, IDYES, "", false, true, 1},
        {"written on exit", Target::Writable, IDYES, "", true, true, 1},
        {"no", Target::Blocked, IDNO, "", false, true, 1},
        {"cancel", Target::Writable, IDCANCEL, "", false, false, 1},
        {"cancel on exit", Target::Writable, IDCANCEL, "", true, false, 1},
        {"copy, name cancelled", Target::Temporary, IDYES, "", false, false, 1},
        {"copy, name blocked", Target::Temporary, IDYES, "blocked.prt", false, false, 2},
        {"copy, named", Target::Temporary, IDYES, "named.prt", false, true, 1},
        {"copy, no", Target::Temporary, IDNO, "", false, true, 1},
    };
    std::filesystem::create_directory(dir.File("blocked.prt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that ended the program has destroyed its window, so the next one starts with a
        // new window. All other cases reuse the current one, which must therefore hold no document
        // when a round ends.
        if (!main) {
            main = ShownMainWindow();
        }
        Tpertfm* window = OpenSample();
        ASSERT_NE(window, nullptr);
        Tpertgra* plan = window->GetPlan();
        switch (c.target) {
        case Target::Blocked: plan->SetFileName(dir.File("blocked.prt")); break;
        case Target::Writable: plan->SetFileName(dir.File("written.prt")); break;
        case Target::Temporary: plan->SetFileName(dir.File("~TMP")); break;
        }
        plan->SetHasBeenSaved(c.target != Target::Temporary);
        plan->SetModified(true);
        // The recorded messages pile up over the cases, so each case counts from here. A failed
        // write adds the question and the report, and the later No adds one more question, which
        // gives before + 3.
        const std::size_t before = boxes.Messages().size();
        boxes.Answer(c.answer);
        // Old answers are dropped so that a leftover path cannot satisfy a Save As dialog. A new
        // one is queued only for a Yes on a temporary plan, and an empty string there means that
        // the dialog was cancelled.
        dialogs.answers.clear();
        if (c.target == Target::Temporary && c.answer == IDYES)
            dialogs.answers.push_back(*c.saveAsName ? QString::fromStdString(dir.File(c.saveAsName)) : QString());

        // QWidget::close returns false when the window refuses to close, which shows directly
        // whether the exit was stopped. The menu entry returns nothing, so its result shows only
        // in the window count below.
        if (c.byExit) EXPECT_EQ(main->close(), c.closes);
        else main->FileClose1->trigger();
        Flush();

        EXPECT_EQ(main->MdiArea()->subWindowList().size(), c.closes ? 0 : 1);
        ASSERT_EQ(boxes.Messages().size(), before + c.messages);
        EXPECT_EQ(boxes.Messages()[before].Caption, msg::CaptionExit);
        if (c.messages > 1) {
            EXPECT_EQ(boxes.Messages()[before + 1].Text.rfind(msg::SaveFileFailed, 0), 0u);
        }
        if (c.closes) {
            // The closed main window still exists as an object, so the checks above can read it;
            // it is destroyed only now.
            if (c.byExit) main.reset();
            continue;
        }
        // The work is still there, still unsaved, and No lets it go with
        // one more question.
        EXPECT_TRUE(plan->IsModified() || plan->IsTemporaryCopy());
        boxes.Answer(IDNO);
        main->FileClose1->trigger();
        Flush();
        EXPECT_EQ(main->MdiArea()->subWindowList().size(), 0);
        EXPECT_EQ(boxes.Messages().size(), before + c.messages + 1);
    }
}

TEST_F(MainWindow, TilingSplitsTheAreaWithoutOverlap)
{
    struct Case {
        QRect area;
        int count;
        bool horizontal;
    };
    // The sizes leave a remainder on purpose: 601 = 3 * 200 + 1 and 1001 = 4 * 250 + 1, so the odd
    // pixel must go to some tile. The third area does not start at the origin, which catches tiles
    // placed without its offset.
    const Case cases[] = {{{0, 0, 900, 600}, 1, true}, {{0, 0, 900, 601}, 3, true}, {{10, 5, 1001, 300}, 4, false}};
    for (const Case& c : cases) {
        const std::vector<QRect> rects = TileRects(c.area, c.count, c.horizontal);
        ASSERT_EQ(static_cast<int>(rects.size()), c.count);
        // The tiles must lie inside the area, not overlap their neighbours and add up to its full
        // size. For three tiles in 900 by 601 the sum must be 540900, so a dropped remainder row
        // would leave it 900 short.
        int covered = 0;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_TRUE(c.area.contains(rects[i]));
            covered += rects[i].width() * rects[i].height();
            if (i > 0) {
                EXPECT_FALSE(rects[i].intersects(rects[i - 1]));
            }
        }
        EXPECT_EQ(covered, c.area.width() * c.area.height());
    }

    ASSERT_NE(OpenSample(), nullptr);
    ASSERT_NE(OpenSample("residential-estate.prt"), nullptr);
    main->WindowTileHorizontal1->trigger();
    Flush();
    // Creation order keeps index 0 on the first opened document, whichever window is active; the
    // position checks below rely on that.
    const auto windows = main->MdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->geometry().width(), windows[1]->geometry().width());
    EXPECT_LT(windows[0]->geometry().bottom(), windows[1]->geometry().top());
    EXPECT_TRUE(Shot(*main, "shell_tiled_horizontally.png"));
    main->WindowTileVertical1->trigger();
    EXPECT_LT(windows[0]->geometry().right(), windows[1]->geometry().left());

    // The window list names both, the active one checked.
    emit main->Window1->aboutToShow();
    const QStringList entries = Texts(main->Window1);
    // Four fixed commands come first, so with separators dropped the documents stand at 4 and 5.
    // The last one is the active window because it was opened last.
    ASSERT_EQ(entries.size(), 6);
    EXPECT_TRUE(entries[4].startsWith("1 "));
    EXPECT_TRUE(entries[5].startsWith("2 "));
    EXPECT_TRUE(main->Window1->actions().back()->isChecked());

    main->WindowMinimizeAll1->trigger();
    for (QMdiSubWindow* w : windows) EXPECT_TRUE(w->isMinimized());
    for (QMdiSubWindow* w : windows) w->widget()->findChild<QWidget*>(); // still alive
    boxes.Answer(IDNO);
    boxes.Answer(IDNO);
}

TEST_F(MainWindow, AnExceptionInACommandIsShownAndTheProgramGoesOn)
{
    // The script throws in the middle of the open command, as a failing disk would, so the
    // exception has to pass out through the command's handler.
    SetFileDialogScript([](const TFileDialogRequest&) -> QString { throw std::runtime_error("磁盘不可读"); });
    main->FileOpen1->trigger();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    // The exception's own text is shown unchanged, and the trigger has returned normally to get
    // here.
    EXPECT_EQ(boxes.Messages()[0].Text, u"磁盘不可读");
    EXPECT_EQ(main->MdiArea()->subWindowList().size(), 0);
    // The sample command turns any exception into its own message.
    main->FileOpenSampleItem->trigger();
    ASSERT_EQ(boxes.Messages().size(), 2u);
    EXPECT_EQ(boxes.Messages()[1].Text, msg::CannotOpenFile);
    EXPECT_EQ(boxes.Messages()[1].Caption, msg::CaptionWarning);
}

// This test does without the fixture because the settings file and the program folder must be in
// place before the main window is constructed.
TEST(MainWindowStart, RecentFilesStandAboveExitAndOpen)
{
    testsupport::EnsureQtApp();
    TempDir dir;
    platform::SetProgramDirForTests(dir.Path() + "/");
    const std::string plan = dir.File("recent.prt");
    std::filesystem::copy_file(SampleFolder() + "/office-building.prt", plan);
    testsupport::WriteAll(dir.File("vizeviIniFile.INI"), "[menuname]\r\n0=" + plan + "\r\n1=-1\r\n");
    {
        Tpertmainfm main;
        main.show();
        Flush();
        const QList<QAction*> items = main.menuFile->actions();
        const auto exit = items.indexOf(main.FileExitItem);
        // indexOf gives -1 for a missing entry, and the lines below reach two places back, so
        // anything under 2 must stop the test. The order checked is recent file, separator, exit.
        ASSERT_GE(exit, 2);
        EXPECT_TRUE(items[exit - 1]->isSeparator());
        EXPECT_EQ(items[exit - 2]->text().toStdString(), plan);
        items[exit - 2]->trigger();
        Flush();
        ASSERT_EQ(main.MdiArea()->subWindowList().size(), 1);
        EXPECT_EQ(main.MdiArea()->currentSubWindow()->windowTitle().toStdString(), plan);
        EXPECT_TRUE(main.windowTitle().startsWith(QStringLiteral("pertplan 网络计划")));
    }
    platform::SetProgramDirForTests("");
}

TEST_F(MainWindow, NormalCloseDeletesTheTemporaryCopy)
{
    struct Case {
        bool tmpBefore;
    };
    // The first round must delete an existing copy; the second must close just as well when there
    // is none to delete.
    for (const Case c : {Case{true}, Case{false}}) {
        // The fixture supplies the window for the first round, and the reset at the end of that
        // round makes a new one necessary for the second.
        if (!main) {
            main = std::make_unique<Tpertmainfm>();
            main->show();
        }
        if (c.tmpBefore) testsupport::WriteAll(TempCopyPath(), "copy");
        EXPECT_TRUE(main->close());
        EXPECT_FALSE(FileExists(TempCopyPath()));
        main.reset();
    }
}

} // namespace

TEST(MainWindowStart, ThePrinterIsMadeWhenFirstAskedFor)
{
    // Making the printer loads the platform's print support, which a window
    // that never prints need not wait for at its start.
    testsupport::EnsureQtApp();
    TempDir dir;
    platform::SetProgramDirForTests(dir.Path() + "/");
    // SetPrinter hands back the printer it replaces. Passing null empties the slot for this test
    // and keeps the earlier printer for restoring at the end.
    std::unique_ptr<TPrinter> before = SetPrinter(nullptr);
    {
        Tpertmainfm main;
        main.show();
        Flush();
        // Swapping in null again serves as a look at the slot without asking for a printer, which
        // would create one. A null result proves that starting and showing the window made none.
        std::unique_ptr<TPrinter> made = SetPrinter(nullptr);
        EXPECT_EQ(made, nullptr);
        // Asked for, the window's printer is the program's.
        EXPECT_EQ(main.Printer().GetHandle(), &Printer());
    }
    SetPrinter(std::move(before));
    platform::SetProgramDirForTests("");
}
