/*
 * Lets the planner edit the time ranges of a ruler scale and the span of days shown; the widgets
 * live here, the decisions in ctr_. The constructor builds and wires the widgets, then fills the
 * list and the dates. Adding, deleting and show-all go to the controller first and rebuild the
 * list afterwards, so a row index can stand for a range. OK hands over the display dates and
 * accepts, while the cancelling ways out meet in reject.
 */
#include "dialogs/calendar/ruler_scale_form.h"

#include "core/zktime.h"
#include "dialogs/calendar/dialog_dates_form.h"
#include "plan/pertgra.h"
#include "platform/qt/qt_canvas.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRangeColumnWidth = 150;

// Returned without a parent; the layout that later takes the picker in gives it one and with that
// an owner. The range also bounds dates set from code.
QDateEdit* DatePicker()
{
    auto* edit = new QDateEdit;
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setDateRange(kFirstPickerDate, kLastPickerDate);
    return edit;
}

} // namespace

// The plan is dereferenced at once to build ctr_, so it must not be null.
Tfmscalebiliset::Tfmscalebiliset(QWidget* owner, Tpertgra* plan, TRulerScaleCtr::TRefresh refresh)
    : QDialog(owner), ctr_(*plan, std::move(refresh))
{
    setWindowTitle(QStringLiteral("标尺比例设置"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    resize(419, 310);

    dtpstart = DatePicker();
    dtpend = DatePicker();
    btnadd = new QPushButton(QStringLiteral("添加"));
    listtime = new QTreeWidget;
    listtime->setRootIsDecorated(false);
    listtime->setSelectionBehavior(QAbstractItemView::SelectRows);
    listtime->setHeaderLabels({QStringLiteral("开始时间"), QStringLiteral("结束时间")});
    listtime->setColumnWidth(0, kRangeColumnWidth);
    listtime->setColumnWidth(1, kRangeColumnWidth);
    listtime->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    btnaddx = new QToolButton;
    btnaddx->setText(QStringLiteral("+"));
    btnaddx->setToolTip(QStringLiteral("伸长"));
    btnlessx = new QToolButton;
    btnlessx->setText(QStringLiteral("-"));
    btnlessx->setToolTip(QStringLiteral("压缩"));
    btndel = new QPushButton(QStringLiteral("删除"));

    auto* grptime = new QGroupBox(QStringLiteral("设置局部显示的时间范围："));
    dtpShowStime = DatePicker();
    dtpShowEtime = DatePicker();
    btnAllShow = new QPushButton(QStringLiteral("全部显示"));
    auto* shown = new QGridLayout(grptime);
    shown->addWidget(new QLabel(QStringLiteral("开始时间：")), 0, 0);
    shown->addWidget(dtpShowStime, 0, 1);
    shown->addWidget(new QLabel(QStringLiteral("结束时间：")), 0, 2);
    shown->addWidget(dtpShowEtime, 0, 3);
    shown->addWidget(btnAllShow, 1, 3);

    btnok = new QPushButton(QStringLiteral("确定"));
    btncancel = new QPushButton(QStringLiteral("取消"));

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("开始时间：")), 0, 0);
    top->addWidget(new QLabel(QStringLiteral("结束时间：")), 0, 1);
    top->addWidget(dtpstart, 1, 0);
    top->addWidget(dtpend, 1, 1);
    top->addWidget(btnadd, 1, 2);
    top->addWidget(listtime, 2, 0, 1, 2);
    auto* side = new QVBoxLayout;
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(btnaddx);
    arrows->addWidget(btnlessx);
    side->addLayout(arrows);
    side->addWidget(btndel);
    side->addStretch();
    top->addLayout(side, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnok);
    buttons->addWidget(btncancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(grptime);
    all->addLayout(buttons);

    connect(btnadd, &QPushButton::clicked, this, &Tfmscalebiliset::btnaddClick);
    connect(btndel, &QPushButton::clicked, this, &Tfmscalebiliset::btndelClick);
    connect(btnaddx, &QToolButton::clicked, this, [this] { StretchClick(true); });
    connect(btnlessx, &QToolButton::clicked, this, [this] { StretchClick(false); });
    connect(btnAllShow, &QPushButton::clicked, this, &Tfmscalebiliset::btnAllShowClick);
    connect(btnok, &QPushButton::clicked, this, &Tfmscalebiliset::btnokClick);
    connect(btncancel, &QPushButton::clicked, this, &Tfmscalebiliset::btncancelClick);

    // FormCreate.
    FillRangeList();
    // The project start is held in seconds and needs two conversions to become a date. Both
    // pickers for a new range begin on that day.
    const QDate start = ToQDate(SecondsToDateTime(plan->GetProjectStart()));
    dtpstart->setDate(start);
    dtpend->setDate(start);
    TDateTime first = 0;
    TDateTime last = 0;
    ctr_.GetDisplayDays(first, last);
    dtpShowStime->setDate(ToQDate(first));
    dtpShowEtime->setDate(ToQDate(last));
}

// Rebuilds the rows in the controller's order. Clearing deletes the items and with them the
// selection, so after a refill SelectedRow gives -1 until a row is picked again.
void Tfmscalebiliset::FillRangeList()
{
    listtime->clear();
    for (const auto& [from, to] : ctr_.GetRowTexts()) {
        auto* row = new QTreeWidgetItem(listtime, {ToQString(from), ToQString(to)});
        row->setTextAlignment(1, Qt::AlignCenter);
    }
    // Each column as wide as its widest text (an end carries its time of day),
    // never narrower than at first, and the list wide enough for both.
    int width = 2 * listtime->frameWidth() + listtime->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < 2; ++c) {
        // Fitting comes first because the width read next is the fitted one. Texts needing 180 and
        // 120 pixels give columns of 180 and 150, thus 330 plus frame and scroll bar for the list.
        listtime->resizeColumnToContents(c);
        listtime->setColumnWidth(c, std::max(kRangeColumnWidth, listtime->columnWidth(c)));
        width += listtime->columnWidth(c);
    }
    listtime->setMinimumWidth(width);
}

// The current item can be one that is not selected, so both are asked for. Without a chosen row
// the callers pass -1 on to the controller as it is.
int Tfmscalebiliset::SelectedRow() const
{
    const QTreeWidgetItem* item = listtime->currentItem();
    return item && item->isSelected() ? listtime->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

void Tfmscalebiliset::btnaddClick()
{
    if (ctr_.AddRange(FromQDate(dtpstart->date()), FromQDate(dtpend->date()))) FillRangeList();
}

void Tfmscalebiliset::btndelClick()
{
    if (ctr_.DeleteRange(SelectedRow())) FillRangeList();
}

// The list is not rebuilt here, so the row stays selected and repeated clicks work on the same
// range.
void Tfmscalebiliset::StretchClick(bool stretch) { ctr_.StretchRange(SelectedRow(), stretch); }

void Tfmscalebiliset::btnAllShowClick()
{
    TDateTime first = 0;
    TDateTime last = 0;
    // The controller returns the days through both references; the pickers must take them over,
    // because OK reads the display range from there.
    ctr_.ShowAll(first, last);
    FillRangeList();
    dtpShowStime->setDate(ToQDate(first));
    dtpShowEtime->setDate(ToQDate(last));
}

void Tfmscalebiliset::btnokClick()
{
    // accept does not pass through reject, so the controller's Cancel is not called on this way
    // out.
    ctr_.Ok(FromQDate(dtpShowStime->date()), FromQDate(dtpShowEtime->date()));
    accept();
}

void Tfmscalebiliset::btncancelClick() { reject(); }

void Tfmscalebiliset::reject()
{
    // Runs before the base class ends the dialog, so the controller has already gone back when the
    // dialog reports its result.
    ctr_.Cancel();
    QDialog::reject();
}
