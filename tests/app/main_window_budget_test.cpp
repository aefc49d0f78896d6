// The budget import in the main window: a document window opens a budget
// file from its page "导入信息" while the main window shows the progress.
#include "app/pertfm.h"
#include "app/pertmainfm.h"
#include "dialogs/work/auto_search_edit_form.h"
#include "dialogs/work/worktable_form.h"
#include "model/workdata.h"
#include "platform/text.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace shelltest;

namespace {

// Drives the panel by hand first, then lets two imports use it, and expects it hidden again after
// each.
TEST(MainWindowBudget, TheProgressPanelShowsAnImportAndHidesAfterIt)
{
    testsupport::EnsureQtApp();
    testsupport::TempDir dir;
    platform::SetProgramDirForTests(dir.Path() + "/");
    TScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    auto main = ShownMainWindow();

    EXPECT_TRUE(main->paneljindu->isHidden());
    main->ShowProgress(3);
    EXPECT_FALSE(main->paneljindu->isHidden());
    EXPECT_EQ(main->progbarjindu->maximum(), 3);
    EXPECT_EQ(main->progbarjindu->value(), 0);
    // Five steps against a maximum of 3: the last two must not move the bar.
    for (int i = 0; i < 5; ++i) main->StepProgress();
    EXPECT_EQ(main->progbarjindu->value(), 3) << "the bar stays full past its maximum";
    main->HideProgress();
    EXPECT_TRUE(main->paneljindu->isHidden());
    // Hiding also sets the bar back, so the full bar of one run is not carried into the next.
    EXPECT_EQ(main->progbarjindu->value(), 0);

    // No such file exists in the new folder. The path still opens a window with an empty plan,
    // which is enough to import into.
    main->Controller().OpenFile(*main, platform::Utf8ToGbk(dir.File("plan.prt")));
    Flush();
    auto* window = qobject_cast<Tpertfm*>(main->MdiArea()->currentSubWindow()->widget());
    ASSERT_NE(window, nullptr);
    for (const char* sample : {"budget-sample.mdb", "budget-sample.dbf"}) {
        SCOPED_TRACE(sample);
        // The answer has to be queued before the click, because the import is over when click()
        // returns.
        dialogs.answers.push_back(QString::fromStdString(testsupport::SampleFolder() + "/" + sample));
        window->OpenBudgetButton()->click();
        EXPECT_EQ(boxes.Texts().back(), "数据读入完成！");
        EXPECT_EQ(window->BudgetTree()->topLevelItem(0)->childCount(), 3);
        EXPECT_TRUE(main->paneljindu->isHidden());
    }
    EXPECT_EQ(dialogs.requests.back().filter.toStdString(), "All (*.mdb *.dbf);;mdb (*.mdb);;dbf (*.dbf)");
    // Answers the save question that closing the window can raise; No lets it close without
    // writing.
    boxes.Answer(IDNO);
    // Destroyed before the program folder is reset, so that closing still sees the test's folder.
    main.reset();
    platform::SetProgramDirForTests("");
}

TEST(MainWindowBudget, TheWorkDialogTakesTheChosenItemOnceAndReleasesIt)
{
    testsupport::EnsureQtApp();
    testsupport::TempDir dir;
    platform::SetProgramDirForTests(dir.Path() + "/");
    TScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    auto main = ShownMainWindow();
    main->Controller().OpenFile(*main, platform::Utf8ToGbk(dir.File("plan.prt")));
    Flush();
    auto* window = qobject_cast<Tpertfm*>(main->MdiArea()->currentSubWindow()->widget());
    ASSERT_NE(window, nullptr);
    dialogs.answers.push_back(QString::fromStdString(testsupport::SampleFolder() + "/budget-sample.dbf"));
    window->OpenBudgetButton()->click();
    QTreeWidgetItem* item = window->BudgetTree()->topLevelItem(0)->child(0);
    ASSERT_NE(item, nullptr);
    // When the first child is itself a group, its first child is taken instead.
    if (item->childCount() > 0) item = item->child(0);
    window->BudgetTree()->setCurrentItem(item);
    // The handler works on the current item, so the item has to be made current first.
    window->TreegcDblClick();
    ASSERT_NE(window->ChosenBudgetData(), nullptr);
    // A copy, because the window's pick is released by the first dialog while its name and unit
    // are still compared afterwards.
    const Tworkdata chosen(*window->ChosenBudgetData());
    ASSERT_FALSE(chosen.GetName().empty());

    TFormCommandDialogs forms;
    // The first pass must find the picked item in the dialog. The second runs with the same window
    // and no new pick, so both fields must be empty: one pick serves one dialog.
    for (const bool picked : {true, false}) {
        SCOPED_TRACE(picked);
        TWorktablefmCtr ctr(1, window->GetPlan(), window->GetPlan(), nullptr, nullptr, {10, 10}, {10, 10}, {90, 10});
        QString name, unit;
        QTimer timer;
        timer.setSingleShot(true);
        // ShowWorkDialog blocks until the form closes, so the fields are read from a timer that
        // fires inside the dialog's event loop. The values are copied out before reject() ends the
        // dialog, which makes the call below return false.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (auto* form = qobject_cast<Tworktablefm*>(QApplication::activeModalWidget())) {
                name = form->NameEdit->text();
                unit = form->gcldwcob->currentText();
                form->reject();
            }
        });
        timer.start(0);
        EXPECT_FALSE(forms.ShowWorkDialog(ctr));
        EXPECT_EQ(name, picked ? QString::fromStdString(platform::GbkToUtf8(chosen.GetName())) : QString());
        EXPECT_EQ(unit, picked ? QString::fromStdString(platform::GbkToUtf8(chosen.quantityUnit)) : QString());
        EXPECT_EQ(window->ChosenBudgetItem(), nullptr) << "Cancel releases the pick too";
        EXPECT_EQ(ctr.BudgetItem, nullptr);
    }
    boxes.Answer(IDNO);
    main.reset();
    platform::SetProgramDirForTests("");
}

} // namespace
