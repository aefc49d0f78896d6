/*
 * Builds the progress-line dialog in code and carries its values to and from the two functions of
 * progressline. The constructor creates and connects the controls and ends with LoadSettings,
 * which fills them from the header. The two colours live in members, since the panels can only
 * display them; PickColor changes a member and repaints its panel. OK gathers controls and members
 * into one choice and closes the dialog only once StoreSettings has accepted it.
 */
#include "dialogs/settings/progress_line_form.h"

#include "dialogs/calendar/dialog_dates_form.h"
#include "dialogs/settings/progress_line_ctr.h"
#include "dialogs/work/digit_edit_form.h"
#include "platform/qt/qt_canvas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Shows the colour as the button's background. QColor::name gives the #rrggbb form that a style
// sheet reads; the value itself stays in the caller's member and is never read back from the
// panel.
void PaintPanel(QPushButton* panel, TColor color)
{
    panel->setStyleSheet(QStringLiteral("background-color: %1;").arg(ToQColor(color).name()));
}

} // namespace

Tvanguardlinesetfm::Tvanguardlinesetfm(QWidget* owner, TPertHeader* header) : QDialog(owner), header_(header)
{
    setWindowTitle(QStringLiteral("进度显示设置"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    resize(375, 238);

    // Controls made without a parent get one when their layout is installed on a widget, so Qt
    // deletes them together with the dialog.
    dtpfreezetime = new QDateEdit;
    dtpfreezetime->setCalendarPopup(true);
    dtpfreezetime->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // QDateEdit keeps its value inside this range, for typed dates as well as for the one
    // LoadSettings sets.
    dtpfreezetime->setDateRange(kFirstPickerDate, kLastPickerDate);
    chkvline = new QCheckBox(QStringLiteral("是否显示实际进度线（提示：还需在工作中输入工作完成情况）"));

    auto* grpPrgcl = new QGroupBox(QStringLiteral("进度线设置："));
    prgShowclpnl = new QPushButton;
    prgShowclpnl->setFixedSize(20, 20);
    prgPrintclpnl = new QPushButton;
    prgPrintclpnl->setFixedSize(20, 20);
    lblPrgWidth = new QLabel(QStringLiteral("进度线宽度："));
    edtPrgWidth = new TZkDigitEdit(grpPrgcl);
    edtPrgWidth->setFixedWidth(40);
    auto* line = new QGridLayout(grpPrgcl);
    line->addWidget(new QLabel(QStringLiteral("显示色：")), 0, 0);
    line->addWidget(prgShowclpnl, 0, 1);
    line->addWidget(new QLabel(QStringLiteral("打印色：")), 0, 2);
    line->addWidget(prgPrintclpnl, 0, 3);
    line->addWidget(lblPrgWidth, 1, 0);
    line->addWidget(edtPrgWidth, 1, 1, 1, 2);

    auto* place = new QGroupBox(QStringLiteral("横道图中进度条显示位置："));
    rgPrggantplace = new QButtonGroup(this);
    auto* placeLayout = new QVBoxLayout(place);
    // The ids 0, 1, 2 are the barPlace values themselves, so loading and storing need no mapping;
    // reordering the items would change what a stored place means. Without an explicit id Qt would
    // hand out negative ones, which btnokClick takes for no choice.
    int id = 0;
    for (const char16_t* item : {u"居上", u"居中", u"居下"}) {
        auto* radio = new QRadioButton(QString::fromUtf16(item));
        rgPrggantplace->addButton(radio, id++);
        placeLayout->addWidget(radio);
    }

    btnok = new QPushButton(QStringLiteral("确定"));
    btnok->setDefault(true);
    btncancel = new QPushButton(QStringLiteral("取消"));

    auto* date = new QHBoxLayout;
    date->addWidget(new QLabel(QStringLiteral("检查时间：")));
    date->addWidget(dtpfreezetime);
    date->addStretch();
    auto* groups = new QHBoxLayout;
    groups->addWidget(grpPrgcl);
    groups->addWidget(place);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnok);
    buttons->addWidget(btncancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(date);
    all->addWidget(chkvline);
    all->addLayout(groups);
    all->addLayout(buttons);

    // The member goes in by reference, so one PickColor serves both panels and updates the colour
    // that belongs to the clicked one.
    connect(prgShowclpnl, &QPushButton::clicked, this, [this] { PickColor(prgShowclpnl, screenColor_); });
    connect(prgPrintclpnl, &QPushButton::clicked, this, [this] { PickColor(prgPrintclpnl, printColor_); });
    connect(btnok, &QPushButton::clicked, this, &Tvanguardlinesetfm::btnokClick);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because it writes to the controls created above.
    LoadSettings();
}

void Tvanguardlinesetfm::LoadSettings()
{
    const TProgressLineChoice c = progressline::LoadSettings(*header_);
    dtpfreezetime->setDate(ToQDate(c.checkDate));
    screenColor_ = c.screenColor;
    printColor_ = c.printColor;
    PaintPanel(prgShowclpnl, screenColor_);
    PaintPanel(prgPrintclpnl, printColor_);
    edtPrgWidth->setText(ToQString(c.widthText));
    // Kept because button() returns null for an id without a radio button. With a place of 5
    // nothing gets checked, checkedId is -1 at OK, and this member sends 5 back.
    loadedPlace_ = c.barPlace;
    if (QAbstractButton* b = rgPrggantplace->button(c.barPlace)) b->setChecked(true);
    chkvline->setChecked(c.showLine);
}

void Tvanguardlinesetfm::btnokClick()
{
    TProgressLineChoice c;
    c.checkDate = FromQDate(dtpfreezetime->date());
    c.showLine = chkvline->isChecked();
    c.screenColor = screenColor_;
    c.printColor = printColor_;
    c.widthText = edtPrgWidth->text().toStdU16String();
    // A place outside the three items, as a file may hold, stays as it was.
    c.barPlace = rgPrggantplace->checkedId() >= 0 ? rgPrggantplace->checkedId() : loadedPlace_;
    // A refused width keeps the dialog open with nothing stored.
    if (!progressline::StoreSettings(c, *header_)) return;
    accept();
}

// Changes only the dialog's own colour; the plan gets it when btnokClick passes the member on.
void Tvanguardlinesetfm::PickColor(QPushButton* panel, TColor& color)
{
    // The colour dialog works on a copy, so cancelling leaves both the member and the panel as
    // they were.
    TColor chosen = color;
    if (!ExecuteColorDialog(chosen)) return;
    color = chosen;
    PaintPanel(panel, color);
}

bool Tvanguardlinesetfm::ExecuteColorDialog(TColor& color)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(color), this);
    // getColor reports a cancelled dialog as an invalid colour; the caller's value is then left
    // alone.
    if (!chosen.isValid()) return false;
    color = RGBColor(chosen.red(), chosen.green(), chosen.blue());
    return true;
}
