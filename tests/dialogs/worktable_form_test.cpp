// The work information dialog driven offscreen as a planner would: typing,
// moving between pages, OK and Cancel, in its add, child and edit modes.
#include "dialogs/work/worktable_form.h"

#include "core/record_io.h"
#include "dialogs/work/auto_search_edit_form.h"
#include "dialogs/work/up_down_form.h"
#include "dialogs/work/work_res_grid_form.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "platform/messagebox.h"
#include "resources/work_resources.h"
#include "tests/dialogs/typing.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <memory>

namespace {

// 0 -> 1 (4 days) -> 2 (3 days), laid out in the time-scaled network.
struct Chain {
    Tpertgra plan;
    PlanBuilder b{plan};
    Tedge* first = nullptr;
    Tedge* second = nullptr;
    // The Qt application has to exist first. Nodes(3) precedes the works because Work names its
    // ends by node index, 0 to 2, and the layout is made last, so Empty reads the final position
    // of the last node.
    Chain()
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(3);
        first = b.Work(0, 1, 4.0);
        second = b.Work(1, 2, 3.0);
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
    }
    // Counts from the last node, dx to the right and three row heights down. The height does not
    // depend on dx, so Empty(20) and Empty(140) lie 120 apart on one horizontal line.
    TPosition2D Empty(double dx) const
    {
        const TPosition2D at = b.n[2]->GetPosition();
        return {at.x + dx, at.y + 3 * plan.GetRowHeight()};
    }
    std::size_t WorkCount() const
    {
        std::vector<Tedge*> works;
        plan.GetWorks(works);
        return works.size();
    }
};

// Uses key events, so the form sees the emptied text first and then one change per character, as
// with a planner; setText would not emit textEdited. The selection lets one Backspace empty the
// edit. An empty text types nothing and leaves the form's reaction to the emptied edit.
void Retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

TEST(WorktableForm, AddModeTypingPagesAndOk)
{
    Chain c;
    TWorktablefmCtr ctr(1, &c.plan, &c.plan, nullptr, nullptr, c.Empty(20), c.Empty(20), c.Empty(140));
    Tworktablefm form(ctr);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("工作信息(添加工作)"));
    EXPECT_EQ(form.workpage->currentIndex(), 0);
    EXPECT_EQ(form.typecob->currentText(), QStringLiteral("实工作"));
    EXPECT_EQ(form.edtfinishbili->text(), QStringLiteral("-1"));
    EXPECT_EQ(form.edtShengyuTime->text(), form.edtWorkdur->text());

    TypeText(form.NameEdit, QStringLiteral("砌墙"));
    // Read before the duration changes, so the comparison below is with the value the dialog
    // opened with, not one derived from 5.
    const QString remaining = form.edtShengyuTime->text();
    Retype(form.edtWorkdur, QStringLiteral("5"));
    EXPECT_EQ(form.edtWorkdur->text(), QStringLiteral("5")) << "the 0 of the emptied edit is replaced";
    EXPECT_EQ(form.edtShengyuTime->text(), remaining) << "remaining days follow only the completion";
    // The start day counts as the first of the duration: 5 days beginning on day 0 end on day 4.
    EXPECT_EQ(form.WorkendDateEdt->date(), form.WorkstartDateEdt->date().addDays(4));
    // Completion drives the remaining days: 40 percent of 5 days is 2 done, so 3 remain.
    Retype(form.edtfinishbili, QStringLiteral("40"));
    EXPECT_EQ(form.edtShengyuTime->text(), QStringLiteral("3"));

    EXPECT_TRUE(form.grab().save(QString::fromStdString(testsupport::TestOutputPath("work_dialog_main.png"))));
    form.workpage->setCurrentIndex(1);
    EXPECT_EQ(form.lblWorkname->text(), QStringLiteral("砌墙"));
    // Sent to the dialog itself, where a default OK button would answer Return and accept. On page
    // 3, by contrast, OK is expected to be the default.
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible()) << "Enter stays in the resource grid";
    EXPECT_TRUE(form.grab().save(QString::fromStdString(testsupport::TestOutputPath("work_dialog_resources.png"))));
    form.workpage->setCurrentIndex(2);
    EXPECT_TRUE(form.grab().save(QString::fromStdString(testsupport::TestOutputPath("work_dialog_custom_info.png"))));
    form.workpage->setCurrentIndex(3);
    EXPECT_TRUE(form.okbtn->isDefault());
    EXPECT_TRUE(form.grab().save(QString::fromStdString(testsupport::TestOutputPath("work_dialog_settings.png"))));
    form.workpage->setCurrentIndex(0);

    const std::size_t works = c.WorkCount();
    form.okbtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(c.WorkCount(), works + 1);
    EXPECT_TRUE(ctr.PlanChanged);
    std::vector<Tedge*> all;
    c.plan.GetWorks(all);
    // The flag makes the test fail when no work has the name, as the checks inside the loop would
    // then not run.
    bool found = false;
    for (const Tedge* w : all)
        if (w->GetName() == ConvertToStdString(u"砌墙")) {
            found = true;
            EXPECT_DOUBLE_EQ(w->GetDuration(), 5.0);
            EXPECT_DOUBLE_EQ(w->GetWorkdata()->completionRatio, 0.4);
        }
    EXPECT_TRUE(found);
}

TEST(WorktableForm, CancelAndAnEmptyDurationChangeNothing)
{
    Chain c;
    // Taken before the dialog exists, so the final comparison covers opening, editing, the refused
    // OK and Cancel together.
    std::unique_ptr<Tpertgra> clone(c.plan.Clone());
    {
        // The inner block destroys the form, and then the controller it was built on, before the
        // plan is compared, so their destruction is covered too.
        TWorktablefmCtr ctr(1, &c.plan, &c.plan, nullptr, nullptr, c.Empty(20), c.Empty(20), c.Empty(140));
        Tworktablefm form(ctr);
        form.show();
        TScriptedMessageBoxes boxes;
        Retype(form.edtWorkdur, QString());
        EXPECT_EQ(form.edtWorkdur->text(), QStringLiteral("0")) << "an emptied day edit holds 0";
        // Typing cannot produce an empty duration, as the emptied edit falls back to 0. The widget
        // and the controller's field are therefore emptied directly to reach the check that OK
        // makes.
        form.edtWorkdur->clear();
        ctr.Fields.DurationText.clear();
        form.okbtn->click();
        EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"持续时间不能为空！"});
        form.btncancel->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(c.plan.IsEqual(clone.get()));
    EXPECT_FALSE(c.plan.IsModified());
}

TEST(WorktableForm, EditModeShowsTheWorkAndWritesItBack)
{
    Chain c;
    // A reference into the work, taken before the dialog and read after OK, so OK has to write
    // into this same data object rather than replace it.
    Tworkdata& data = *c.second->GetWorkdata();
    data.SetName(ConvertToStdString(u"浇筑"));
    data.lineStyle = ConvertToStdString(u"虚线");
    // A width of 12 appears as 1 in the width box, and OK stores what the box shows: the work ends
    // with 1 although the test never touches the box.
    data.lineWidth = 12;
    data.quantity = 2.5;
    TWorktablefmCtr ctr(7, &c.plan, &c.plan, c.second, nullptr, {}, {}, {});
    Tworktablefm form(ctr);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("工作信息(修改工作)"));
    EXPECT_EQ(form.NameEdit->text(), QStringLiteral("浇筑"));
    EXPECT_EQ(form.edtWorkdur->text(), QStringLiteral("3"));
    EXPECT_EQ(form.gcledit->text(), QStringLiteral("2.50"));
    EXPECT_EQ(form.worklinestylecob->currentText(), QStringLiteral("虚线"));
    EXPECT_EQ(form.worklinewidthcob->currentText(), QStringLiteral("1"));
    Retype(form.edtfinishbili, QStringLiteral("40"));
    form.okbtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(data.completionRatio, 0.4);
    // Progress on the second work completes its predecessor: 40 percent on 1 -> 2 leaves 0 -> 1 at
    // 1.0, though the dialog was opened for the second work only.
    EXPECT_DOUBLE_EQ(c.first->GetWorkdata()->completionRatio, 1.0);
    EXPECT_EQ(data.lineWidth, 1);
}

TEST(WorktableForm, ChildModeAddsToTheChildPlan)
{
    Chain c;
    // Mode 6 gets the parent edge and default positions; the new work goes into that edge's
    // sub-network.
    TWorktablefmCtr ctr(6, &c.plan, &c.plan, c.second, nullptr, {}, {}, {});
    Tworktablefm form(ctr);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("工作信息(添加子工作)"));
    TypeText(form.NameEdit, QStringLiteral("子工作"));
    form.okbtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_NE(c.second->GetSubNetwork(), nullptr);
    EXPECT_FALSE(c.second->GetSubNetwork()->IsEmpty());
}

// Each up-down steps its edit by a whole number, and the edit's rule follows:
// the days move the finish, the percent the remaining days and back.
TEST(WorktableForm, UpDownsStepTheirFields)
{
    // Pointers to members let the table name a control before a form exists. Each case starts from
    // 10 days, percent -1 for no completion, and 10 remaining, and lists all the fields, so one
    // that must not move is checked as well.
    const struct {
        const char* what;
        TUpDown* Tworktablefm::*upDown;
        int direction;
        const char *days, *percent, *remaining;
        // One less than the duration, as the start day counts: 10 days finish 9 days after the
        // start, 11 finish 10 after, 9 finish 8 after.
        int finishDays; // after the start day
    } cases[] = {
        {"days up", &Tworktablefm::ud1, 1, "11", "-1", "10", 10},
        {"days down", &Tworktablefm::ud1, -1, "9", "-1", "10", 8},
        {"percent up from none", &Tworktablefm::ud2, 1, "10", "0", "10", 9},
        {"percent down at none", &Tworktablefm::ud2, -1, "10", "-1", "10", 9},
        {"remaining down", &Tworktablefm::udShengyu, -1, "10", "10", "9", 9},
        {"remaining up past the duration", &Tworktablefm::udShengyu, 1, "10", "-1", "11", 9},
    };
    for (const auto& k : cases) {
        Chain c;
        TWorktablefmCtr ctr(1, &c.plan, &c.plan, nullptr, nullptr, c.Empty(20), c.Empty(20), c.Empty(140));
        Tworktablefm form(ctr);
        form.show();
        // Duration before completion: the remaining days follow the completion, so typing the
        // percent second is what brings them to 10.
        Retype(form.edtWorkdur, QStringLiteral("10"));
        Retype(form.edtfinishbili, QStringLiteral("-1"));
        ASSERT_EQ(form.edtShengyuTime->text(), QStringLiteral("10")) << k.what;
        TUpDown* ud = form.*k.upDown;
        // One step per case. With 9 of 10 days remaining, 1 of 10 is done, so the percent becomes
        // 10; 11 remaining exceeds the duration, so the percent stays at -1. A percent stepping
        // from -1 to 0 still leaves all 10 days.
        QTest::mouseClick(k.direction > 0 ? ud->UpButton : ud->DownButton, Qt::LeftButton);
        EXPECT_EQ(form.edtWorkdur->text(), QString::fromUtf8(k.days)) << k.what;
        EXPECT_EQ(form.edtfinishbili->text(), QString::fromUtf8(k.percent)) << k.what;
        EXPECT_EQ(form.edtShengyuTime->text(), QString::fromUtf8(k.remaining)) << k.what;
        EXPECT_EQ(form.WorkendDateEdt->date(), form.WorkstartDateEdt->date().addDays(k.finishDays)) << k.what;
    }
    Chain c;
    TWorktablefmCtr ctr(1, &c.plan, &c.plan, nullptr, nullptr, c.Empty(20), c.Empty(20), c.Empty(140));
    Tworktablefm form(ctr);
    const struct {
        TUpDown* ud;
        int min, max, position;
    } ranges[] = {{form.ud1, 0, 2147483647, 0}, {form.ud2, -1, 100, 0}, {form.udShengyu, -1, 2147483647, -1}};
    for (const auto& r : ranges) {
        EXPECT_EQ(r.ud->GetMin(), r.min);
        EXPECT_EQ(r.ud->GetMax(), r.max);
        EXPECT_EQ(r.ud->GetPosition(), r.position);
    }
}

// Enter in the name box presses OK; Escape in a numeric box cancels.
TEST(WorktableForm, EnterAndEscapeInTheEditsEndTheDialog)
{
    const struct {
        const char* what;
        Qt::Key key;
        QDialog::DialogCode result;
        std::size_t addedWorks;
    } cases[] = {{"Enter", Qt::Key_Return, QDialog::Accepted, 1}, {"Escape", Qt::Key_Escape, QDialog::Rejected, 0}};
    for (const auto& k : cases) {
        Chain c;
        TWorktablefmCtr ctr(1, &c.plan, &c.plan, nullptr, nullptr, c.Empty(20), c.Empty(20), c.Empty(140));
        Tworktablefm form(ctr);
        form.show();
        const std::size_t works = c.WorkCount();
        TypeText(form.NameEdit, QStringLiteral("砌墙"));
        // Both keys go to the name box with the typed name in it, so Escape has to drop that name
        // as well as close the dialog.
        QTest::keyClick(form.NameEdit, k.key);
        EXPECT_EQ(form.result(), k.result) << k.what;
        EXPECT_EQ(c.WorkCount(), works + k.addedWorks) << k.what;
    }
}

// A name the planner empties stays empty, on leaving the box and on OK.
TEST(WorktableForm, AClearedNameStaysCleared)
{
    Chain c;
    c.second->GetWorkdata()->SetName(ConvertToStdString(u"浇筑"));
    TWorktablefmCtr ctr(7, &c.plan, &c.plan, c.second, nullptr, {}, {}, {});
    Tworktablefm form(ctr);
    form.show();
    ASSERT_EQ(form.NameEdit->text(), QStringLiteral("浇筑"));
    form.NameEdit->clear();
    // Sent directly to the widget, so its handler runs without depending on which window the
    // platform has active.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(form.NameEdit, &out);
    EXPECT_EQ(form.NameEdit->text(), QString()) << "leaving the box keeps it empty";
    form.okbtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(c.second->GetName(), "");
}

// The quantity and the milestone width are typed point first: the lone point
// passes while typing, and is judged on leaving the edit.
TEST(WorktableForm, ANumberTypedPointFirst)
{
    const struct {
        QLineEdit* Tworktablefm::*edit;
        // The page goes with the edit because the edit has to be on the current tab before it can
        // take the focus.
        int page;
    } edits[] = {{&Tworktablefm::gcledit, 0}, {&Tworktablefm::edtCustomNameWidth, 3}};
    for (const auto& e : edits) {
        Chain c;
        TWorktablefmCtr ctr(1, &c.plan, &c.plan, nullptr, nullptr, c.Empty(20), c.Empty(20), c.Empty(140));
        Tworktablefm form(ctr);
        form.show();
        // The text to restore is that of entering the edit, so real focus matters here, and a
        // widget gains it only in an active window.
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.workpage->setCurrentIndex(e.page);
        QLineEdit* edit = form.*e.edit;
        // Saved before Retype first focuses the edit. The edit is not left between .5 and the lone
        // point, so a refusal goes back to this text and not to .5.
        const QString entered = edit->text();
        TScriptedMessageBoxes boxes;
        Retype(edit, QStringLiteral(".5"));
        EXPECT_EQ(edit->text(), QStringLiteral(".5")) << entered.toStdString();
        EXPECT_TRUE(boxes.Texts().empty());

        Retype(edit, QStringLiteral("."));
        EXPECT_EQ(edit->text(), QStringLiteral("."));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"请输入一个数字"});
        EXPECT_EQ(edit->text(), entered) << "the text of entering comes back";
    }
}

// The resources of an edited work show at once; an amount that is no number
// keeps its editor when another cell is clicked, and OK does not close over it.
TEST(WorktableForm, ResourcePageShowsTheRowsAndKeepsARefusedAmount)
{
    Chain c;
    TRecSource record;
    record.Id = 5;
    record.NameSpec = ConvertToStdString(u"水泥");
    record.Unit = "t";
    record.Amount = 5.0;
    TWorkRes row;
    row.SetFromRecSource(record, 0);
    c.second->GetWorkdata()->resList.SetItems({row});
    TWorktablefmCtr ctr(7, &c.plan, &c.plan, c.second, nullptr, {}, {}, {});
    Tworktablefm form(ctr);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.workpage->setCurrentIndex(1);
    TGridWorkres* grid = form.ResourceGrid;
    ASSERT_NE(grid->item(0, 1), nullptr);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("水泥"));
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("5"));

    TScriptedMessageBoxes boxes;
    grid->setCurrentCell(0, 2);
    grid->edit(grid->currentIndex());
    // For a cell being edited indexWidget returns the open editor. QPointer turns null if the grid
    // deletes that editor, so the test never holds a dangling address.
    QPointer<QLineEdit> amount = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(amount, nullptr);
    amount->setFocus();
    // setText bypasses a validator, so the grid has to judge the text itself when the editor is
    // left.
    amount->setText(QStringLiteral("-."));
    const QRect other = grid->visualItemRect(grid->item(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, other.center());
    QApplication::processEvents();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"请输入数字！"});
    ASSERT_EQ(grid->indexWidget(grid->model()->index(0, 2)), amount.data()) << "the editor stays";
    EXPECT_EQ(amount->text(), QStringLiteral("-.")) << "with the typed text";
    EXPECT_EQ(grid->currentRow(), 0);

    form.okbtn->click();
    QApplication::processEvents();
    EXPECT_NE(form.result(), QDialog::Accepted) << "OK does not close over a refused amount";
    EXPECT_TRUE(form.isVisible());
    EXPECT_DOUBLE_EQ(c.second->GetWorkdata()->resList.GetItems().at(0).GetRecSource().Amount, 5.0);

    // The same editor is still open, and no Enter or change of cell follows: OK itself commits the
    // pending text, so 7 reaches the work.
    amount->setText(QStringLiteral("7"));
    form.okbtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(c.second->GetWorkdata()->resList.GetItems().at(0).GetRecSource().Amount, 7.0);
}
