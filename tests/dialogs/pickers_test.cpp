/*
 * Drives two pickers, one for brush styles and one for a font with two colours, and checks what
 * they write through the pointers they are given. The brush picker is tested directly and through
 * ChooseShapeBrushStyle, where the answer must be queued before the call because the picker runs
 * modally inside it. The font tests override the two Execute dialogs, so a button click runs from
 * the handler through a scripted answer into the target with no real dialog. SetUp gives each font
 * test the same starting font and colours.
 */
#include "dialogs/work/brush_style_form.h"
#include "dialogs/work/font_set_form.h"

#include "platform/font_substitution.h"
#include "tests/app/form_shots.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

TEST(BrushStylePicker, EachSwatchPicksItsStyleAndCloses)
{
    testsupport::EnsureQtApp();
    // Listed in index order, three to a row: swatch i sits at x = 12 + 48 * (i % 3), y = 8 + 36 *
    // (i / 3). For i = 5 that is 108, 44.
    const struct {
        QPoint at;
        TBrushStyle style;
    } swatches[8] = {
        {{12, 8}, bsSolid},       {{60, 8}, bsClear},      {{108, 8}, bsBDiagonal}, {{12, 44}, bsFDiagonal},
        {{60, 44}, bsHorizontal}, {{108, 44}, bsVertical}, {{12, 80}, bsDiagCross}, {{60, 80}, bsCross},
    };
    for (int i = 0; i < 8; ++i) {
        TBrushStyle target = bsVertical;
        Tbrushstylefm picker(&target);
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("填充样式"));
        EXPECT_EQ(picker.GetSelectedStyle(), bsVertical);
        picker.show();
        TShape* swatch = picker.shpbrushstyle[static_cast<std::size_t>(i)];
        EXPECT_EQ(swatch->geometry(), QRect(swatches[i].at, QSize(33, 25))) << i;
        // A press without a release is enough: the picker has to be hidden and the target written
        // by the time this returns.
        QTest::mousePress(swatch, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(picker.isVisible()) << i;
        EXPECT_EQ(target, swatches[i].style) << "swatch " << i + 1;
    }
    // The white swatch is the clear style, not a white fill.
    TBrushStyle target = bsSolid;
    Tbrushstylefm picker(&target);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(picker.shpbrushstyle[1]->Brush(), (TBrush{clWhite, bsClear}));
    EXPECT_TRUE(SaveFormShot(picker, "brush_style_picker.png"));
}

TEST(BrushStylePicker, ClosingWithoutASwatchKeepsTheStyle)
{
    testsupport::EnsureQtApp();
    TBrushStyle target = bsCross;
    Tbrushstylefm picker(&target);
    picker.show();
    // Without this change the target would still hold bsCross at the end, and the check could not
    // tell a write from no write.
    target = bsSolid; // written back on closing, whatever the target holds meanwhile
    EXPECT_TRUE(picker.close());
    EXPECT_EQ(target, bsCross);
}

// Answers the next modal picker, once the event loop runs.
void AnswerPicker(const std::function<void(Tbrushstylefm&)>& answer)
{
    // The lambda holds its own copy of the answer because it runs after AnswerPicker has returned.
    // A failed ASSERT_NE leaves only the lambda, not the test that queued it.
    QTimer::singleShot(0, [answer] {
        auto* picker = qobject_cast<Tbrushstylefm*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        answer(*picker);
    });
}

TEST(BrushStylePicker, ChooseShapeBrushStyleGivesTheShapeColourAndStyle)
{
    testsupport::EnsureQtApp();
    QWidget window;
    TShape* shape = new TShape(&window);
    shape->SetBrush(TBrush{clRed, bsHorizontal});
    window.show();

    AnswerPicker([](Tbrushstylefm& picker) {
        EXPECT_EQ(picker.GetSelectedStyle(), bsHorizontal);
        // Index 6 is bsDiagCross, so the style comes from the pick while the black comes from the
        // argument.
        QTest::mousePress(picker.shpbrushstyle[6], Qt::LeftButton);
    });
    ChooseShapeBrushStyle(shape, clBlack);
    EXPECT_EQ(shape->Brush(), (TBrush{clBlack, bsDiagCross}));

    // Closed without a pick: the style stays and the colour is still set.
    shape->SetBrush(TBrush{clRed, bsFDiagonal});
    AnswerPicker([](Tbrushstylefm& picker) { picker.close(); });
    ChooseShapeBrushStyle(shape, clBlue);
    EXPECT_EQ(shape->Brush(), (TBrush{clBlue, bsFDiagonal}));
}

// The font picker with its dialogs answered from a script (nullopt: cancelled).
class TScriptedFontSet : public TFontSetfm {
public:
    using TFontSetfm::TFontSetfm;
    // An answer stays in force for every later click until it is replaced or reset.
    std::optional<QFont> FontAnswer;
    std::optional<QColor> ColorAnswer;
    std::vector<QFont> FontsOffered;
    std::vector<QColor> ColorsOffered;

protected:
    bool ExecuteFontDialog(QFont& font) override
    {
        // Recorded before the answer overwrites it, so the list shows what the picker offered.
        // With no answer the font is left alone and false reports a cancel.
        FontsOffered.push_back(font);
        if (FontAnswer) font = *FontAnswer;
        return FontAnswer.has_value();
    }
    bool ExecuteColorDialog(QColor& color) override
    {
        // Both colour buttons end up here, so only the order of the entries tells them apart.
        ColorsOffered.push_back(color);
        if (ColorAnswer) color = *ColorAnswer;
        return ColorAnswer.has_value();
    }
};

class FontPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        font.SetFont(u"宋体", 9, clRed);
        font.GetFont().Charset = 134;
        // Copied last, so it includes the charset and a whole-font comparison covers it too.
        before = font;
    }
    TZkFont font;
    TZkFont before;
    TColor printColor = clBlack;
    TColor screenColor = clBlue;
};

TEST_F(FontPicker, ConfirmedDialogsChangeTheirTargetsAtOnce)
{
    TScriptedFontSet picker(nullptr, &font, &printColor, &screenColor);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("字体设置"));
    EXPECT_TRUE(SaveFormShot(picker, "font_set_picker.png"));

    // Cancelled dialogs change nothing.
    QTest::mouseClick(picker.Fontbut, Qt::LeftButton);
    QTest::mouseClick(picker.clScreenbut, Qt::LeftButton);
    QTest::mouseClick(picker.clPrintbut, Qt::LeftButton);
    EXPECT_TRUE(font == before);
    EXPECT_EQ(printColor, clBlack);
    EXPECT_EQ(screenColor, clBlue);
    ASSERT_EQ(picker.FontsOffered.size(), 1u);
    // The dialog is offered the substitute family, not the stored name.
    EXPECT_EQ(picker.FontsOffered[0].family(), QString::fromStdU16String(SubstituteFontName(u"宋体")));
    EXPECT_EQ(picker.FontsOffered[0].pointSize(), 9);
    // Blue comes first because the screen button was clicked before the print button.
    EXPECT_EQ(picker.ColorsOffered, (std::vector<QColor>{QColor(0, 0, 255), QColor(0, 0, 0)}));

    // The font: face, size and style from the dialog; colour and charset stay.
    QFont chosen(QStringLiteral("Liberation Sans"));
    chosen.setPointSize(12);
    chosen.setBold(true);
    chosen.setUnderline(true);
    picker.FontAnswer = chosen;
    QTest::mouseClick(picker.Fontbut, Qt::LeftButton);
    EXPECT_EQ(font.GetFont().Name, u"Liberation Sans");
    EXPECT_EQ(font.GetFont().Size(), 12);
    EXPECT_EQ(font.GetFont().Style, fsBold | fsUnderline);
    // A QFont carries neither colour nor charset, so both can only survive from the stored font.
    EXPECT_EQ(font.GetFont().Color, clRed);
    EXPECT_EQ(font.GetFont().Charset, 134);

    // Each colour button writes its own colour only.
    picker.ColorAnswer = QColor(0x12, 0x34, 0x56);
    QTest::mouseClick(picker.clScreenbut, Qt::LeftButton);
    EXPECT_EQ(screenColor, RGBColor(0x12, 0x34, 0x56));
    EXPECT_EQ(printColor, clBlack);
    picker.ColorAnswer = QColor(0xAB, 0xCD, 0xEF);
    QTest::mouseClick(picker.clPrintbut, Qt::LeftButton);
    EXPECT_EQ(printColor, RGBColor(0xAB, 0xCD, 0xEF));

    // A cancelled colour dialog after a confirmed font keeps the font.
    picker.ColorAnswer.reset();
    QTest::mouseClick(picker.clPrintbut, Qt::LeftButton);
    EXPECT_EQ(printColor, RGBColor(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(font.GetFont().Name, u"Liberation Sans");
}

TEST_F(FontPicker, AFaceLeftAsShownKeepsTheStoredName)
{
    TScriptedFontSet picker(nullptr, &font, &printColor, &screenColor);
    // Starts from the font as the dialog would show it and changes only the italic flag. The
    // unchanged family must not replace the stored name with its substitute, yet the new style
    // must still get through.
    QFont same = DialogFontOf(font.GetFont());
    same.setItalic(true);
    picker.FontAnswer = same;
    picker.FontbutClick();
    EXPECT_EQ(font.GetFont().Name, u"宋体");
    EXPECT_EQ(font.GetFont().Size(), 9);
    EXPECT_EQ(font.GetFont().Style, fsItalic);
}

} // namespace
