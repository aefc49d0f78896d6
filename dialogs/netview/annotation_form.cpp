/*
 * Shows the working values of an annotation controller in widgets and brings the edits back. Font,
 * colours and width text go into ctr_ as soon as they change, while the memo text and the frame
 * check box are collected only in StoreAnnotation. OK runs that collection, and the dialog closes
 * only if the controller could store. The width field is corrected on a change by setting its
 * text, which calls the same handler again. ShowAnnotationDialog runs the form modally and reports
 * the outcome.
 */
#include "dialogs/netview/annotation_form.h"

#include "commands/command_dialogs.h"
#include "dialogs/work/digit_edit_form.h"
#include "dialogs/work/font_set_form.h"
#include "dialogs/work/worktable_form.h"
#include "platform/qt/qt_canvas.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The parent owns the button, and the coordinates are relative to it: buttons on Palbottom count
// from the top of that strip, not of the dialog.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width = 60)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, width, 25);
    return button;
}

} // namespace

TfmSetBiaoZhu::TfmSetBiaoZhu(TBiaoZhu* annotation, QWidget* parent) : QDialog(parent), ctr_(annotation)
{
    setObjectName(QStringLiteral("fmSetBiaoZhu"));
    setWindowTitle(QStringLiteral("标注属性"));
    QFont face(QStringLiteral("宋体"));
    face.setPixelSize(12);
    setFont(face);
    setFixedSize(418, 329);

    Palbottom = new QWidget(this);
    Palbottom->setObjectName(QStringLiteral("Palbottom"));
    // The strip takes the lowest 41 of the 329 pixels, from 288 down, and pnlCenter gets the 288
    // above it; a change of the height has to reach both.
    Palbottom->setGeometry(0, 329 - 41, 418, 41);
    btnok = Button(Palbottom, "btnok", QStringLiteral("确定"), 248, 12, 75);
    btnok->setDefault(true);
    btncancel = Button(Palbottom, "btncancel", QStringLiteral("取消"), 332, 12, 75);

    pnlCenter = new QWidget(this);
    pnlCenter->setObjectName(QStringLiteral("pnlCenter"));
    pnlCenter->setGeometry(0, 0, 418, 329 - 41);
    grptextset = new QGroupBox(QStringLiteral("标注内容："), pnlCenter);
    grptextset->setObjectName(QStringLiteral("grptextset"));
    grptextset->setGeometry(24, 8, 385, 173);
    mmotext = new QPlainTextEdit(grptextset);
    mmotext->setObjectName(QStringLiteral("mmotext"));
    mmotext->setGeometry(8, 28, 265, 125);
    btnfontset = Button(grptextset, "btnfontset", QStringLiteral("字体"), 300, 40);
    btntextdisplacecl = Button(grptextset, "btntextdisplacecl", QStringLiteral("显示色"), 300, 84);
    btntextprintcl = Button(grptextset, "btntextprintcl", QStringLiteral("打印色"), 300, 124);

    grpframeset = new QGroupBox(QStringLiteral("边框设置"), pnlCenter);
    grpframeset->setObjectName(QStringLiteral("grpframeset"));
    grpframeset->setGeometry(24, 187, 385, 97);
    chkframe = new QCheckBox(QStringLiteral("是否显示边框"), grpframeset);
    chkframe->setObjectName(QStringLiteral("chkframe"));
    chkframe->setGeometry(16, 24, 129, 17);
    Label1 = new QLabel(QStringLiteral("边框线宽度："), grpframeset);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(20, 64, 72, 12);
    edtframewidth = new TZkDigitEdit(grpframeset);
    edtframewidth->setObjectName(QStringLiteral("edtframewidth"));
    edtframewidth->setGeometry(100, 60, 41, 20);
    // Only the key filter: the change check below looks at every text.
    edtframewidth->OnKeyPress = [this](char16_t& key) { edtframewidthKeyPress(key); };
    edtframewidth->OnExit = nullptr;
    btnframedisplacecl = Button(grpframeset, "btnframedisplacecl", QStringLiteral("显示色"), 264, 16);
    btnframeprintcl = Button(grpframeset, "btnframeprintcl", QStringLiteral("打印色"), 264, 56);

    connect(btnok, &QPushButton::clicked, this, [this] { btnokClick(); });
    connect(btncancel, &QPushButton::clicked, this, [this] { btncancelClick(); });
    connect(btnfontset, &QPushButton::clicked, this, [this] { btnfontsetClick(); });
    // b is captured by value, so each connection keeps its own button and the shared handler can
    // tell the four apart.
    for (QPushButton* b : {btntextdisplacecl, btntextprintcl, btnframedisplacecl, btnframeprintcl})
        connect(b, &QPushButton::clicked, this, [this, b] { btntextdisplaceclClick(b); });
    // Connected before LoadAnnotation, so a width text set there already passes through the change
    // check.
    connect(edtframewidth, &QLineEdit::textChanged, this, [this] { edtframewidthChange(); });

    LoadAnnotation();
}

// Yields a pointer to a member of the controller rather than the colour itself, so one lookup
// serves both reading in ButtonColor and writing in the click handler.
TColor TSetBiaoZhuCtr::*TfmSetBiaoZhu::ColorField(const QPushButton* button) const
{
    if (button == btntextdisplacecl) return &TSetBiaoZhuCtr::TextDisplayColor;
    if (button == btntextprintcl) return &TSetBiaoZhuCtr::TextPrintColor;
    if (button == btnframedisplacecl) return &TSetBiaoZhuCtr::FrameDisplayColor;
    if (button == btnframeprintcl) return &TSetBiaoZhuCtr::FramePrintColor;
    return nullptr;
}

TColor TfmSetBiaoZhu::ButtonColor(const QPushButton* button) const
{
    const auto field = ColorField(button);
    return field ? ctr_.*field : clBlack;
}

void TfmSetBiaoZhu::ShowButtonColor(QPushButton* button)
{
    // Works on a copy of the palette and changes only the caption colour, so the button's other
    // colours stay as they were.
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, ToQColor(ButtonColor(button)));
    button->setPalette(palette);
}

// The text colour belongs to the palette and not to QFont, so black has to be set apart from the
// font.
void TfmSetBiaoZhu::ShowMemoFont()
{
    mmotext->setFont(DialogFontOf(ctr_.Font));
    QPalette palette = mmotext->palette();
    palette.setColor(QPalette::Text, Qt::black);
    mmotext->setPalette(palette);
}

void TfmSetBiaoZhu::LoadAnnotation()
{
    ctr_.LoadAnnotation();
    mmotext->setPlainText(QString::fromStdU16String(ctr_.Text));
    ShowMemoFont();
    for (QPushButton* b : {btntextdisplacecl, btntextprintcl, btnframedisplacecl, btnframeprintcl}) ShowButtonColor(b);
    chkframe->setChecked(ctr_.FrameShown);
    edtframewidth->setText(QString::fromStdU16String(ctr_.FrameWidthText));
}

// Font and colours are already in the controller and need no collecting. Its answer is kept in
// stored_, which btnokClick reads straight afterwards.
void TfmSetBiaoZhu::StoreAnnotation()
{
    ctr_.Text = mmotext->toPlainText().toStdU16String();
    ctr_.FrameShown = chkframe->isChecked();
    ctr_.FrameWidthText = edtframewidth->text().toStdU16String();
    stored_ = ctr_.StoreAnnotation();
}

void TfmSetBiaoZhu::btnokClick()
{
    StoreAnnotation();
    // A width that is no whole number keeps the dialog open with nothing written.
    if (stored_) accept();
}

void TfmSetBiaoZhu::btncancelClick() { reject(); }

void TfmSetBiaoZhu::btntextdisplaceclClick(QPushButton* button)
{
    const auto field = ColorField(button);
    if (!field) return;
    QColor chosen = ToQColor(ctr_.*field);
    // Cancelling the colour dialog returns before anything is assigned. A confirmed colour goes
    // only into the working value, so cancelling the form still drops it.
    if (!ExecuteColorDialog(chosen)) return;
    ctr_.*field = RGBColor(chosen.red(), chosen.green(), chosen.blue());
    ShowButtonColor(button);
}

void TfmSetBiaoZhu::btnfontsetClick()
{
    QFont chosen = mmotext->font();
    if (!ExecuteFontDialog(chosen)) return;
    TakeDialogFont(ctr_.Font, chosen);
    // Set again after the dialog's font is taken over, because the working font must stay black.
    ctr_.Font.Color = clBlack;
    ShowMemoFont();
}

// For an emptied field the check turns the text into "0" and says Zeroed; setText then calls this
// method again, that inner run finds "0" acceptable and returns, and the outer run selects the
// digit. Selecting must come last, since setText drops a selection.
void TfmSetBiaoZhu::edtframewidthChange()
{
    UnicodeString text = edtframewidth->text().toStdU16String();
    const TSetBiaoZhuCtr::TWidthCheck check = TSetBiaoZhuCtr::CheckFrameWidth(text);
    ctr_.FrameWidthText = text;
    if (check == TSetBiaoZhuCtr::TWidthCheck::Kept) return;
    // Setting the text runs this check once more, on a text that passes.
    edtframewidth->setText(QString::fromStdU16String(text));
    if (check == TSetBiaoZhuCtr::TWidthCheck::Zeroed) edtframewidth->selectAll();
}

void TfmSetBiaoZhu::edtframewidthKeyPress(char16_t& key)
{
    // Zeroing the key, which is passed by reference, is how the filter refuses it.
    if (!TSetBiaoZhuCtr::IsFrameWidthKey(key)) key = 0;
}

bool TfmSetBiaoZhu::ExecuteFontDialog(QFont& font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, this, QString(), QFontDialog::FontDialogOptions());
    // getFont returns a font even on cancel, so the flag alone decides whether the caller's font
    // is overwritten.
    if (ok) font = chosen;
    return ok;
}

bool TfmSetBiaoZhu::ExecuteColorDialog(QColor& color)
{
    const QColor chosen = QColorDialog::getColor(color, this);
    // A cancelled colour dialog returns an invalid colour; there is no separate flag as with the
    // font.
    if (!chosen.isValid()) return false;
    color = chosen;
    return true;
}

// Accepted follows only on a successful store, so true means that the annotation has been written.
bool TFormCommandDialogs::ShowAnnotationDialog(TBiaoZhu& annotation)
{
    TfmSetBiaoZhu form(&annotation, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted;
}
