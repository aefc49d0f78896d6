// The note row dialog: where a new row goes, what an edit shows and replaces,
// the heights it refuses (with its message, nothing stored and the dialog
// left open) and the form driven offscreen.
#include "core/messages.h"
#include "core/record_io.h"
#include "dialogs/work/note_row_form.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

// A time-scaled plan with a notes column at (50, 100), 80 wide, whose cells
// are 100 and 60 high and named "一" and "二".
struct NotesPlan {
    // The builder below is initialised from this plan, and members are built in declaration order,
    // so the plan has to stay the first member.
    Tpertgra plan;
    PlanBuilder b{plan};

    NotesPlan()
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        plan.showGrid = true;
        plan.SetOrigin(50.0, 100.0);
        plan.SetGroupColumnWidth(80.0);
        b.Nodes(2);
        b.Work(0, 1, 5.0)->SetRow(6);
        for (const char16_t* text : {u"一", u"二"}) {
            Tfenzu cell;
            cell.text = ConvertToStdString(text);
            // The first cell spans y 100 to 200 and the second 200 to 260, counted from the
            // origin's y of 100. The test points below rely on these bounds: 150 and 230 lie
            // inside the cells, 300 lies below both.
            cell.height = cell.text == ConvertToStdString(u"一") ? 100.0 : 60.0;
            plan.AddGroupCell(cell);
        }
        // The reference changes the stored cell in place. The line is switched off here while a
        // new row has it on, so the edit test can tell a loaded cell from the defaults.
        Tfenzu& second = plan.GetGroupCell(1);
        second.printColor = 0x0000FF;
        second.lineShown = false;
        second.font.GetFont().SetSize(14);
        plan.RecalculateAndRefresh(TPertDrawMode());
    }
    // Reads the cells in their stored order, so comparing the result checks the position of a row
    // as well as its text.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < plan.groups.GetCount(); ++i)
            texts.push_back(platform::Utf16ToUtf8(ConvertToUnicodeString(plan.GetGroupCell(i).text)));
        return texts;
    }
};

const TPosition2D kInFirst(90, 150);
const TPosition2D kInSecond(90, 230);
const TPosition2D kBelowCells(90, 300);

// Runs the form modally while the script plays the user. exec() returns only when the form closes,
// so the script is queued first and runs inside the form's own event loop; it has to close the
// form, or the test would hang. The result is the dialog's result code.
int RunModal(QDialog& form, const std::function<void()>& script)
{
    QTimer::singleShot(0, &form, script);
    return form.exec();
}

} // namespace

TEST(NoteRowDialog, AddInsertsBeforeTheRowUnderThePointOrAppends)
{
    struct Case {
        const char* name;
        TPosition2D at;
        std::vector<std::string> texts;
    } cases[] = {
        {"below the last row", kBelowCells, {"一", "二", "新"}},
        {"inside the second row", kInSecond, {"一", "新", "二"}},
        {"inside the first row", kInFirst, {"新", "一", "二"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotesPlan p;
        // The letter picks the mode: 'a' adds a row, 'e' edits the one under the point. For y 230
        // the point is in the cell at index 1, so the new text lands there and "二" moves to index
        // 2.
        TFenzushuomingfmCtr ctr(&p.plan, 'a', c.at);
        EXPECT_EQ(platform::Utf16ToUtf8(ctr.GetCaption()), "增加工作说明");
        EXPECT_EQ(platform::Utf16ToUtf8(ctr.Text), "说明");
        EXPECT_EQ(platform::Utf16ToUtf8(ctr.HeightText), "100");
        EXPECT_TRUE(ctr.LineShown);
        ctr.Text = u"新";
        ctr.HeightText = u"120";
        ASSERT_TRUE(ctr.Ok());
        EXPECT_EQ(p.Texts(), c.texts);
    }
}

TEST(NoteRowDialog, EditShowsTheRowAndReplacesItWhole)
{
    NotesPlan p;
    // A copy, not a reference: Ok() replaces this cell, and the old values are compared
    // afterwards.
    const Tfenzu before = p.plan.GetGroupCell(1);
    TFenzushuomingfmCtr ctr(&p.plan, 'e', kInSecond);
    EXPECT_EQ(platform::Utf16ToUtf8(ctr.GetCaption()), "修改工作说明");
    EXPECT_EQ(platform::Utf16ToUtf8(ctr.Text), "二");
    EXPECT_EQ(platform::Utf16ToUtf8(ctr.HeightText), "60");
    EXPECT_EQ(ctr.PrintColor, 0x0000FFu);
    EXPECT_FALSE(ctr.LineShown);
    EXPECT_EQ(ctr.Font.GetFont().Size(), 14);
    ctr.Text = u"第一行\r\n第二行";
    // Blanks around the number are accepted; the height is stored as 80.
    ctr.HeightText = u" 80 ";
    ASSERT_TRUE(ctr.Ok());
    EXPECT_EQ(p.Texts(), (std::vector<std::string>{"一", "第一行\r\n第二行"}));
    const Tfenzu& after = p.plan.GetGroupCell(1);
    EXPECT_DOUBLE_EQ(after.height, 80.0);
    EXPECT_EQ(after.printColor, before.printColor) << "the cell is copied whole";
    EXPECT_EQ(after.lineShown, before.lineShown);
    EXPECT_EQ(after.font.GetFont().Size(), 14);

    // Beside every row an edit stores nothing.
    TFenzushuomingfmCtr none(&p.plan, 'e', kBelowCells);
    EXPECT_EQ(platform::Utf16ToUtf8(none.Text), "说明");
    none.Text = u"x";
    // Ok() still returns true here: finding no row to edit is no refusal, so the dialog may close.
    EXPECT_TRUE(none.Ok());
    EXPECT_EQ(p.Texts(), (std::vector<std::string>{"一", "第一行\r\n第二行"}));
}

TEST(NoteRowDialog, AHeightThatIsNoWholeNumberIsRefusedWithItsMessage)
{
    // In turn: no text, letters, a fraction, an exponent and a whole number too large for 32 bits.
    // Each gives the same message.
    for (const char16_t* text : {u"", u"abc", u"12.5", u"1e3", u"99999999999"}) {
        SCOPED_TRACE(platform::Utf16ToUtf8(text));
        NotesPlan p;
        Tfenzuarray before;
        before.Assign(p.plan.groups);
        TScriptedMessageBoxes boxes;
        TFenzushuomingfmCtr ctr(&p.plan, 'a', kBelowCells);
        ctr.HeightText = text;
        EXPECT_FALSE(ctr.Ok());
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{platform::Utf16ToUtf8(msg::EnterOneInteger)});
        EXPECT_TRUE(p.plan.groups.IsEqual(before));
    }
}

TEST(NoteRowDialog, FormStaysOpenOnABadHeightAndStoresTheTypedRow)
{
    NotesPlan p;
    TFenzushuomingfmCtr ctr(&p.plan, 'a', kBelowCells);
    Tfenzushuomingfm form(ctr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("增加工作说明"));
    EXPECT_EQ(form.textmemo->toPlainText(), QStringLiteral("说明"));
    EXPECT_EQ(form.heightedit->text(), QStringLiteral("100"));
    EXPECT_TRUE(form.blfenzulinechk->isChecked());
    TScriptedMessageBoxes boxes;
    bool stayedOpen = false;
    const int result = RunModal(form, [&] {
        form.heightedit->setText(QStringLiteral("12.5"));
        QTest::mouseClick(form.okbut, Qt::LeftButton);
        stayedOpen = form.isVisible();
        form.textmemo->setPlainText(QStringLiteral("上\n下"));
        form.heightedit->setText(QStringLiteral("120"));
        // The click goes near the left edge because a check box reacts only over its indicator and
        // label, not over the blank rest of a wider widget.
        QTest::mouseClick(form.blfenzulinechk, Qt::LeftButton, {}, QPoint(5, form.blfenzulinechk->height() / 2));
        QTest::mouseClick(form.okbut, Qt::LeftButton);
    });
    EXPECT_TRUE(stayedOpen);
    // Just the first click on OK, with "12.5", raised a message; the second was accepted.
    EXPECT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(p.plan.groups.GetCount(), 3);
    const Tfenzu& added = p.plan.GetGroupCell(2);
    // The memo separates lines with a bare line feed, while the stored text has CR LF.
    EXPECT_EQ(platform::Utf16ToUtf8(ConvertToUnicodeString(added.text)), "上\r\n下");
    EXPECT_DOUBLE_EQ(added.height, 120.0);
    EXPECT_FALSE(added.lineShown);
}
