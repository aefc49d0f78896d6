/*
 * Shows the controller's rest dates beside a month calendar and three shading samples. The
 * constructor builds and connects the widgets, then loads the plan's values into them. Button
 * clicks that change dates go to the controller, and the list widget is refilled from it
 * afterwards, so a list row is also the index of a date there. The selected run of days is kept in
 * selFirst_ and selLast_, because the calendar widget itself knows only one selected date. The
 * sample shapes hold the chosen colours and style until OK reads them back.
 */
#include "dialogs/calendar/rest_day_form.h"

#include "calendar/chart_frame.h"
#include "core/zktime.h"
#include "dialogs/calendar/dialog_dates_form.h"
#include "dialogs/work/brush_style_form.h"
#include "dialogs/work/shape_form.h"
#include "plan/pertgra.h"
#include "platform/qt/qt_canvas.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

Tfmtimeset::Tfmtimeset(QWidget* owner, Tpertgra* plan) : QDialog(owner), plan_(plan)
{
    setWindowTitle(QStringLiteral("休息日设置"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    resize(565, 351);

    monthCalDate = new QCalendarWidget;
    monthCalDate->setFirstDayOfWeek(Qt::Monday);
    monthCalDate->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // No marker on today's date.
    monthCalDate->setDateTextFormat(QDate::currentDate(), QTextCharFormat());
    // The signal comes from the user's clicks; setSelectedDate in SelectDays does not emit it, so
    // the handler is not entered again.
    connect(monthCalDate, &QCalendarWidget::clicked, this, &Tfmtimeset::CalendarClicked);

    Lstdate = new QListWidget;
    Lstdate->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnadd = new QPushButton(QStringLiteral("加入"));
    btndel = new QPushButton(QStringLiteral("除去"));
    btndelall = new QPushButton(QStringLiteral("全部删除"));

    auto* grpsetweek = new QGroupBox(QStringLiteral("自动设置时间"));
    // Only a first filling: LoadFromPlan replaces it with the year of the project start.
    edtyear = new QLineEdit(QStringLiteral("2005"));
    edtyear->setMaximumWidth(50);
    cbbmonth = new QComboBox;
    // The index goes to the controller unchanged, so the entry for all months must stay at 0 and
    // the months at 1 to 12.
    for (const char16_t* m :
         {u"全部", u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九", u"十", u"十一", u"十二"})
        cbbmonth->addItem(QString::fromUtf16(m));
    cbbweek = new QComboBox;
    // WeekdayOfItem turns these indexes into weekday numbers, so a new order here needs the same
    // order in its table.
    for (const char16_t* w : {u"星期日", u"星期六", u"星期五", u"星期四", u"星期三", u"星期二", u"星期一"})
        cbbweek->addItem(QString::fromUtf16(w));
    btnsettime = new QPushButton(QStringLiteral("加入"));
    btndelset = new QPushButton(QStringLiteral("除去"));
    auto* rule = new QHBoxLayout(grpsetweek);
    rule->addWidget(new QLabel(QStringLiteral("设置")));
    rule->addWidget(edtyear);
    rule->addWidget(new QLabel(QStringLiteral("年")));
    rule->addWidget(cbbmonth);
    rule->addWidget(new QLabel(QStringLiteral("月份")));
    rule->addWidget(cbbweek);
    rule->addWidget(new QLabel(QStringLiteral("为休息日")));
    rule->addWidget(btnsettime);
    rule->addWidget(btndelset);

    auto* GroupBox22 = new QGroupBox(QStringLiteral("休息日显示设置"));
    auto* shading = new QHBoxLayout(GroupBox22);
    // The button and the shape are references to member pointers, so each call fills the two
    // members it is given and places the sample right of its button.
    auto addSample = [&](QPushButton*& button, TShape*& shape, const QString& text) {
        button = new QPushButton(text);
        shape = new TShape;
        shape->setFixedSize(40, 20);
        shading->addWidget(button);
        shading->addWidget(shape);
    };
    addSample(btn1, shpshowbrushcl, QStringLiteral("显示填充色"));
    addSample(btn3, shpprintbrushcl, QStringLiteral("打印填充色"));
    addSample(btn2, shpbrushstyle, QStringLiteral("填充样式"));

    btnOk = new QPushButton(QStringLiteral("确定"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"));

    auto* listSide = new QVBoxLayout;
    listSide->addWidget(new QLabel(QStringLiteral("休息时间列表：")));
    listSide->addWidget(Lstdate);
    // Column 0 holds the calendar, column 1 the buttons that move days, and column 2 the list.
    auto* top = new QGridLayout;
    top->addWidget(monthCalDate, 0, 0, 3, 1);
    top->addLayout(listSide, 0, 2, 3, 1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(btnadd);
    middle->addWidget(btndel);
    middle->addWidget(btndelall);
    middle->addStretch();
    top->addLayout(middle, 0, 1, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    // Set on the dialog itself, this layout makes the dialog the parent of the widgets in the
    // nested layouts, and so the one that deletes them.
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(grpsetweek);
    all->addWidget(GroupBox22);
    all->addLayout(buttons);

    connect(btnadd, &QPushButton::clicked, this, &Tfmtimeset::btnaddClick);
    connect(btndel, &QPushButton::clicked, this, &Tfmtimeset::btndelClick);
    connect(btndelall, &QPushButton::clicked, this, &Tfmtimeset::btndelallClick);
    connect(btnsettime, &QPushButton::clicked, this, &Tfmtimeset::btnsettimeClick);
    connect(btndelset, &QPushButton::clicked, this, &Tfmtimeset::btndelsetClick);
    connect(btn1, &QPushButton::clicked, this, [this] { PickShapeColor(shpshowbrushcl); });
    connect(btn3, &QPushButton::clicked, this, [this] { PickShapeColor(shpprintbrushcl); });
    connect(btn2, &QPushButton::clicked, this, [this] { ChooseShapeBrushStyle(shpbrushstyle, clBlack); });
    connect(btnOk, &QPushButton::clicked, this, &Tfmtimeset::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because it writes into the widgets created above.
    LoadFromPlan();
}

void Tfmtimeset::LoadFromPlan()
{
    const TDateTime start = SecondsToDateTime(plan_->GetProjectStart());
    // Days before the project start cannot be picked in the calendar; the weekday rule can still
    // add them.
    const QDate first = std::max(ToQDate(start), kFirstPickerDate);
    // The range must be set before SelectDays, which cuts the run to it.
    monthCalDate->setDateRange(first, kLastPickerDate);
    // The day after the project start is selected first: for a start on 2024-03-01 that is
    // 2024-03-02.
    SelectDays(ToQDate(start + 1), ToQDate(start + 1));
    edtyear->setText(ToQString(FormatDateTime(u"yyyy", start)));
    ctr_.LoadFromPlan(*plan_);
    FillList();
    const Tpertgrid* frame = plan_->GetActiveGrid();
    // The colour samples are painted solid whatever the frame's style is, so that a hatch does not
    // hide the colour.
    shpshowbrushcl->SetBrush(TBrush{frame->ScreenShadeBrush.Color, bsSolid});
    shpprintbrushcl->SetBrush(TBrush{frame->PrintShadeBrush.Color, bsSolid});
    // Only the low 8 bits of the screen brush's style are used. The print brush's own style is not
    // read, and OK gives both brushes the style of this sample.
    shpbrushstyle->SetBrush(TBrush{clBlack, static_cast<TBrushStyle>(frame->ScreenShadeBrush.Style & 0xFF)});
}

void Tfmtimeset::FillList()
{
    // Rebuilding the list also drops the user's row selection.
    Lstdate->clear();
    for (TDateTime d : ctr_.GetDates()) Lstdate->addItem(ToQString(TRestDayCtr::FormatDateEntry(d)));
}

void Tfmtimeset::SelectDays(const QDate& first, const QDate& last)
{
    // Takes the marking off the old run. Before the first call both dates are null; a null date
    // equals itself and stays null in addDays, so without the isValid test the loop would not end.
    for (QDate d = selFirst_; d.isValid() && d <= selLast_; d = d.addDays(1))
        monthCalDate->setDateTextFormat(d, QTextCharFormat());
    // The two days may come in either order: a click on the 10th and a shift-click on the 3rd give
    // the run from the 3rd to the 10th.
    selFirst_ = std::max(std::min(first, last), monthCalDate->minimumDate());
    selLast_ = std::min(std::max(first, last), monthCalDate->maximumDate());
    QTextCharFormat marked;
    marked.setBackground(palette().highlight());
    marked.setForeground(palette().highlightedText());
    for (QDate d = selFirst_; d <= selLast_; d = d.addDays(1)) monthCalDate->setDateTextFormat(d, marked);
    monthCalDate->setSelectedDate(selLast_);
}

void Tfmtimeset::CalendarClicked(const QDate& date)
{
    // A shift-click extends the run from the day clicked before.
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier) SelectDays(selFirst_, date);
    else SelectDays(date, date);
}

void Tfmtimeset::btnaddClick()
{
    // Days of the run that are already listed are passed over, so adding an overlapping run makes
    // no duplicates.
    ctr_.AddDays(FromQDate(selFirst_), FromQDate(selLast_));
    FillList();
}

void Tfmtimeset::btndelClick()
{
    std::vector<int> rows;
    for (int i = 0; i < Lstdate->count(); ++i)
        if (Lstdate->item(i)->isSelected()) rows.push_back(i);
    // With no row selected the controller shows its message and returns false, and the list stays
    // as it is.
    if (ctr_.RemoveRows(rows)) FillList();
}

void Tfmtimeset::btndelallClick()
{
    ctr_.Clear();
    FillList();
}

void Tfmtimeset::btnsettimeClick()
{
    // The year goes over as raw text, since the controller checks it. After a refusal the list is
    // not rebuilt and keeps its selection.
    if (ctr_.AddRule(edtyear->text().toStdU16String(), cbbmonth->currentIndex(), cbbweek->currentIndex())) FillList();
}

void Tfmtimeset::btndelsetClick()
{
    if (ctr_.RemoveRule(edtyear->text().toStdU16String(), cbbmonth->currentIndex(), cbbweek->currentIndex()))
        FillList();
}

void Tfmtimeset::btnOkClick()
{
    // Each sample gives only its own part: the first two their colours, the third its style. The
    // black of the third is not passed on.
    ctr_.Apply(*plan_, shpshowbrushcl->Brush().Color, shpprintbrushcl->Brush().Color, shpbrushstyle->Brush().Style);
    accept();
}

void Tfmtimeset::PickShapeColor(TShape* shape)
{
    // The current colour goes in as the dialog's starting choice and the new one comes back in the
    // same variable. The shape keeps its style.
    TColor color = shape->Brush().Color;
    if (!ExecuteColorDialog(color)) return;
    shape->SetBrush(TBrush{color, shape->Brush().Style});
}

bool Tfmtimeset::ExecuteColorDialog(TColor& color)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(color), this);
    // A cancelled dialog returns an invalid colour; leaving here keeps the caller's colour
    // unchanged.
    if (!chosen.isValid()) return false;
    color = RGBColor(chosen.red(), chosen.green(), chosen.blue());
    return true;
}
