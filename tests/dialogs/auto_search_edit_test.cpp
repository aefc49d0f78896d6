/*
 * Checks a text edit that searches while the user types and shows the matches in a pop-up laid
 * over it. Typing in the edit or pressing its button runs FillList, and a non-empty result opens
 * the pop-up, which has its own edit and list. From then on keys go to the pop-up's edit, and the
 * outer edit keeps its old text until the pop-up closes and hands its text back. TFixedListEdit
 * supplies the matches and records the searches, so the tests can tell a search from a mere change
 * of text.
 */
#include "dialogs/work/auto_search_edit_form.h"
#include "dialogs/work/edit_text.h"

#include "core/record_io.h"
#include "tests/app/form_shots.h"
#include "tests/dialogs/typing.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

TEST(EditText, TrimAndListHeight)
{
    // Blanks go from both ends while those inside stay, and a text of blanks alone becomes empty,
    // which is how typing a space avoids a search.
    EXPECT_EQ(TrimBlanks(u"  a b\t\r\n"), u"a b");
    EXPECT_EQ(TrimBlanks(u" \t "), u"");
    EXPECT_EQ(TrimBlanks(u"\u3000x"), u"\u3000x"); // the ideographic space is no blank
    EXPECT_EQ(AutoSearchText(u" 基础 "), ConvertToStdString(u"基础"));
    // A row takes 16 pixels and the frame 2, so 3 rows need 3 * 16 + 2 = 50. The height stops
    // growing at 8 rows, 130, and an empty list has height 0.
    const int heights[][2] = {{0, 0}, {1, 18}, {3, 50}, {8, 130}, {20, 130}};
    for (const auto& h : heights) EXPECT_EQ(AutoSearchListHeight(h[0]), h[1]) << h[0];
}

// An edit whose search finds the entries that start with the search text (all
// of them for an empty text), recording every search.
class TFixedListEdit : public TZkEditAutoSch {
public:
    using TZkEditAutoSch::TZkEditAutoSch;
    std::vector<QString> Entries;
    std::vector<std::string> Searches;
    // The list is emptied first, or the matches of the previous search would stay. The number of
    // entries left afterwards decides whether the pop-up opens, stays or closes.
    void FillList(const std::string& searchText) override
    {
        Searches.push_back(searchText);
        PopupList->clear();
        const QString prefix = QString::fromStdU16String(ConvertToUnicodeString(searchText));
        for (const QString& entry : Entries)
            if (entry.startsWith(prefix)) PopupList->addItem(entry);
    }
};

void MovePointer(QWidget* widget, QPoint at)
{
    // The move carries no pressed button, as when hovering. sendEvent delivers it before
    // returning, so the caller can check the selection at once.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

class AutoSearchEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        window = std::make_unique<QWidget>();
        window->resize(300, 200);
        // The window is the parent and deletes the edit, so the fixture holds a plain pointer.
        edit = new TFixedListEdit(window.get());
        edit->Entries = {QStringLiteral("基础开挖"), QStringLiteral("基础垫层"), QStringLiteral("基础浇筑"),
                         QStringLiteral("墙体砌筑")};
        edit->SetBoundsRect(10, 20, 210, 41);
        // The key is recorded before EditKeyPress gets it, because it is passed by reference and
        // may be changed there. Keys that close the pop-up arrive here too.
        edit->OnKeyPress = [this](char16_t& key) {
            seen.push_back(key);
            edit->EditKeyPress(key);
        };
        window->show();
    }

    QString Shown() const { return edit->PopupList->currentItem() ? edit->PopupList->currentItem()->text() : ""; }

    std::unique_ptr<QWidget> window;
    TFixedListEdit* edit = nullptr;
    std::vector<char16_t> seen;
};

TEST_F(AutoSearchEdit, PlacedWithItsButtonAndHidden)
{
    // Lives on the stack although it has a parent: it is destroyed before the window and takes
    // itself off the window's list of children.
    TFixedListEdit other(window.get());
    EXPECT_FALSE(other.isVisibleTo(window.get()));
    // The height before placing becomes the width of the square-looking button strip, so it has to
    // be read before SetBoundsRect changes it.
    const int h0 = other.height();
    other.SetBoundsRect(5.7, 8.2, 105.9, 30.6);
    // Coordinates are cut to whole pixels after the subtraction: 30.6 - 8.2 = 22.4 gives a height
    // of 22. The button's width comes off the right side of the rectangle.
    EXPECT_EQ(other.geometry(), QRect(5, 8, static_cast<int>(105.9 - 5.7 - h0), 22));
    EXPECT_EQ(other.DropButtonPanel->geometry(), QRect(other.x() + other.width(), 8, h0, 22));
    EXPECT_EQ(other.DropButton->geometry(), QRect(0, 0, h0, 22));
    EXPECT_EQ(other.DropButton->text(), QStringLiteral("↓"));
    other.HideWithButton();
    EXPECT_FALSE(other.isVisibleTo(window.get()));
    EXPECT_FALSE(other.DropButtonPanel->isVisibleTo(window.get()));
}

TEST_F(AutoSearchEdit, TypingOpensThePopupOverTheEdit)
{
    TypeText(edit, QStringLiteral(" "));
    EXPECT_FALSE(edit->PopupOpen()) << "blanks never search";
    EXPECT_TRUE(edit->Searches.empty());
    edit->clear();

    TypeText(edit, QStringLiteral("基"));
    ASSERT_TRUE(edit->PopupOpen());
    EXPECT_EQ(edit->Searches.back(), ConvertToStdString(u"基"));
    // The pop-up's edit lies exactly over the real one, so the text seems to stay in place while
    // the list opens beneath it.
    EXPECT_EQ(edit->PopupForm->pos(), edit->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(edit->PopupEdit->geometry(), QRect(QPoint(0, 0), edit->size()));
    EXPECT_EQ(edit->PopupEdit->text(), QStringLiteral("基"));
    // Three entries start with the typed character, hence a list height of 50.
    EXPECT_EQ(edit->PopupList->geometry(), QRect(0, edit->height(), edit->width(), 50));
    EXPECT_EQ(edit->PopupForm->size(), QSize(edit->width(), edit->height() + 50));
    EXPECT_TRUE(edit->PopupForm->grab().save(QString::fromStdString(TestOutputPath("auto_search_popup.png"))));

    // Going on in the pop-up narrows the list; the edit waits for the close.
    TypeText(edit->PopupEdit, QStringLiteral("础浇"));
    // One match is left, so the list shrinks to 16 + 2 = 18 pixels.
    EXPECT_EQ(edit->PopupList->count(), 1);
    EXPECT_EQ(edit->PopupList->height(), 18);
    EXPECT_EQ(edit->text(), QStringLiteral("基"));

    // A text that finds nothing closes it, the typed text going into the edit.
    TypeText(edit->PopupEdit, QStringLiteral("x"));
    EXPECT_FALSE(edit->PopupOpen());
    EXPECT_EQ(edit->text(), QStringLiteral("基础浇x"));
    // The cursor lands behind the four characters handed back, so typing can go on in the edit.
    EXPECT_EQ(edit->cursorPosition(), 4);
}

TEST_F(AutoSearchEdit, ArrowKeysPickAndEnterBringsTheEntryBack)
{
    TypeText(edit, QStringLiteral("基"));
    ASSERT_TRUE(edit->PopupOpen());
    QTest::keyClick(edit->PopupEdit, Qt::Key_Up);
    // Row -1 means that nothing is selected.
    EXPECT_EQ(edit->PopupList->currentRow(), -1) << "Up with nothing selected does nothing";
    EXPECT_EQ(edit->PopupEdit->text(), QStringLiteral("基"));
    QTest::keyClick(edit->PopupEdit, Qt::Key_Down);
    EXPECT_EQ(edit->PopupList->currentRow(), 0);
    EXPECT_EQ(edit->PopupEdit->text(), QStringLiteral("基础开挖"));
    // Starting at row 0, four presses would pass the last of the three rows; the selection stops
    // at row 2 and does not wrap round.
    for (int i = 0; i < 4; ++i) QTest::keyClick(edit->PopupEdit, Qt::Key_Down);
    EXPECT_EQ(edit->PopupList->currentRow(), 2) << "the last entry stays";
    QTest::keyClick(edit->PopupEdit, Qt::Key_Up);
    EXPECT_EQ(edit->PopupEdit->text(), QStringLiteral("基础垫层"));
    EXPECT_EQ(edit->PopupList->count(), 3) << "picking does not search again";
    EXPECT_EQ(edit->text(), QStringLiteral("基"));

    // Drops the character typed at the start, so that the check below sees the Enter alone.
    seen.clear();
    QTest::keyClick(edit->PopupEdit, Qt::Key_Return);
    EXPECT_FALSE(edit->PopupOpen());
    EXPECT_EQ(edit->text(), QStringLiteral("基础垫层"));
    EXPECT_EQ(seen, std::vector<char16_t>{13}) << "Enter reaches the edit's key-press event";
    // The one search is that of the first typed character; neither picking nor handing the entry
    // back starts another.
    EXPECT_EQ(edit->Searches.size(), 1u);
}

TEST_F(AutoSearchEdit, TabEscapeAndDeactivationCloseKeepingTheTypedText)
{
    TypeText(edit, QStringLiteral("基础"));
    seen.clear();
    QTest::keyClick(edit->PopupEdit, Qt::Key_Tab);
    EXPECT_FALSE(edit->PopupOpen());
    EXPECT_EQ(edit->text(), QStringLiteral("基础"));
    EXPECT_EQ(seen, std::vector<char16_t>{9});

    // Typed into the outer edit again, behind the text that Tab brought back, so the search is for
    // three characters and reopens the pop-up.
    TypeText(edit, QStringLiteral("垫"));
    ASSERT_TRUE(edit->PopupOpen());
    QTest::keyClick(edit->PopupEdit, Qt::Key_Escape);
    EXPECT_FALSE(edit->PopupOpen());
    EXPECT_EQ(edit->text(), QStringLiteral("基础垫"));

    // Empties the edit without a search, so the next character starts a fresh text.
    edit->SetTextNoSearch("");
    TypeText(edit, QStringLiteral("墙"));
    ASSERT_TRUE(edit->PopupOpen());
    TypeText(edit->PopupEdit, QStringLiteral("体"));
    QEvent deactivate(QEvent::WindowDeactivate);
    // Sent directly, so the result does not depend on how the window system passes activation
    // around.
    QApplication::sendEvent(edit->PopupForm, &deactivate);
    EXPECT_FALSE(edit->PopupOpen());
    EXPECT_EQ(edit->text(), QStringLiteral("墙体"));

    // Emptying the pop-up's text closes it too.
    TypeText(edit, QStringLiteral("砌"));
    ASSERT_TRUE(edit->PopupOpen());
    // An empty text closes the pop-up here, and the emptiness itself is handed back; pressing the
    // button is what searches with no text.
    edit->PopupEdit->clear();
    EXPECT_FALSE(edit->PopupOpen());
    EXPECT_EQ(edit->text(), QString());
}

TEST_F(AutoSearchEdit, ButtonListsForTheCurrentTextAndTheMousePicks)
{
    QTest::mousePress(edit->DropButton, Qt::LeftButton);
    QTest::mouseRelease(edit->DropButton, Qt::LeftButton);
    ASSERT_EQ(edit->Searches, std::vector<std::string>{""}) << "the button searches an empty text too";
    ASSERT_TRUE(edit->PopupOpen());
    EXPECT_EQ(edit->PopupList->count(), 4);

    QWidget* rows = edit->PopupList->viewport();
    // Rows are 16 pixels high: y = 24 falls in row 1, y = 65 lies just below the four rows, and y
    // = 56 falls in row 3.
    MovePointer(rows, QPoint(20, 16 + 8));
    EXPECT_EQ(edit->PopupList->currentRow(), 1);
    MovePointer(rows, QPoint(20, 4 * 16 + 1));
    EXPECT_EQ(edit->PopupList->currentRow(), -1) << "below the last entry nothing is selected";
    MovePointer(rows, QPoint(20, 3 * 16 + 8));
    QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(20, 3 * 16 + 8));
    EXPECT_FALSE(edit->PopupOpen());
    EXPECT_EQ(edit->text(), QStringLiteral("墙体砌筑"));
    // Hovering and clicking work on the list already there, so the search made by the button
    // remains the only one.
    EXPECT_EQ(edit->Searches.size(), 1u);
}

TEST_F(AutoSearchEdit, SetTextNoSearchAndTheBaseClassFindNothing)
{
    edit->SetTextNoSearch(ConvertToStdString(u"基础"));
    EXPECT_EQ(edit->text(), QStringLiteral("基础"));
    // The cursor goes to the end, which is why the next typed character is appended and the search
    // is for all three.
    EXPECT_EQ(edit->cursorPosition(), 2);
    EXPECT_TRUE(edit->Searches.empty());
    EXPECT_FALSE(edit->PopupOpen());
    TypeText(edit, QStringLiteral("开"));
    EXPECT_EQ(edit->Searches, std::vector<std::string>{ConvertToStdString(u"基础开")});
    EXPECT_TRUE(edit->PopupOpen());

    // The base class finds no entries, so neither typing nor the button opens a pop-up, and Enter
    // leaves the text alone.
    TZkEditAutoSch plain(window.get());
    plain.SetBoundsRect(10, 60, 210, 81);
    TypeText(&plain, QStringLiteral("基础"));
    EXPECT_FALSE(plain.PopupOpen());
    QTest::mousePress(plain.DropButton, Qt::LeftButton);
    EXPECT_FALSE(plain.PopupOpen());
    EXPECT_EQ(plain.text(), QStringLiteral("基础"));
    QTest::keyClick(&plain, Qt::Key_Return);
    EXPECT_EQ(plain.text(), QStringLiteral("基础"));
}

} // namespace
