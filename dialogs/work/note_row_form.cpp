/*
 * Shows one notes row for editing and hands the result to its controller. Font and colour go into
 * the controller as soon as their dialogs are confirmed, while text, height and divider stay in
 * the widgets until OK collects them. The plan's row is written only by the controller's Ok, so
 * Cancel leaves it alone. ShowNoteRowDialog wraps all this in one modal call.
 */
#include "dialogs/work/note_row_form.h"

#include "dialogs/work/font_set_form.h"
#include "dialogs/work/worktable_form.h"
#include "platform/qt/qt_canvas.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfenzushuomingfm::Tfenzushuomingfm(TFenzushuomingfmCtr& controller, QWidget* parent)
    : QDialog(parent), controller_(controller)
{
    setObjectName(QStringLiteral("fenzushuomingfm"));
    setWindowTitle(QStringLiteral("工作说明"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont face(QStringLiteral("宋体"));
    face.setPixelSize(12);
    setFont(face);

    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("文字内容："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    textmemo = new QPlainTextEdit(this);
    textmemo->setObjectName(QStringLiteral("textmemo"));
    textmemo->setFixedSize(353, 69);
    layout->addWidget(textmemo);

    auto* row = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("字体"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    clprintbut = new QPushButton(QStringLiteral("打印色"), this);
    clprintbut->setObjectName(QStringLiteral("clprintbut"));
    Label2 = new QLabel(QStringLiteral("高度："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    heightedit = new QLineEdit(this);
    heightedit->setObjectName(QStringLiteral("heightedit"));
    row->addWidget(BitBtn1);
    row->addWidget(clprintbut);
    row->addWidget(Label2);
    row->addWidget(heightedit);
    layout->addLayout(row);

    blfenzulinechk = new QCheckBox(QStringLiteral("是否显示分割线"), this);
    blfenzulinechk->setObjectName(QStringLiteral("blfenzulinechk"));
    layout->addWidget(blfenzulinechk);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    okbut = new QPushButton(QStringLiteral("确定"), this);
    okbut->setObjectName(QStringLiteral("okbut"));
    okbut->setDefault(true);
    cancelbut = new QPushButton(QStringLiteral("取消"), this);
    cancelbut->setObjectName(QStringLiteral("cancelbut"));
    buttons->addWidget(okbut);
    buttons->addWidget(cancelbut);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(clprintbut, &QPushButton::clicked, this, [this] { clprintbutClick(); });
    connect(okbut, &QPushButton::clicked, this, [this] { okbutClick(); });
    connect(cancelbut, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last because it writes into the widgets created above.
    FormCreate();
}

// Fills the widgets from the controller's fields, which its constructor has already loaded, and
// replaces the general title with the one for the mode.
void Tfenzushuomingfm::FormCreate()
{
    setWindowTitle(ToQString(controller_.GetCaption()));
    // The edit works with single line feeds: a stored "a\r\nb" goes in as "a\nb", and okbutClick
    // turns it back.
    textmemo->setPlainText(ToQString(controller_.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    heightedit->setText(ToQString(controller_.HeightText));
    ShowPrintColor();
    blfenzulinechk->setChecked(controller_.LineShown);
}

void Tfenzushuomingfm::ShowPrintColor()
{
    // palette() gives a read-only reference, so a copy is changed and set back; the button's other
    // colours are kept.
    QPalette palette = clprintbut->palette();
    palette.setColor(QPalette::ButtonText, ToQColor(controller_.PrintColor));
    clprintbut->setPalette(palette);
}

// The dialog works on a converted copy, so cancelling it leaves the controller's font untouched.
void Tfenzushuomingfm::BitBtn1Click()
{
    QFont chosen = DialogFontOf(controller_.Font.GetFont());
    if (ExecuteFontDialog(chosen)) TakeDialogFont(controller_.Font.GetFont(), chosen);
}

void Tfenzushuomingfm::clprintbutClick()
{
    QColor chosen = ToQColor(controller_.PrintColor);
    // Returning here keeps both the stored colour and the button's look; after a change
    // ShowPrintColor must run to keep them in step.
    if (!ExecuteColorDialog(chosen)) return;
    controller_.PrintColor = RGBColor(chosen.red(), chosen.green(), chosen.blue());
    ShowPrintColor();
}

void Tfenzushuomingfm::okbutClick()
{
    // Plain-text line breaks are "\n"; the stored text keeps the pair the
    // notes have always held.
    controller_.Text = textmemo->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdU16String();
    controller_.HeightText = heightedit->text().toStdU16String();
    controller_.LineShown = blfenzulinechk->isChecked();
    // On a refusal the dialog stays open with the entries still in the widgets.
    if (controller_.Ok()) accept();
}

bool Tfenzushuomingfm::ExecuteFontDialog(QFont& font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, this);
    if (ok) font = chosen;
    return ok;
}

bool Tfenzushuomingfm::ExecuteColorDialog(QColor& color)
{
    const QColor chosen = QColorDialog::getColor(color, this);
    // Cancelling yields an invalid colour, which must not reach the caller's value.
    if (!chosen.isValid()) return false;
    color = chosen;
    return true;
}

// Runs the form modally over the active window; true means the controller's Ok accepted the
// entries, not that the notes changed, which IsChanged tells.
bool TFormCommandDialogs::ShowNoteRowDialog(TFenzushuomingfmCtr& controller)
{
    Tfenzushuomingfm form(controller, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted;
}
