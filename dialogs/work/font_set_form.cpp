/*
 * Lets the planner change one font and its two colours through the platform's font and colour
 * dialogs. DialogFontOf and TakeDialogFont convert between the stored TFont and Qt's QFont, and
 * the note row dialog uses the same pair. Every button follows one path: convert the target, run
 * the dialog on that copy, and write back only when the dialog returns true.
 */
#include "dialogs/work/font_set_form.h"

#include "platform/font_substitution.h"
#include "platform/qt/qt_canvas.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QPushButton>

namespace {

QPushButton* SpeedButton(QWidget* parent, const QString& caption, int left, int top)
{
    auto* button = new QPushButton(caption, parent);
    button->setFlat(true);
    button->setGeometry(left, top, 80, 30);
    return button;
}

} // namespace

QFont DialogFontOf(const TFont& font)
{
    QFont f(ToQString(SubstituteFontName(font.Name)));
    // QFont refuses a point size of zero or less, so a stored size of 0 starts the dialog at 1.
    f.setPointSize(std::max(1, font.Size()));
    f.setBold(font.Style & fsBold);
    f.setItalic(font.Style & fsItalic);
    f.setUnderline(font.Style & fsUnderline);
    f.setStrikeOut(font.Style & fsStrikeOut);
    return f;
}

void TakeDialogFont(TFont& font, const QFont& chosen)
{
    const QString family = chosen.family();
    // Only the substitute's name is compared: if stored face A is shown as B and B comes back, A
    // is kept, while C replaces it.
    if (family != ToQString(SubstituteFontName(font.Name))) font.Name = family.toStdU16String();
    // pointSize() is -1 for a font sized in pixels; the stored size then stays.
    if (chosen.pointSize() > 0) font.SetSize(chosen.pointSize());
    // Built from zero, so a style switched off in the dialog is also cleared in the font.
    TFontStyles style = 0;
    if (chosen.bold()) style |= fsBold;
    if (chosen.italic()) style |= fsItalic;
    if (chosen.underline()) style |= fsUnderline;
    if (chosen.strikeOut()) style |= fsStrikeOut;
    font.Style = style;
}

TFontSetfm::TFontSetfm(QWidget* parent, TZkFont* font, TColor* printColor, TColor* screenColor)
    : QDialog(parent), TargetFont(font), TargetPrintColor(printColor), TargetScreenColor(screenColor)
{
    setWindowTitle(QStringLiteral("字体设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(244, 202);
    Panel1 = new QWidget(this);
    Panel1->setGeometry(0, 0, 244, 202);
    Fontbut = SpeedButton(Panel1, QStringLiteral("字体"), 80, 36);
    clScreenbut = SpeedButton(Panel1, QStringLiteral("显示色"), 80, 84);
    clPrintbut = SpeedButton(Panel1, QStringLiteral("打印色"), 80, 136);
    connect(Fontbut, &QPushButton::clicked, this, &TFontSetfm::FontbutClick);
    connect(clScreenbut, &QPushButton::clicked, this, &TFontSetfm::clScreenbutClick);
    connect(clPrintbut, &QPushButton::clicked, this, &TFontSetfm::clPrintbutClick);
}

void TFontSetfm::FontbutClick()
{
    QFont chosen = DialogFontOf(TargetFont->GetFont());
    if (ExecuteFontDialog(chosen)) TakeDialogFont(TargetFont->GetFont(), chosen);
}

void TFontSetfm::clScreenbutClick() { PickColor(TargetScreenColor); }

void TFontSetfm::clPrintbutClick() { PickColor(TargetPrintColor); }

void TFontSetfm::PickColor(TColor* target)
{
    QColor chosen = ToQColor(*target);
    if (ExecuteColorDialog(chosen)) *target = RGBColor(chosen.red(), chosen.green(), chosen.blue());
}

bool TFontSetfm::ExecuteFontDialog(QFont& font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, this);
    if (ok) font = chosen;
    return ok;
}

bool TFontSetfm::ExecuteColorDialog(QColor& color)
{
    const QColor chosen = QColorDialog::getColor(color, this);
    // A cancelled colour dialog returns an invalid colour, and the caller's colour stays
    // untouched.
    if (!chosen.isValid()) return false;
    color = chosen;
    return true;
}
