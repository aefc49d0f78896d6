/*
 * Checks the numeric edit at two levels. Tables first run the plain functions that judge a single
 * key and a finished text; a live widget then meets the same rules through typing, an input
 * method's commit, paste and loss of focus. The key filter sees one character at a time, so the
 * check on leaving is what catches a bad text that came in whole. The last test sets the edits in
 * a dialog and follows Enter and Escape through to its result.
 */
#include "dialogs/work/auto_search_edit_form.h"
#include "dialogs/work/digit_edit_ctr.h"
#include "dialogs/work/digit_edit_form.h"

#include "platform/messagebox.h"
#include "platform/text.h"
#include "tests/dialogs/typing.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

TEST(DigitEdit, KeyFilter)
{
    // The filter answers the character to insert, which may differ from the key, or 0 to drop it.
    // The selection counts as already gone: in "1.2" with 1+1 selected the old point is being
    // replaced, so a new one passes, while at 3+0 it stays and a second is dropped.
    struct Case {
        const char16_t* text;
        int selStart;
        int selLength;
        char16_t key;
        char16_t expected;
    } cases[] = {
        {u"12", 2, 0, u'3', u'3'},  {u"12", 2, 0, 8, 8},     // Backspace
        {u"12", 2, 0, 13, 0},                                // Enter
        {u"12", 2, 0, 9, 0},                                 // Tab
        {u"12", 2, 0, u'a', 0},     {u"12", 2, 0, u'１', 0}, // a full-width digit
        {u"12", 2, 0, u' ', 0},     {u"12", 1, 0, u'.', u'.'},
        {u"12", 1, 0, u'。', u'.'}, // the ideographic full stop goes in as a point
        {u"1.2", 3, 0, u'.', 0},    {u"1.2", 3, 0, u'。', 0},
        {u"1.2", 1, 1, u'.', u'.'}, // replacing the selected point
        {u"1.2", 0, 2, u'.', u'.'}, {u"12", 0, 0, u'-', u'-'},
        {u"-12", 0, 0, u'-', u'-'}, // the exit check catches a second sign
        {u"12", 0, 1, u'-', u'-'},  // a selection from the start
        {u"12", 1, 0, u'-', 0},     {u"", 0, 0, u'-', u'-'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigitKeyFilter(c.text, c.selStart, c.selLength, c.key), c.expected)
            << platform::Utf16ToUtf8(c.text) << " at " << c.selStart << "+" << c.selLength << " key "
            << static_cast<int>(c.key);
}

TEST(DigitEdit, ExitCheck)
{
    // Blank text counts as zero, but a space beside a digit is refused. A point may stand first or
    // last as long as there is a digit: "12." and ".5" are kept, "." and "-." are not.
    struct Case {
        const char16_t* text;
        TDigitExit expected;
    } cases[] = {
        {u"", TDigitExit::Zero},      {u" \t ", TDigitExit::Zero},    {u"0", TDigitExit::Keep},
        {u"-0.5", TDigitExit::Keep},  {u"12.", TDigitExit::Keep},     {u".5", TDigitExit::Keep},
        {u".", TDigitExit::Refuse},   {u"-.", TDigitExit::Refuse},    {u"-", TDigitExit::Refuse},
        {u"--1", TDigitExit::Refuse}, {u"1.2.3", TDigitExit::Refuse}, {u"1a", TDigitExit::Refuse},
        {u" 1", TDigitExit::Refuse},  {u"1 ", TDigitExit::Refuse},    {u"１", TDigitExit::Refuse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigitExitCheck(c.text), c.expected) << "'" << platform::Utf16ToUtf8(c.text) << "'";
}

class DigitEditForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application must exist before the first widget is built.
        testsupport::EnsureQtApp();
        window = std::make_unique<QWidget>();
        // The window owns the edit, so the plain pointer is valid only as long as the window
        // lives.
        edit = new TZkDigitEdit(window.get());
        window->show();
    }
    void Leave()
    {
        // Sent straight to the edit, the event does not depend on which window is active, and it
        // is handled before the call returns.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }

    std::unique_ptr<QWidget> window;
    TZkDigitEdit* edit = nullptr;
};

TEST_F(DigitEditForm, TypedKeysAreFiltered)
{
    TScriptedMessageBoxes boxes;
    // The "a" is dropped, the ideographic stop becomes the point, and the later "." is then a
    // second point and dropped.
    TypeText(edit, QStringLiteral("-1a2。3.4"));
    EXPECT_EQ(edit->text(), QStringLiteral("-12.34"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("-12.3"));
    // Behind the existing sign, with nothing selected, a minus is no longer at the start and is
    // dropped.
    edit->setCursorPosition(1);
    TypeText(edit, QStringLiteral("-"));
    EXPECT_EQ(edit->text(), QStringLiteral("-12.3"));

    // An input method's commit meets the same filter.
    QInputMethodEvent commit;
    // Of the three characters only the 5 gets in: the text already has a point, and x is no digit.
    commit.setCommitString(QStringLiteral("5。x"));
    edit->setCursorPosition(static_cast<int>(edit->text().size()));
    QApplication::sendEvent(edit, &commit);
    EXPECT_EQ(edit->text(), QStringLiteral("-12.35"));
    Leave();
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(DigitEditForm, LeavingChecksTheWholeText)
{
    struct Case {
        const char* typed; // pasted, so not filtered
        const char* after;
        bool warned;
    } cases[] = {
        {"", "0", false}, {"  ", "0", false}, {"-0.5", "-0.5", false},
        {".", "7", true}, {"-.", "7", true},  {"1-2", "7", true},
    };
    for (const Case& c : cases) {
        TScriptedMessageBoxes boxes;
        // The refused rows expect this 7 back.
        edit->setText(QStringLiteral("7"));
        edit->selectAll();
        QApplication::clipboard()->setText(QString::fromUtf8(c.typed));
        // Deleting the selected 7 gives the empty text without relying on a paste from an empty
        // clipboard.
        if (*c.typed) edit->paste();
        else edit->del();
        Leave();
        EXPECT_EQ(edit->text().toStdString(), c.after) << "'" << c.typed << "'";
        const std::vector<std::string> expected =
            c.warned ? std::vector<std::string>{"请输入数字！"} : std::vector<std::string>{};
        EXPECT_EQ(boxes.Texts(), expected) << "'" << c.typed << "'";
        if (c.warned) {
            EXPECT_EQ(platform::Utf16ToUtf8(boxes.Messages().back().Caption), "警告");
            EXPECT_EQ(boxes.Messages().back().Flags, MB_OK | MB_ICONWARNING);
        }
    }

    // Put away (its dialog closing), the edit is not left by the planner.
    TScriptedMessageBoxes boxes;
    // In a visible edit this text would be refused with a warning; hidden, it stays as it is.
    edit->setText(QStringLiteral("."));
    edit->hide();
    Leave();
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(edit->text(), QStringLiteral("."));
}

// The edits drop Enter (and the numeric one Escape) as characters only: in a
// dialog Enter still presses the default button and Escape still cancels.
TEST(EditKeys, EnterAndEscapeReachTheDialog)
{
    testsupport::EnsureQtApp();
    const struct {
        const char* edit;
        Qt::Key key;
        QDialog::DialogCode result;
    } cases[] = {
        {"numeric", Qt::Key_Return, QDialog::Accepted},     {"numeric", Qt::Key_Enter, QDialog::Accepted},
        {"numeric", Qt::Key_Escape, QDialog::Rejected},     {"auto-search", Qt::Key_Return, QDialog::Accepted},
        {"auto-search", Qt::Key_Escape, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " key " + std::to_string(c.key));
        QDialog dialog;
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QLineEdit* edit = nullptr;
        if (std::string(c.edit) == "numeric") {
            edit = new TZkDigitEdit(&dialog);
        } else {
            auto* search = new TZkEditAutoSch(&dialog);
            search->SetBoundsRect(0, 40, 200, 60);
            edit = search;
        }
        edit->setText(QStringLiteral("12"));
        dialog.show();
        edit->setFocus();
        // Qt hands a key that the edit leaves unaccepted on to its parent, here the dialog.
        QTest::keyClick(edit, c.key);
        // A new dialog's result already equals Rejected, so for Escape it is the visibility check
        // that proves it closed.
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(edit->text(), QStringLiteral("12")) << "nothing is typed";
    }
}

} // namespace
