// The forms of the resource grid, the resource editing form and the custom
// information titles, driven offscreen as a user would.
#include "dialogs/work/auto_search_edit_form.h"
#include "dialogs/work/custom_info_form.h"
#include "dialogs/work/digit_edit_form.h"
#include "dialogs/work/resource_edit_form.h"
#include "dialogs/work/work_names_form.h"
#include "dialogs/work/work_res_grid_form.h"

#include "core/record_io.h"
#include "file/plan_file.h"
#include "platform/messagebox.h"
#include "platform/programdir.h"
#include "tests/dialogs/memory_wordbook.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using gantttest::GanttPlan;

namespace {

// The event goes straight to the target, which therefore needs no focus, and it carries no text,
// so only the handling of the key itself is exercised. Draining the queue afterwards lets anything
// the key posted finish before the next check.
void Press(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::processEvents();
}

// Opens the editor of the cell and types the text into it.
QWidget* TypeInto(TGridWorkres& grid, int row, int column, const QString& text)
{
    // The controller counts its title row as row 0, while the table leaves it out and starts at
    // the first data row, so row 7 here is table row 6. Columns have the same numbers in both.
    grid.setCurrentCell(row - 1, column);
    grid.edit(grid.currentIndex());
    QWidget* editor = grid.indexWidget(grid.currentIndex());
    // Setting the text bypasses the key handling, so a text that typing would filter can still be
    // put in. An editor that is no line edit is returned with its content as it was.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(text);
    return editor;
}

} // namespace

TEST(WorkForms, TheGridCommitsThroughItsRulesAndMovesWithTheKeys)
{
    testsupport::EnsureQtApp();
    TScriptedMessageBoxes boxes;
    TGridWorkresCtr rows;
    TGridWorkres grid(rows);
    grid.show();
    // A fresh grid has eight rows with the title, so row 7 is the last one. The Down key at the
    // end of the test depends on that.
    QWidget* editor = TypeInto(grid, 7, 1, QStringLiteral("水泥"));
    auto* search = qobject_cast<TZkEditAutoSch*>(editor);
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->DropButtonPanel->isVisible()) << "the search button stands beside the name";
    Press(editor, Qt::Key_Return);
    EXPECT_EQ(rows.GetCell(1, 7), u"水泥");
    EXPECT_EQ(rows.GetCell(2, 7), u"0") << "a new name gets its defaults";
    EXPECT_EQ(rows.GetColumn(), 2);

    editor = TypeInto(grid, 7, 2, QString());
    ASSERT_NE(qobject_cast<TZkDigitEdit*>(editor), nullptr);
    // The key codes of minus and period equal their characters and serve as the typed text too.
    // Key_A would give a capital letter, so the small one is written out.
    for (int key : {Qt::Key_A, Qt::Key_Minus, Qt::Key_Period}) {
        QKeyEvent typed(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(key == Qt::Key_A ? 'a' : key)));
        QApplication::sendEvent(editor, &typed);
    }
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), QStringLiteral("-.")) << "letters stay out";
    // The text "-." passes the key filter, which looks at characters only, but it is no number.
    // The check on leaving therefore refuses it, and neither the cell nor the current column may
    // change.
    Press(editor, Qt::Key_Tab);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"请输入数字！"});
    EXPECT_EQ(rows.GetCell(2, 7), u"0");
    EXPECT_EQ(grid.indexWidget(grid.currentIndex()), editor) << "the refused amount stays in its editor";
    EXPECT_EQ(rows.GetColumn(), 2);
    // The same editor is still open, so the correction goes into it without a new edit. The
    // message count staying at one shows that this Tab was accepted silently.
    qobject_cast<QLineEdit*>(editor)->setText(QStringLiteral("-0.5"));
    Press(editor, Qt::Key_Tab);
    EXPECT_EQ(rows.GetCell(2, 7), u"-0.5");
    EXPECT_EQ(rows.GetColumn(), 3);
    EXPECT_EQ(boxes.Messages().size(), 1u);

    editor = TypeInto(grid, 7, 4, QString());
    ASSERT_NE(editor, nullptr);
    // The controller goes from eight rows to nine and the table from seven to eight. The current
    // table row 7 is the new row 8 of the controller.
    Press(editor, Qt::Key_Down);
    EXPECT_EQ(rows.GetRowCount(), 9) << "Down in the last row adds one";
    EXPECT_EQ(grid.rowCount(), 8);
    EXPECT_EQ(grid.currentRow(), 7);
    EXPECT_EQ(rows.GetCell(4, 7), u"总量") << "the mode stays as it was";
}

TEST(WorkForms, TheResourceFormAsksOnEveryWayOfClosing)
{
    testsupport::EnsureQtApp();
    // Each way of closing gets its own plan and form, since the first one stores a resource in the
    // work.
    for (bool byEscape : {false, true}) {
        GanttPlan p;
        TPertHeader document(p.plan.get());
        document.RebuildGanttRows();
        TWorkReseditfm form(&document);
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(form.GridWorktbl->rowCount(), 6);
        EXPECT_EQ(form.Controller().GetCurrentWork(), p.a);
        // Choosing the second row makes b the current work, so the edit below must end up in b and
        // not in a, which was current on opening.
        form.GridWorktbl->setCurrentCell(1, 0);
        EXPECT_EQ(form.Controller().GetCurrentWork(), p.b);

        TGridWorkresCtr& rows = form.Controller().GetResourceGrid();
        // CommitName takes no position: it writes to the cell BeginEdit opened, so the two calls
        // belong together in this order.
        rows.BeginEdit(1, 1);
        rows.CommitName(u"水泥");
        TScriptedMessageBoxes boxes;
        // The question is asked while the form is closing, so the answer has to be queued before
        // the key or the close call.
        boxes.Answer(IDYES);
        if (byEscape) Press(&form, Qt::Key_Escape);
        else form.close(); // as the title bar's close button does
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"当前编辑的资源已被修改，是否保存?"});
        EXPECT_FALSE(form.isVisible());
        // Yes writes the grid into the work's own list. One item is expected because the unnamed
        // rows of the grid are not saved.
        ASSERT_EQ(p.b->GetWorkdata()->GetWorkResList()->GetItems().size(), 1u);
        EXPECT_EQ(p.b->GetWorkdata()->GetWorkResList()->GetItems()[0].GetRecSource().NameSpec,
                  ConvertToStdString(u"水泥"));
    }
}

TEST(WorkForms, CustomInfoTitlesAreAddedRetitledAndDeleted)
{
    testsupport::EnsureQtApp();
    GanttPlan p;
    // Only the item added here.
    TShowDataList columns = p.Gantt().GetColumns();
    // The list is a copy of the chart's columns, so removing the items of kind -1 takes effect
    // only once the list is set again below.
    std::erase_if(columns, [](const TGanttShowData& item) { return item.DataKind == -1; });
    p.Gantt().SetColumnList(columns);
    TfmCusworkinf dialog(p.plan.get());
    dialog.show();
    QApplication::processEvents();
    // With no items the table still shows one row. The first Add fills that row, which is why the
    // count is 1 both before and after it.
    EXPECT_EQ(dialog.sgWorkinf->rowCount(), 1);
    dialog.butAdd->click();
    ASSERT_EQ(dialog.sgWorkinf->rowCount(), 1);
    EXPECT_EQ(dialog.sgWorkinf->item(0, 1)->text(), QStringLiteral("新自定义信息"));

    dialog.sgWorkinf->setCurrentCell(0, 1);
    ASSERT_TRUE(dialog.edtName->isVisibleTo(&dialog));
    // The height is taken while the title is one line, to compare with the two-line title set
    // next.
    const int oneLine = dialog.edtName->height();
    dialog.edtName->setPlainText(QStringLiteral("甲方\n编号"));
    EXPECT_GT(dialog.edtName->height(), oneLine) << "the editor grows with its lines";
    dialog.butAdd->click(); // leaving the editor stores the title first
    // The click does two things: it stores the open title with its line break removed, so the two
    // lines become one text, and then it adds the second item.
    ASSERT_EQ(dialog.sgWorkinf->rowCount(), 2);
    EXPECT_EQ(dialog.sgWorkinf->item(0, 1)->text(), QStringLiteral("甲方编号"));

    TScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    dialog.sgWorkinf->setCurrentCell(0, 0);
    dialog.butDel->click();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    ASSERT_EQ(dialog.sgWorkinf->rowCount(), 1);
    // The remaining row was the second one and still shows 2, so deleting a row does not number
    // the others again from 1.
    EXPECT_EQ(dialog.sgWorkinf->item(0, 0)->text(), QStringLiteral("2"));
    EXPECT_TRUE(dialog.Controller().IsChanged());
}

TEST(WorkForms, TheNamesDialogRenamesAtOnceAndStoresTheAddModeOnOk)
{
    testsupport::EnsureQtApp();
    testsupport::TempDir dir;
    // The three dialogs below share this new directory, so what one of them stores there is what
    // the next one reads on opening.
    platform::SetProgramDirForTests(dir.Path());
    TMemoryWordbook book;
    book.entries = {{ConvertToStdString(u"挖土"), true, false}, {ConvertToStdString(u"浇筑"), true, false}};
    {
        Tfmworkname dialog(book);
        EXPECT_TRUE(dialog.rbAutomatic->isChecked()) << "no preferences file";
        ASSERT_EQ(dialog.sgCusWorkname->rowCount(), 2);
        // Setting the cell's text stands for a finished edit: the name is trimmed, shown and
        // written to the word book at once, with no OK needed.
        dialog.sgCusWorkname->item(0, 1)->setText(QStringLiteral(" 基坑开挖 "));
        EXPECT_EQ(dialog.sgCusWorkname->item(0, 1)->text(), QStringLiteral("基坑开挖"));
        EXPECT_EQ(book.entries[0].name, ConvertToStdString(u"基坑开挖"));
        dialog.sgCusWorkname->item(1, 1)->setText(QStringLiteral(""));
        EXPECT_EQ(dialog.sgCusWorkname->item(1, 1)->text(), QStringLiteral("浇筑")) << "an empty name is refused";
        EXPECT_EQ(book.entries[1].name, ConvertToStdString(u"浇筑"));
        dialog.rbByHand->setChecked(true);
        dialog.close(); // the title bar stores nothing
    }
    {
        Tfmworkname dialog(book);
        // The choice made by hand in the previous dialog is gone, since that dialog was closed
        // without its OK button.
        EXPECT_TRUE(dialog.rbAutomatic->isChecked());
        dialog.rbByHand->setChecked(true);
        dialog.btnExit->click();
    }
    Tfmworkname dialog(book);
    EXPECT_TRUE(dialog.rbByHand->isChecked());
    // The program directory is set for the whole process, so it must not go on naming this test's
    // temporary directory after the test.
    platform::SetProgramDirForTests("");
}
