// The annotation dialog driven offscreen as a user would: the frame-width edit
// typed into and pasted into, the colour and font dialogs answered from a
// script, and OK or Cancel pressed.
#include "dialogs/netview/annotation_form.h"

#include "core/record_io.h"
#include "dialogs/work/digit_edit_form.h"
#include "plan/biaozhu.h"
#include "platform/messagebox.h"
#include "platform/qt/qt_canvas.h"
#include "tests/app/form_shots.h"
#include "tests/dialogs/typing.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// The dialog with its colour and font dialogs answered from a script
// (nullopt: cancelled).
class ScriptedAnnotationForm : public TfmSetBiaoZhu {
public:
    using TfmSetBiaoZhu::TfmSetBiaoZhu;
    // Read when the dialog asks, so a test sets it before it clicks the button. Left unset, the
    // dialog counts as cancelled.
    std::optional<QFont> FontAnswer;
    std::optional<QColor> ColorAnswer;
    // The colours the form passed in, in the order in which its buttons were clicked.
    std::vector<QColor> ColorsOffered;

protected:
    bool ExecuteFontDialog(QFont& font) override
    {
        if (FontAnswer) font = *FontAnswer;
        return FontAnswer.has_value();
    }
    bool ExecuteColorDialog(QColor& color) override
    {
        // Recorded before the answer overwrites color, since the parameter carries the starting
        // colour in and the choice out.
        ColorsOffered.push_back(color);
        if (ColorAnswer) color = *ColorAnswer;
        return ColorAnswer.has_value();
    }
};

class AnnotationDialog : public ::testing::Test {
protected:
    // Also called by hand to start again within a test: emplace destroys the previous dialog and
    // builds a new one on the refilled note.
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        note.SetText(ConvertToStdString(u"第一行\r\n第二行"));
        // Four different colours, so that a button wired to the wrong field shows up as a wrong
        // value.
        note.textPrintColor = 0x000010;
        note.textDisplayColor = 0x000020;
        note.framePrintColor = 0x000030;
        note.frameDisplayColor = 0x000040;
        note.frameShown = false;
        note.frameWidth = 2.0;
        form.emplace(&note);
        form->show();
    }

    void PressOk() { QTest::mouseClick(form->btnok, Qt::LeftButton); }
    QString WidthText() const { return form->edtframewidth->text(); }

    // The form gets a pointer to note, so note is declared first and is destroyed after the form.
    TBiaoZhu note;
    std::optional<ScriptedAnnotationForm> form;
};

TEST_F(AnnotationDialog, ShowsTheAnnotation)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("标注属性"));
    // The note separates lines with CR LF while the text box uses LF alone; OK converts them back.
    EXPECT_EQ(form->mmotext->toPlainText(), QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(form->mmotext->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(form->ButtonColor(form->btntextprintcl), 0x000010);
    EXPECT_EQ(form->ButtonColor(form->btntextdisplacecl), 0x000020);
    EXPECT_EQ(form->ButtonColor(form->btnframeprintcl), 0x000030);
    EXPECT_EQ(form->ButtonColor(form->btnframedisplacecl), 0x000040);
    EXPECT_EQ(form->btnframedisplacecl->palette().color(QPalette::ButtonText), ToQColor(0x000040));
    EXPECT_FALSE(form->chkframe->isChecked());
    // The width is a double in the note but appears without a decimal part.
    EXPECT_EQ(WidthText(), QStringLiteral("2"));
    EXPECT_TRUE(SaveFormShot(*form, "annotation_dialog.png"));
}

TEST_F(AnnotationDialog, FrameWidthEditKeepsANumber)
{
    // Stands in for the real message boxes while it lives and records each one, so it has to exist
    // before the first edit.
    TScriptedMessageBoxes boxes;
    // Deleting every digit leaves "0" selected; the next digit replaces it.
    form->edtframewidth->setFocus();
    // With the cursor at the end, one Backspace removes the only digit, the 2 from SetUp.
    form->edtframewidth->end(false);
    QTest::keyClick(form->edtframewidth, Qt::Key_Backspace);
    EXPECT_EQ(WidthText(), QStringLiteral("0"));
    EXPECT_EQ(form->edtframewidth->selectedText(), QStringLiteral("0"));
    TypeText(form->edtframewidth, QStringLiteral("3"));
    EXPECT_EQ(WidthText(), QStringLiteral("3"));
    // Letters, a point and a minus are dropped as they are typed.
    TypeText(form->edtframewidth, QStringLiteral("a.-"));
    EXPECT_EQ(WidthText(), QStringLiteral("3"));
    EXPECT_TRUE(boxes.Messages().empty());
    // Pasted letters get the message and leave 1.
    form->edtframewidth->selectAll();
    // insert() raises no key press, so like a paste it gets past the filter on typed characters
    // and meets the check on the changed text.
    form->edtframewidth->insert(QStringLiteral("xy"));
    EXPECT_EQ(WidthText(), QStringLiteral("1"));
    // Exactly one message: setting the text to 1 is itself a change but must not raise a second
    // box.
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"请输入一个数字！"});
    EXPECT_EQ(boxes.Messages()[0].Caption, u"提示");
    EXPECT_EQ(boxes.Messages()[0].Flags, MB_OK | MB_ICONWARNING);
}

TEST_F(AnnotationDialog, OkStoresEveryControl)
{
    const struct {
        const char* width;
        double stored;
    } cases[] = {{"12", 12.0}, {"0", 0.0}};
    for (const auto& c : cases) {
        // Each case needs an open dialog and an unchanged note, and the OK of the case before has
        // used up both.
        SetUp();
        form->edtframewidth->setText(QString::fromLatin1(c.width));
        form->mmotext->setPlainText(QStringLiteral("甲\n乙"));
        form->chkframe->setChecked(true);
        form->ColorAnswer = QColor(1, 2, 3);
        QTest::mouseClick(form->btnframeprintcl, Qt::LeftButton);
        PressOk();
        EXPECT_EQ(form->result(), QDialog::Accepted) << c.width;
        EXPECT_EQ(note.frameWidth, c.stored) << c.width;
        // The line break goes back into the note as CR LF.
        EXPECT_EQ(note.GetText(), ConvertToStdString(u"甲\r\n乙"));
        EXPECT_TRUE(note.frameShown);
        EXPECT_EQ(note.framePrintColor, RGBColor(1, 2, 3));
        // Picking one colour must leave the others at the values they had when the dialog opened.
        EXPECT_EQ(note.frameDisplayColor, 0x000040);
        EXPECT_EQ(note.textPrintColor, 0x000010);
    }
}

TEST_F(AnnotationDialog, CancelAfterPickingColoursChangesNothing)
{
    // A full copy taken before the clicks, so the comparison at the end covers every field that
    // operator== looks at.
    const TBiaoZhu before = note;
    form->ColorAnswer = QColor(9, 9, 9);
    for (QPushButton* b :
         {form->btntextdisplacecl, form->btntextprintcl, form->btnframedisplacecl, form->btnframeprintcl}) {
        QTest::mouseClick(b, Qt::LeftButton);
        // The picked colour shows on the button at once; the note receives it at OK.
        EXPECT_EQ(form->ButtonColor(b), RGBColor(9, 9, 9));
    }
    // Each colour dialog started at its own button's colour.
    EXPECT_EQ(form->ColorsOffered,
              (std::vector<QColor>{ToQColor(0x20), ToQColor(0x10), ToQColor(0x40), ToQColor(0x30)}));
    QTest::mouseClick(form->btncancel, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(note, before);
}

TEST_F(AnnotationDialog, ChosenFontKeepsTheTextBlackAndTheButtonColours)
{
    // Starting from the font in use means that size and weight are the differences under test.
    QFont chosen = form->mmotext->font();
    chosen.setPointSize(20);
    chosen.setBold(true);
    form->FontAnswer = chosen;
    QTest::mouseClick(form->btnfontset, Qt::LeftButton);
    EXPECT_EQ(form->mmotext->font().pointSize(), 20);
    // The font dialog sets the font alone; the text colour in the box is not taken from the note's
    // colours.
    EXPECT_EQ(form->mmotext->palette().color(QPalette::Text), QColor(Qt::black));
    PressOk();
    // The font travels from the text box to the note at OK, with size and bold style taken over
    // and the colour stored as black.
    EXPECT_EQ(note.GetFont().GetFont().Size(), 20);
    EXPECT_TRUE(note.GetFont().GetFont().Style & fsBold);
    EXPECT_EQ(note.GetFont().GetFont().Color, clBlack);
    EXPECT_EQ(note.GetFont().GetFont().Name, u"宋体") << "the stored name stays";
    EXPECT_EQ(note.textDisplayColor, 0x000020);
    EXPECT_EQ(note.textPrintColor, 0x000010);
}

// A pasted "1.5" passes the change check but is no whole number: OK says so,
// the dialog stays open and nothing is written.
TEST_F(AnnotationDialog, FractionalWidthIsRefusedAtOk)
{
    TScriptedMessageBoxes boxes;
    const TBiaoZhu before = note;
    // The text is changed as well, so the last check proves that a refused width keeps even the
    // valid edits out of the note.
    form->mmotext->setPlainText(QStringLiteral("改"));
    form->edtframewidth->selectAll();
    // Replaces the selected 2 in a single insert, past the key filter that would drop the point.
    form->edtframewidth->insert(QStringLiteral("1.5"));
    EXPECT_EQ(WidthText(), QStringLiteral("1.5"));
    PressOk();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"请输入一个整数"});
    EXPECT_TRUE(form->isVisible());
    // Visibility and result are both checked, since a hidden dialog or an accepted result would
    // each let the caller go on.
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(note, before);
}

} // namespace
