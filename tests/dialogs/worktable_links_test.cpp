// The work information dialog together with the dialogs and dictionaries it
// reaches: the name box over the work-name dictionary, the unit looked up on
// leaving it, the dictionary additions of OK, the names button with and without
// Shift, and the work's own bar style in the bar-style dialog.
#include "app/preferences.h"
#include "dialogs/settings/gantt_style_form.h"
#include "dialogs/wordbook/wordbook_auto_search_form.h"
#include "dialogs/work/work_names_form.h"
#include "dialogs/work/worktable_form.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "platform/messagebox.h"
#include "tests/dialogs/typing.h"
#include "tests/plan/plan_builder.h"
#include "tests/wordbook/wordbook_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

// A plan of one work 0 -> 1 over the dictionaries of a temporary program folder,
// with the name box made as the program makes it.
class WorktableLinks : public WordbookFiles {
protected:
    void SetUp() override
    {
        // The dictionaries are written before a dialog can read them, and the maker is installed
        // before a form is built. SetNameEditMaker returns the maker it replaces, which is kept
        // for TearDown.
        WordbookFiles::SetUp();
        testsupport::EnsureQtApp();
        Make(book.mainfile, {{"基础开挖", "m3", 0, 1}, {"砖基础", "", 0, 1}});
        Make(materials.mainfile, {{"水泥", "t", 0, 1}}, "cltable");
        previous_ = Tworktablefm::SetNameEditMaker(&MakeWorknameEdit);
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(2);
        work = b.Work(0, 1, 4.0);
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
    }
    void TearDown() override
    {
        // The maker is set on the class, not on one form, so it has to be put back or later tests
        // in the same process would get the dictionary edit.
        Tworktablefm::SetNameEditMaker(previous_);
        WordbookFiles::TearDown();
    }

    // Mode 7 edits the fixture's work. Each test keeps the controller in a variable declared
    // before the form, so it outlives the form built on it.
    std::unique_ptr<TWorktablefmCtr> EditController()
    {
        return std::make_unique<TWorktablefmCtr>(7, &plan, &plan, work, nullptr, TPosition2D(), TPosition2D(),
                                                 TPosition2D());
    }
    static void LeaveNameEdit(Tworktablefm& form)
    {
        // Sent straight to the box, so a test can leave it repeatedly without the box holding real
        // focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(form.NameEdit, &out);
    }
    // Runs the action; the modal dialog of type D it opens gets the answer.
    template <class D>
    static bool AnswerModal(const std::function<void()>& action, const std::function<void(D&)>& answer)
    {
        bool answered = false;
        // A timer of this scope: it never fires into a later test.
        QTimer timer;
        timer.setSingleShot(true);
        // A modal dialog holds the action in its own event loop, and the timer fires inside that
        // loop, so it must be started before the action. D must be the type the action opens: for
        // another type the cast gives null, nothing answers, and answered stays false.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
                answered = true;
                answer(*dialog);
            }
        });
        timer.start(0);
        action();
        return answered;
    }
    // The row of the name as "name|unit|custom|isdel" (UTF-8), or "" when none.
    static std::string RowOf(const std::string& gbkPath, const std::string& name, const std::string& table = "workname")
    {
        // The bar after the name is part of the match: 基础 must not find the row of 基础开挖. Searching
        // back from position 0 tests only the start of the row.
        for (const std::string& row : Rows(gbkPath, table))
            if (row.rfind(name + "|", 0) == 0) return row;
        return {};
    }

    Tpertgra plan;
    PlanBuilder b{plan};
    Tedge* work = nullptr;
    TScriptedMessageBoxes boxes;

private:
    Tworktablefm::TNameEditMaker previous_;
};

TEST_F(WorktableLinks, TheNameBoxCompletesFromTheDictionaryAndLeavingItFillsOnlyAnEmptyUnit)
{
    auto ctr = EditController();
    Tworktablefm form(*ctr);
    form.show();
    auto* edit = qobject_cast<TWordbookAutoSch*>(form.NameEdit);
    ASSERT_NE(edit, nullptr) << "the name box is the dictionary edit";
    EXPECT_EQ(edit->Wordbook().mainfile, book.mainfile);

    form.NameEdit->SetTextNoSearch(Gbk("基础开挖"));
    LeaveNameEdit(form);
    EXPECT_EQ(form.gcldwcob->currentText(), QStringLiteral("m3"));

    // Differs from the dictionary's m3, so an overwrite would show.
    form.gcldwcob->setCurrentText(QStringLiteral("m2"));
    LeaveNameEdit(form);
    EXPECT_EQ(form.gcldwcob->currentText(), QStringLiteral("m2")) << "a chosen unit stays";

    form.gcldwcob->setCurrentText(QString());
    // Blank, only the beginning of an entry, and unknown: the lookup needs the whole name, and
    // without a match the unit stays empty.
    for (const char* name : {"   ", "基础", "未知工作"}) {
        SCOPED_TRACE(name);
        form.NameEdit->SetTextNoSearch(Gbk(name));
        LeaveNameEdit(form);
        EXPECT_EQ(form.gcldwcob->currentText(), QString());
    }
    std::filesystem::remove(Disk(book.mainfile));
    EXPECT_EQ(ctr->LookupUnit(u"基础开挖"), UnicodeString()) << "no dictionary, no unit";
}

// A click elsewhere while the completion list is open leaves the name box as
// well; a dictionary the database cannot read is said, and the unit stays.
TEST_F(WorktableLinks, LeavingTheNameBoxFromItsOpenListOrOverABrokenDictionary)
{
    auto ctr = EditController();
    Tworktablefm form(*ctr);
    form.show();
    TypeText(form.NameEdit, QStringLiteral("基础开挖"));
    ASSERT_TRUE(form.NameEdit->PopupOpen());
    // Closing the list by its loss of activation must do what leaving the box does: the m3 below
    // comes from that, as no FocusOut is sent by hand here.
    QEvent away(QEvent::WindowDeactivate);
    QApplication::sendEvent(form.NameEdit->PopupForm, &away);
    EXPECT_FALSE(form.NameEdit->PopupOpen());
    EXPECT_EQ(form.NameEdit->text(), QStringLiteral("基础开挖"));
    EXPECT_EQ(form.gcldwcob->currentText(), QStringLiteral("m3"));
    EXPECT_TRUE(boxes.Texts().empty());

    form.gcldwcob->setCurrentText(QString());
    // The file stays in place, but 4096 bytes of x are no database, so reading it fails with a
    // message, and the unit is left empty.
    testsupport::WriteAll(Disk(book.mainfile), std::string(4096, 'x'));
    LeaveNameEdit(form);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].Flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
    EXPECT_EQ(form.gcldwcob->currentText(), QString());
}

TEST_F(WorktableLinks, AResourceNameTakesItsUnitFromTheMaterialDictionary)
{
    auto ctr = EditController();
    TGridWorkresCtr& rows = ctr->ResourceRows;
    const struct {
        const char16_t* name;
        const char16_t* unit;
    } cases[] = {{u"水泥", u"t"}, {u"未知材料", u""}};
    // Rows are used from 1 on, and each pass moves one down in its check, so row is 3 after the
    // two cases.
    int row = 1;
    for (const auto& c : cases) {
        rows.BeginEdit(TGridWorkresCtr::kNameColumn, row);
        rows.CommitName(c.name);
        EXPECT_EQ(rows.GetCell(TGridWorkresCtr::kUnitColumn, row++), UnicodeString(c.unit));
    }
    std::filesystem::remove(Disk(materials.mainfile));
    // A directory in place of the file: the path exists but cannot be opened as a database. The
    // name must still be accepted, with an empty unit.
    std::filesystem::create_directories(Disk(materials.mainfile));
    rows.BeginEdit(TGridWorkresCtr::kNameColumn, row);
    EXPECT_NO_THROW(rows.CommitName(u"砂"));
    EXPECT_EQ(rows.GetCell(TGridWorkresCtr::kUnitColumn, row), UnicodeString()) << "an unreadable dictionary";
}

TEST_F(WorktableLinks, OkAddsTheNameByTheAddModeAndTheResourcesAlways)
{
    // Mode 0 adds the work name to its dictionary, mode 1 does not; the resource is added in both.
    // Each pass has its own names, since the dictionaries last through the loop and a row from the
    // first pass would hide a failure in the second.
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        TPertInifile().WriteAddMode(mode);
        const std::string name = mode == 0 ? "自动工作" : "手动工作";
        auto ctr = EditController();
        Tworktablefm form(*ctr);
        form.show();
        form.NameEdit->SetTextNoSearch(Gbk(name));
        form.gcldwcob->setCurrentText(QStringLiteral("m"));
        ctr->ResourceRows.SetCell(TGridWorkresCtr::kNameColumn, 1, mode == 0 ? u"钢筋" : u"模板");
        ctr->ResourceRows.SetCell(TGridWorkresCtr::kUnitColumn, 1, u"kg");
        form.okbtn->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // Compares two conditions: the row is there, and the mode asks for it. In mode 1 RowOf
        // returns an empty string, the search gives npos, and both sides are false.
        EXPECT_EQ(RowOf(book.mainfile, name).rfind(name + "|m|1|", 0) == 0, mode == 0);
        const std::string material = mode == 0 ? "钢筋" : "模板";
        EXPECT_EQ(RowOf(materials.mainfile, material, "cltable").rfind(material + "|kg|1|", 0), 0u);
    }
}

TEST_F(WorktableLinks, AnOkThatKeepsTheDialogOpenAddsNothing)
{
    auto ctr = EditController();
    Tworktablefm form(*ctr);
    form.show();
    form.NameEdit->SetTextNoSearch(Gbk("不加的工作"));
    ctr->ResourceRows.SetCell(TGridWorkresCtr::kNameColumn, 1, u"钢筋");
    // The duration edit as the planner leaves it empty.
    ctr->Fields.DurationText.clear();
    form.okbtn->click();
    EXPECT_TRUE(form.isVisible());
    // The counts are the rows SetUp wrote, two work names and one material, so a refused OK must
    // not have written to either dictionary.
    EXPECT_EQ(Rows(book.mainfile).size(), 2u);
    EXPECT_EQ(Rows(materials.mainfile, "cltable").size(), 1u);
}

TEST_F(WorktableLinks, TheNamesButtonOpensTheNamesDialogAndWithShiftAddsTheName)
{
    // Mode 1 keeps the automatic addition out of play, so the added row can be put down to Shift.
    TPertInifile().WriteAddMode(1);
    auto ctr = EditController();
    Tworktablefm form(*ctr);
    form.show();
    EXPECT_TRUE(form.btnworkname->isEnabled());
    form.NameEdit->SetTextNoSearch(Gbk("按键加入"));

    const bool opened = AnswerModal<Tfmworkname>([&] { QTest::mouseClick(form.btnworkname, Qt::LeftButton); },
                                                 [](Tfmworkname& d) { d.reject(); });
    EXPECT_TRUE(opened);
    EXPECT_EQ(Rows(book.mainfile).size(), 2u);

    // Not wrapped in AnswerModal, because this click must return without opening a dialog.
    QTest::mouseClick(form.btnworkname, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Rows(book.mainfile).size(), 3u) << "added whatever the mode";
    EXPECT_EQ(Rows(book.mainfile).back().rfind(std::string("按键加入") + "|", 0), 0u);
    form.btncancel->click();
    EXPECT_EQ(Rows(book.mainfile).size(), 3u) << "Cancel takes nothing back";
}

TEST_F(WorktableLinks, TheBarStyleButtonEditsTheWorksOwnStyleWhichOkApplies)
{
    auto ctr = EditController();
    Tworktablefm form(*ctr);
    form.show();
    EXPECT_TRUE(form.butGanttStyle->isEnabled());
    const double before = ctr->WorkBarStyle.Height;

    // Cancel in the bar-style dialog keeps the working style.
    EXPECT_TRUE(AnswerModal<TfmGanttStyleSet>([&] { form.butGanttStyle->click(); },
                                              [](TfmGanttStyleSet& d) {
                                                  EXPECT_EQ(d.pgcGanttset->currentIndex(), 0);
                                                  d.Ganttheightedt->setText(QStringLiteral("11"));
                                                  d.reject();
                                              }));
    EXPECT_EQ(ctr->WorkBarStyle.Height, before);

    // The style takes two confirmations: OK in this dialog changes only the controller's working
    // copy, to 17, and the work receives it from the OK of the main dialog.
    EXPECT_TRUE(AnswerModal<TfmGanttStyleSet>([&] { form.butGanttStyle->click(); },
                                              [](TfmGanttStyleSet& d) {
                                                  d.Ganttheightedt->setText(QStringLiteral("17"));
                                                  d.OkbutClick();
                                              }));
    EXPECT_EQ(ctr->WorkBarStyle.Height, 17.0);
    EXPECT_FALSE(work->GetWorkdata()->HasOwnBarStyle()) << "the plan changes only with OK";

    form.chkGanttStyle->click();
    form.okbtn->click();
    // An ASSERT, because the next line reads the work's own style and needs it to be there.
    ASSERT_TRUE(work->GetWorkdata()->HasOwnBarStyle());
    EXPECT_EQ(work->GetWorkdata()->ownBarStyle.Get().Height, 17.0);
}

} // namespace
