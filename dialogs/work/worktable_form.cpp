/*
 * Builds the work dialog's four pages, shows the controller's fields in their widgets and runs the
 * dialog for the command. A change by the planner goes from the widget's signal into a rule of the
 * fields, and ShowFields then copies the fields back, so a value that a rule forced or refused
 * appears at once. Filling is done with signals blocked, apart from the radio buttons, because a
 * widget set from code would otherwise run its rule as if the planner had typed. The constructor
 * keeps a fixed order: build the pages, let the controller load, show, and connect last. On OK the
 * grid's open editors and the name are handed over first, and the controller decides whether the
 * dialog closes.
 */
#include "dialogs/work/worktable_form.h"

#include "app/document_side.h"
#include "app/exception_display.h"
#include "app/pertfm.h"
#include "app/pertmainfm.h"
#include "app/preferences.h"
#include "core/record_io.h"
#include "dialogs/settings/gantt_style_form.h"
#include "dialogs/work/auto_search_edit_form.h"
#include "dialogs/work/custom_info_form.h"
#include "dialogs/work/flow_line_form.h"
#include "dialogs/work/font_set_form.h"
#include "dialogs/work/up_down_form.h"
#include "dialogs/work/work_group_form.h"
#include "dialogs/work/work_names_form.h"
#include "dialogs/work/work_res_grid_form.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_values.h"
#include "platform/sql_query.h"
#include "wordbook/pert_wordbook.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFontDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>

#include <cmath>

namespace {

// The maker lives in a function-local static and is returned by reference, so that
// SetNameEditMaker can replace it in place. While it is empty, BuildMainPage creates a plain
// TZkEditAutoSch.
Tworktablefm::TNameEditMaker& NameEditMaker()
{
    static Tworktablefm::TNameEditMaker maker;
    return maker;
}

UnicodeString U(const QString& text) { return text.toStdU16String(); }

// An hour picker shows only the hour: a new hour keeps the day and the minutes
// and seconds the value held.
TDateTime WithHour(TDateTime old, int hour)
{
    // Day 100 at 12:30 has 45000 seconds in its day and 1800 of them beyond the full hour; with
    // hour 9 the result is 100 + (32400 + 1800) / 86400, which is day 100 at 09:30.
    const double seconds = (old - std::floor(old)) * 86400.0;
    // Rounding comes before the remainder because a day fraction is rarely exact: 12:00 could come
    // out as 43199.9999 seconds, whose remainder is almost a whole hour instead of 0.
    const double rest = std::fmod(std::round(seconds), 3600.0);
    return std::floor(old) + (hour * 3600.0 + rest) / 86400.0;
}

QLabel* Label(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    return l;
}

// Returns the widget with its own type, so that it can be created, placed and stored in a member
// in one expression. The coordinates are relative to the widget's parent.
template <class W>
W* Place(W* widget, int x, int y, int w, int h)
{
    widget->setGeometry(x, y, w, h);
    return widget;
}

QDateEdit* DatePicker(QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setDisplayFormat(QStringLiteral("yyyy年MM月dd日"));
    // Only dates a seconds value can hold.
    d->setDateRange(QDate(1901, 12, 14), QDate(2038, 1, 18));
    return d;
}

QTimeEdit* HourPicker(QWidget* parent)
{
    auto* t = new QTimeEdit(parent);
    t->setDisplayFormat(QStringLiteral("HH时"));
    return t;
}

} // namespace

// Returns the maker that was set before, so that the caller can put it back. A new maker affects
// only forms constructed afterwards, since the name edit is made once, in BuildMainPage.
Tworktablefm::TNameEditMaker Tworktablefm::SetNameEditMaker(TNameEditMaker maker)
{
    TNameEditMaker previous = std::move(NameEditMaker());
    NameEditMaker() = std::move(maker);
    return previous;
}

// The controller is used in place and cannot be copied: the grid and the signal handlers work on
// its members directly, so it must outlive the form.
Tworktablefm::Tworktablefm(TWorktablefmCtr& controller, QWidget* parent) : QDialog(parent), ctr_(controller)
{
    setWindowTitle(ToQString(ctr_.GetCaption()));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Every control sits at absolute pixel positions, so the window size and the font's pixel size
    // are fixed together. The tabs end at 318 and the buttons take 324 to 349 of the 354 pixels.
    setFixedSize(550, 354);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(13);
    setFont(f);
    workpage = Place(new QTabWidget(this), 0, 0, 550, 318);
    auto* main = new QWidget;
    auto* res = new QWidget;
    auto* info = new QWidget;
    auto* settings = new QWidget;
    workpage->addTab(main, QStringLiteral("主要信息"));
    workpage->addTab(res, QStringLiteral("分配资源"));
    workpage->addTab(info, QStringLiteral("自定义信息"));
    workpage->addTab(settings, QStringLiteral("工作设置"));
    BuildMainPage(main);
    BuildResourcePage(res);
    BuildCustomInfoPage(info);
    BuildSettingsPage(settings);
    okbtn = Place(new QPushButton(QStringLiteral("确定"), this), 370, 324, 75, 25);
    btncancel = Place(new QPushButton(QStringLiteral("取消"), this), 460, 324, 75, 25);
    okbtn->setDefault(true);

    // The widgets exist by now but are not connected, so loading the values runs none of the
    // planner's rules.
    ctr_.SetUpForm();
    // The name box is filled once: afterwards it holds what the planner typed,
    // an emptied name included, and OK takes it from there.
    {
        const QSignalBlocker block(NameEdit);
        NameEdit->setText(ToQString(ctr_.Fields.Name));
    }
    // The grid was built before its rows were loaded.
    ResourceGrid->Refresh();
    // The page is chosen before Connect, so the handler of a page change does not run for it; the
    // call of PageShown at the end does that work once for the opening page.
    workpage->setCurrentIndex(ctr_.GetStartPage());
    ShowFields();
    Connect();
    PageShown();
}

void Tworktablefm::BuildMainPage(QWidget* page)
{
    auto* box = Place(new QGroupBox(QStringLiteral("基本信息："), page), 8, 4, 526, 276);
    Label(box, QStringLiteral("工作名称："), 16, 26);
    NameEdit = NameEditMaker() ? NameEditMaker()(box) : new TZkEditAutoSch(box);
    NameEdit->SetBoundsRect(83, 22, 419, 42);
    btnworkname = Place(new QToolButton(box), 442, 22, 21, 21);
    btnworkname->setToolTip(QStringLiteral("工作字典(按Shif单击按键加入字典)"));
    btnworkname->setText(QStringLiteral("…")); // the dictionary: a button without a glyph reads as broken
    Label(box, QStringLiteral("持续时间："), 16, 60);
    // Each up-down sits at the right end of its edit's place.
    edtWorkdur = Place(new QLineEdit(box), 83, 56, 46, 21);
    // The edit takes at most six digits, so 999999 days is the longest duration that can be typed.
    // The validator also lets the empty text through, which the duration's rule then turns into
    // "0".
    edtWorkdur->setMaxLength(6);
    edtWorkdur->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtWorkdur));
    ud1 = Place(new TUpDown(box, edtWorkdur), 129, 56, 14, 21);
    ud1->SetRange(0, 2147483647);
    Label(box, QStringLiteral("天"), 148, 60);
    dtpWorkdur = Place(HourPicker(box), 166, 56, 60, 21);
    // The button has the same rectangle as the hour picker and is created after it, so it lies on
    // top and covers it. A click hides the button and uncovers the picker.
    btnHour = Place(new QPushButton(QStringLiteral("小时"), box), 166, 56, 60, 21);
    Label(box, QStringLiteral("工作类型："), 260, 60);
    typecob = Place(new QComboBox(box), 330, 56, 120, 21);
    // Being editable lets the box show a type that is not in its list: setCurrentText puts any
    // text into an editable box, but would ignore an unknown one otherwise.
    typecob->setEditable(true);
    typecob->addItems({QStringLiteral("实工作"), QStringLiteral("虚工作"), QStringLiteral("里程碑"),
                       QStringLiteral("辅助工作"), QStringLiteral("挂起工作"), QStringLiteral("工作间隙"),
                       QStringLiteral("其它工作")});
    Label(box, QStringLiteral("开始时间："), 16, 94);
    WorkstartDateEdt = Place(DatePicker(box), 83, 90, 130, 21);
    WorkstartTimeEdt = Place(HourPicker(box), 218, 90, 60, 21);
    Label(box, QStringLiteral("完成时间："), 16, 128);
    WorkendDateEdt = Place(DatePicker(box), 83, 124, 130, 21);
    WorkendTimeEdt = Place(HourPicker(box), 218, 124, 60, 21);
    auto* amount = Place(new QGroupBox(QStringLiteral("工程量信息："), box), 8, 160, 250, 100);
    Label(amount, QStringLiteral("工程量："), 10, 30);
    gcledit = Place(new QLineEdit(amount), 70, 26, 150, 21);
    Label(amount, QStringLiteral("单位："), 10, 64);
    gcldwcob = Place(new QComboBox(amount), 70, 60, 150, 21);
    gcldwcob->setEditable(true);
    for (const char* unit : {"m3", "m2", "t", "kg", "m", "座", "个", "台次", "台", "站"})
        gcldwcob->addItem(QString::fromUtf8(unit));
    auto* done = Place(new QGroupBox(QStringLiteral("完成情况："), box), 268, 160, 250, 100);
    Label(done, QStringLiteral("完成率："), 10, 30);
    edtfinishbili = Place(new QLineEdit(done), 70, 26, 66, 21);
    ud2 = Place(new TUpDown(done, edtfinishbili), 136, 26, 14, 21);
    // The lower end is -1 and not 0 because -1 stands for no completion, as opposed to work that
    // is reported at 0 percent.
    ud2->SetRange(-1, 100);
    Label(done, QStringLiteral("%"), 156, 30);
    Label(done, QStringLiteral("还剩"), 10, 64);
    edtShengyuTime = Place(new QLineEdit(done), 70, 60, 66, 21);
    udShengyu = Place(new TUpDown(done, edtShengyuTime), 136, 60, 14, 21);
    udShengyu->SetRange(-1, 2147483647);
    udShengyu->SetPosition(-1);
    Label(done, QStringLiteral("天完成"), 156, 64);
    // eventFilter reads NameEdit on every event it gets, so no filter may be installed before the
    // name edit has been created above.
    edtShengyuTime->installEventFilter(this);
}

void Tworktablefm::BuildResourcePage(QWidget* page)
{
    Label(page, QStringLiteral("工作名称："), 8, 8);
    lblWorkname = Label(page, QString(), 80, 8);
    QFont bold = lblWorkname->font();
    bold.setBold(true);
    bold.setUnderline(true);
    lblWorkname->setFont(bold);
    lblWorkname->setMinimumWidth(400);
    ResourceGrid = Place(new TGridWorkres(ctr_.ResourceRows, page), 4, 30, 536, 225);
    btnAdddresgridrow = Place(new QPushButton(QStringLiteral("增加行"), page), 360, 262, 75, 25);
    btnDelresgridrow = Place(new QPushButton(QStringLiteral("删除行"), page), 450, 262, 75, 25);
}

void Tworktablefm::BuildCustomInfoPage(QWidget* page)
{
    auto* box = Place(new QGroupBox(QStringLiteral("自定义信息："), page), 8, 4, 526, 276);
    sgWorkinf = Place(new QTableWidget(box), 10, 22, 411, 218);
    sgWorkinf->verticalHeader()->setVisible(false);
    sgWorkinf->verticalHeader()->setDefaultSectionSize(21);
    // The drop-down is a child of the group box and not of the table, which is why
    // ShowCustomInfoCombo has to convert the cell's position and why scrolling has to hide it.
    cbbCusworkinf = new QComboBox(box);
    cbbCusworkinf->setEditable(true);
    // The built-in completer would extend a typed text to a listed value, and each change of the
    // text is written into the cell. With "AB" in the list, typing "A" could then store "AB".
    cbbCusworkinf->setCompleter(nullptr);
    cbbCusworkinf->hide();
    butCusworkinf = Place(new QPushButton(QStringLiteral("自定义信息"), box), 430, 22, 85, 25);
}

void Tworktablefm::BuildSettingsPage(QWidget* page)
{
    auto* names = Place(new QGroupBox(QStringLiteral("网络图工作名称设置"), page), 8, 4, 260, 276);
    auto* position = Place(new QGroupBox(QStringLiteral("名称位置"), names), 8, 20, 120, 200);
    const char* positions[] = {"自动",       "按线长居中", "按线长居左", "按线长居右",
                               "按节点居中", "按节点居左", "按节点居右"};
    // A button's index is the stored NamePosition, so the order of the captions must not change.
    // Radio buttons exclude each other within one parent, so the position and placement groups
    // need separate boxes.
    for (int i = 0; i < 7; ++i)
        nameptr[i] = Place(new QRadioButton(QString::fromUtf8(positions[i]), position), 8, 20 + 25 * i, 108, 20);
    auto* placement = Place(new QGroupBox(QStringLiteral("放置方式"), names), 134, 20, 118, 80);
    placemode[0] = Place(new QRadioButton(QStringLiteral("自动竖起"), placement), 8, 22, 100, 20);
    placemode[1] = Place(new QRadioButton(QStringLiteral("始终平行"), placement), 8, 48, 100, 20);
    auto* lines = Place(new QGroupBox(QStringLiteral("自定义网络图工作线条"), page), 276, 4, 258, 276);
    worklinewidthckb = Place(new QCheckBox(QStringLiteral("工作线宽度"), lines), 8, 24, 100, 20);
    worklinewidthcob = Place(new QComboBox(lines), 120, 22, 60, 21);
    // Item index i stands for a width of i + 1 pixels; ShowLineSample relies on that.
    for (int i = 1; i <= 9; ++i) worklinewidthcob->addItem(QString::number(i));
    worklinestyleckb = Place(new QCheckBox(QStringLiteral("工作线样式"), lines), 8, 54, 100, 20);
    worklinestylecob = Place(new QComboBox(lines), 120, 52, 60, 21);
    worklinestylecob->addItems({QStringLiteral("实线"), QStringLiteral("虚线")});
    // The check box has no text because the button beside it names the setting. The button only
    // chooses the colour; the flag that the controller reads is set by the box alone. The custom
    // font below works the same way.
    worklineclckb = Place(new QCheckBox(lines), 8, 84, 20, 20);
    btnLineColor = Place(new QPushButton(QStringLiteral("工作线颜色"), lines), 28, 82, 86, 23);
    pnlworkpencl = Place(new QFrame(lines), 120, 84, 60, 20);
    workpensp = Place(new QFrame(pnlworkpencl), 1, 9, 58, 1);
    // The sample lies on the chart's own background, in print colours when the
    // screen shows those.
    if (Tpertgra* plan = ctr_.TargetPlan) {
        const TColor back =
            plan->GetBackgroundColor(plan->ScreenUsesPrintColors() ? kOutputScreenPrintColors : kOutputScreen);
        // A plain frame does not paint its palette's window colour unless it is told to fill its
        // background. Without a target plan the panel keeps the dialog's colours.
        pnlworkpencl->setAutoFillBackground(true);
        QPalette colours = pnlworkpencl->palette();
        colours.setColor(QPalette::Window, ToQColor(back));
        pnlworkpencl->setPalette(colours);
    }
    chkCustomNameWidth = Place(new QCheckBox(QStringLiteral("里程碑宽度"), lines), 8, 118, 100, 20);
    edtCustomNameWidth = Place(new QLineEdit(lines), 120, 116, 60, 21);
    customckb = Place(new QCheckBox(lines), 8, 152, 20, 20);
    fontsetbtn = Place(new QPushButton(QStringLiteral("自定义工作字体"), lines), 28, 150, 120, 23);
    chkGanttStyle = Place(new QCheckBox(lines), 8, 186, 20, 20);
    butGanttStyle = Place(new QPushButton(QStringLiteral("自定义横道图工作样式"), lines), 28, 184, 150, 23);
}

void Tworktablefm::Connect()
{
    // The handlers below capture this reference, which names the controller's own fields and not a
    // local copy, so they stay valid after Connect returns.
    TWorktableFields& f = ctr_.Fields;
    // Each change runs the field's rule, then the form shows the fields again.
    auto after = [this](auto rule) {
        // The rule is captured by value because the connection lives on after this call. Any
        // signal arguments are passed through, so one wrapper serves signals with different
        // parameters.
        return [this, rule](auto&&... args) {
            rule(args...);
            ShowFields();
        };
    };
    // An emptied edit holds "0", selected, so that the next key replaces it.
    connect(edtWorkdur, &QLineEdit::textEdited, this, [&f, this](const QString& t) {
        // Clearing the edit makes the rule store "0" and also sets the hours to zero. The
        // selection has to come after ShowFields, whose setText drops it; the next key 7 then
        // gives "7" and not "07".
        f.UserSetDurationText(U(t));
        ShowFields();
        if (t.isEmpty()) edtWorkdur->selectAll();
    });
    connect(dtpWorkdur, &QTimeEdit::timeChanged, this,
            after([&f](const QTime& t) { f.UserSetDurationHours(WithHour(f.DurationHours, t.hour())); }));
    connect(btnHour, &QPushButton::clicked, btnHour, &QWidget::hide);
    // The picker delivers a bare day, which loses nothing: the start moment is put together from
    // the day of StartDate and the hours of StartTime. The finish fields are split in the same
    // way.
    connect(WorkstartDateEdt, &QDateEdit::dateChanged, this,
            after([&f](const QDate& d) { f.UserSetStartDate(FromQDate(d)); }));
    connect(WorkstartTimeEdt, &QTimeEdit::timeChanged, this,
            after([&f](const QTime& t) { f.UserSetStartTime(WithHour(f.StartTime, t.hour())); }));
    // The finish runs the opposite way to the start. A new start keeps the duration and moves the
    // finish, while a new finish keeps the start and changes the duration. A finish before the
    // start is refused with a message and calculated again from the duration.
    connect(WorkendDateEdt, &QDateEdit::dateChanged, this,
            after([&f](const QDate& d) { f.UserSetFinishDate(FromQDate(d)); }));
    connect(WorkendTimeEdt, &QTimeEdit::timeChanged, this,
            after([&f](const QTime& t) { f.UserSetFinishTime(WithHour(f.FinishTime, t.hour())); }));
    connect(typecob, &QComboBox::currentTextChanged, this, after([&f](const QString& t) { f.UserSetType(U(t)); }));
    connect(gcledit, &QLineEdit::textEdited, this, [&f, this](const QString& t) {
        f.UserSetQuantity(U(t));
        ShowFields();
        if (t.isEmpty()) gcledit->selectAll();
    });
    // The unit has no rule and affects no other field, so the fields need not be shown again.
    connect(gcldwcob, &QComboBox::currentTextChanged, this, [&f](const QString& t) { f.UnitText = U(t); });
    connect(edtfinishbili, &QLineEdit::textEdited, this, after([&f](const QString& t) { f.UserSetCompletion(U(t)); }));
    // While the planner types, an empty text or a lone "-" is tolerated as the beginning of a
    // number. Only when the edit is finished does it become "-1", which leaves the whole duration
    // as remaining.
    connect(edtfinishbili, &QLineEdit::editingFinished, this, after([&f] { f.UserLeaveCompletion(); }));
    // The remaining days work back on the completion: of 10 days with 4 left, (10 - 4) / 10 gives
    // 60 percent. With all 10 left the share is 0, which is stored as -1, not started.
    connect(edtShengyuTime, &QLineEdit::textEdited, this, after([&f](const QString& t) { f.UserSetRemaining(U(t)); }));
    // An up-down's step is a change of its edit, with the edit's rule.
    auto stepped = [after](QLineEdit* edit, auto rule) { return after([edit, rule](int) { rule(U(edit->text())); }); };
    connect(ud1, &TUpDown::Changed, this,
            stepped(edtWorkdur, [&f](const UnicodeString& t) { f.UserSetDurationText(t); }));
    connect(ud2, &TUpDown::Changed, this,
            stepped(edtfinishbili, [&f](const UnicodeString& t) { f.UserSetCompletion(t); }));
    connect(udShengyu, &TUpDown::Changed, this,
            stepped(edtShengyuTime, [&f](const UnicodeString& t) { f.UserSetRemaining(t); }));
    connect(butGanttStyle, &QPushButton::clicked, this, &Tworktablefm::butGanttStyleClick);
    // The names button acts on the release, where the Shift state is known.
    btnworkname->installEventFilter(this);
    NameEdit->installEventFilter(this);
    NameEdit->PopupForm->installEventFilter(this);
    gcledit->installEventFilter(this);
    edtCustomNameWidth->installEventFilter(this);
    edtfinishbili->installEventFilter(this);
    edtWorkdur->installEventFilter(this);
    // A switch emits toggled twice, once for the button that goes off and once for the one that
    // goes on; only the latter may write its index.
    for (int i = 0; i < 7; ++i)
        connect(nameptr[i], &QRadioButton::toggled, this, [&f, i](bool on) {
            if (on) f.NamePosition = i;
        });
    for (int i = 0; i < 2; ++i)
        connect(placemode[i], &QRadioButton::toggled, this, [&f, i](bool on) {
            if (on) f.Placement = i;
        });
    connect(worklinewidthckb, &QCheckBox::toggled, this, [&f](bool on) { f.CustomLineWidth = on; });
    connect(worklinestyleckb, &QCheckBox::toggled, this, [&f](bool on) { f.CustomLineStyle = on; });
    connect(worklineclckb, &QCheckBox::toggled, this, [&f](bool on) { f.CustomLineColor = on; });
    connect(chkCustomNameWidth, &QCheckBox::toggled, this, [&f](bool on) { f.MilestoneWidthChecked = on; });
    connect(customckb, &QCheckBox::toggled, this, [&f](bool on) { f.CustomFont = on; });
    connect(chkGanttStyle, &QCheckBox::toggled, this, [&f](bool on) { f.OwnBarStyle = on; });
    connect(worklinewidthcob, &QComboBox::currentIndexChanged, this, after([&f](int i) { f.LineWidthIndex = i; }));
    connect(worklinestylecob, &QComboBox::currentTextChanged, this,
            after([&f](const QString& t) { f.LineStyleText = U(t); }));
    connect(edtCustomNameWidth, &QLineEdit::textEdited, this, [&f, this](const QString& t) {
        // A refused text leaves the field unchanged, and ShowFields puts the field's text back:
        // typing "a" after "12" shows "12" again.
        const bool taken = f.UserSetMilestoneWidth(U(t));
        ShowFields();
        if (taken && t.isEmpty()) edtCustomNameWidth->selectAll();
    });
    connect(btnLineColor, &QPushButton::clicked, this, &Tworktablefm::btnLineColorClick);
    connect(fontsetbtn, &QPushButton::clicked, this, &Tworktablefm::fontsetbtnClick);
    connect(btnAdddresgridrow, &QPushButton::clicked, this, [this] {
        ResourceGrid->AddRow();
        ResourceGrid->setFocus();
    });
    connect(btnDelresgridrow, &QPushButton::clicked, this, [this] {
        ResourceGrid->DeleteCurrentRow();
        ResourceGrid->setFocus();
    });
    // Two signals are needed: clicking the cell that is already current does not change the
    // current cell, yet it must bring back a drop-down that scrolling has hidden.
    connect(sgWorkinf, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { ShowCustomInfoCombo(row, column); });
    connect(sgWorkinf, &QTableWidget::cellClicked, this, &Tworktablefm::ShowCustomInfoCombo);
    connect(sgWorkinf->verticalScrollBar(), &QScrollBar::valueChanged, cbbCusworkinf, &QWidget::hide);
    connect(sgWorkinf->horizontalScrollBar(), &QScrollBar::valueChanged, cbbCusworkinf, &QWidget::hide);
    connect(cbbCusworkinf, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // Table row r is grid row r + 1, because grid row 0 holds the titles. A grid of four rows
        // therefore accepts table rows 0 to 2, and the row is -1 while the table has no current
        // cell.
        const int row = sgWorkinf->currentRow();
        if (row < 0 || row + 1 >= ctr_.CustomInfo.GetRowCount()) return;
        ctr_.CustomInfo.Cells[static_cast<std::size_t>(row) + 1][2] = U(text);
        if (QTableWidgetItem* item = sgWorkinf->item(row, 2)) item->setText(text);
    });
    connect(butCusworkinf, &QPushButton::clicked, this, &Tworktablefm::butCusworkinfClick);
    connect(workpage, &QTabWidget::currentChanged, this, [this] {
        okbtn->setDefault(true);
        PageShown();
    });
    connect(okbtn, &QPushButton::clicked, this, &Tworktablefm::okbtnClick);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Handles what the widgets' signals do not tell: Shift on the names button, entering and leaving
// an edit, and keys that must be caught before the edit or the dialog acts on them. Returning true
// swallows the event; everything else goes on to the base class.
bool Tworktablefm::eventFilter(QObject* watched, QEvent* event)
{
    TWorktableFields& f = ctr_.Fields;
    if (watched == btnworkname && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A release outside the button does nothing, so the planner can still back out by dragging
        // away.
        if (btnworkname->rect().contains(mouse->position().toPoint()))
            btnworknameMouseUp(mouse->modifiers().testFlag(Qt::ShiftModifier));
    }
    // The pop-up of the name edit takes the focus while the planner is still
    // typing; the name box is left when the focus goes elsewhere, from the box
    // or from its open pop-up (a click anywhere else closes it).
    if (watched == NameEdit && event->type() == QEvent::FocusOut && !NameEdit->PopupOpen())
        NameEditExit(NameEdit->text());
    // With the pop-up open, the text being typed is in the pop-up's own edit, so the name is taken
    // from there and not from the box.
    if (watched == NameEdit->PopupForm && event->type() == QEvent::WindowDeactivate && NameEdit->PopupOpen())
        NameEditExit(NameEdit->PopupEdit->text());
    // One LastValidText serves all three edits, which is enough because only one of them has the
    // focus at a time. It must be noted on entering, before the first key changes the field.
    if (event->type() == QEvent::FocusIn) {
        if (watched == gcledit) f.UserEnterQuantity();
        else if (watched == edtfinishbili) f.UserEnterCompletion();
        else if (watched == edtCustomNameWidth) f.UserEnterMilestoneWidth();
    }
    // A message box or a pop-up taking the activation does not leave the edit.
    if (event->type() == QEvent::FocusOut && (watched == gcledit || watched == edtCustomNameWidth)) {
        // The quantity's rule opens its message before it restores the text. If the focus lost to
        // that message counted as leaving, the same bad text would be judged again and a second
        // message would open. The completion is not handled here, since its editingFinished signal
        // covers leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == gcledit) f.UserLeaveQuantity();
            else f.UserLeaveMilestoneWidth();
            ShowFields();
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && watched == edtWorkdur) {
            edtWorkdur->undo();
            f.UserSetDurationText(U(edtWorkdur->text()));
            ShowFields();
            // Escape has to stop here, because QDialog would take it as a cancel and close the
            // whole dialog.
            return true;
        }
        if (key->key() == Qt::Key_Escape && (watched == gcledit || watched == edtfinishbili)) {
            if (watched == gcledit) f.UserEscapeQuantity();
            else f.UserEscapeCompletion();
            ShowFields();
            return true;
        }
        // Keys without a text, such as the arrows, and Backspace go straight to the edit. For the
        // others the first character decides: with "2.5" in the edit a second point is swallowed.
        if (watched == edtShengyuTime && !key->text().isEmpty() && key->key() != Qt::Key_Backspace) {
            // The Chinese full stop is the decimal point; only digits and one point pass.
            const QString typed = key->text() == QStringLiteral("。") ? QStringLiteral(".") : key->text();
            const QChar c = typed.at(0);
            const bool point = c == u'.' && !edtShengyuTime->text().contains(u'.');
            if (!(c.isDigit() || point)) return true;
            // The typed character differs from the one to insert, so the point is inserted by
            // hand, the rule is run on the result, and the key is consumed to keep the full stop
            // out of the edit.
            if (typed != key->text()) {
                edtShengyuTime->insert(typed);
                f.UserSetRemaining(U(edtShengyuTime->text()));
                ShowFields();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Only looks up the unit that belongs to the name; the name itself is not stored in the fields
// here, because OK reads it from the box.
void Tworktablefm::NameEditExit(const QString& name)
{
    // The message of a failed lookup takes the activation from the pop-up:
    // that is no second leaving.
    if (leavingName_) return;
    leavingName_ = true;
    // A dictionary the database cannot read is said; the unit stays as it was.
    RunGuarded([&] { ctr_.NameEditExit(U(name)); });
    // Cleared only after the lookup and its possible message are over, so that the next real
    // leaving counts again. ShowFields then puts a unit found in the dictionary into the unit box.
    leavingName_ = false;
    ShowFields();
}

// Copies the fields into the widgets without changing a value. The blockers matter for
// correctness: an unblocked finish picker, for instance, would run ApplyFinishChange and rewrite
// the duration that the finish was calculated from.
void Tworktablefm::ShowFields()
{
    // A nested call has nothing to add, since the running one is already showing the same fields.
    if (showing_) return;
    showing_ = true;
    const TWorktableFields& f = ctr_.Fields;
    auto setText = [](QLineEdit* edit, const UnicodeString& text) {
        const QSignalBlocker block(edit);
        // An equal text is left alone on purpose. setText moves the cursor to the end and clears
        // the undo history, which would disturb typing in the middle of a number and the undo that
        // Escape uses in the duration edit.
        if (edit->text() != ToQString(text)) edit->setText(ToQString(text));
    };
    setText(edtWorkdur, f.DurationText);
    setText(gcledit, f.QuantityText);
    setText(edtfinishbili, f.CompletionText);
    setText(edtShengyuTime, f.RemainingText);
    setText(edtCustomNameWidth, f.MilestoneWidthText);
    auto setTime = [](QTimeEdit* edit, TDateTime value) {
        const QSignalBlocker block(edit);
        edit->setTime(ToQTime(value));
    };
    auto setDate = [](QDateEdit* edit, TDateTime value) {
        const QSignalBlocker block(edit);
        edit->setDate(ToQDate(value));
    };
    setTime(dtpWorkdur, f.DurationHours);
    setDate(WorkstartDateEdt, f.StartDate);
    setTime(WorkstartTimeEdt, f.StartTime);
    setDate(WorkendDateEdt, f.FinishDate);
    setTime(WorkendTimeEdt, f.FinishTime);
    {
        const QSignalBlocker a(typecob), b(gcldwcob), c(worklinewidthcob), d(worklinestylecob);
        if (typecob->currentText() != ToQString(f.TypeText)) typecob->setCurrentText(ToQString(f.TypeText));
        if (gcldwcob->currentText() != ToQString(f.UnitText)) gcldwcob->setCurrentText(ToQString(f.UnitText));
        worklinewidthcob->setCurrentIndex(f.LineWidthIndex);
        worklinestylecob->setCurrentText(ToQString(f.LineStyleText));
    }
    // The signals are switched off and on by hand, so nothing between the two loops may leave the
    // function; the check boxes would stay silent and their flags would no longer follow the
    // planner.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{worklinewidthckb, worklinestyleckb, worklineclckb,
                                                                      chkCustomNameWidth, customckb, chkGanttStyle})
        b->blockSignals(true);
    worklinewidthckb->setChecked(f.CustomLineWidth);
    worklinestyleckb->setChecked(f.CustomLineStyle);
    worklineclckb->setChecked(f.CustomLineColor);
    chkCustomNameWidth->setChecked(f.MilestoneWidthChecked);
    customckb->setChecked(f.CustomFont);
    chkGanttStyle->setChecked(f.OwnBarStyle);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{worklinewidthckb, worklinestyleckb, worklineclckb,
                                                                      chkCustomNameWidth, customckb, chkGanttStyle})
        b->blockSignals(false);
    // The clamp only keeps the array index in range: a position of 9 checks button 6. These calls
    // are not blocked, but a handler that runs merely writes the index of the button just checked.
    nameptr[std::clamp(f.NamePosition, 0, 6)]->setChecked(true);
    placemode[std::clamp(f.Placement, 0, 1)]->setChecked(true);
    ShowLineSample();
    ShowCustomInfo();
    showing_ = false;
}

void Tworktablefm::ShowLineSample()
{
    const TWorktableFields& f = ctr_.Fields;
    const int width = f.LineWidthIndex + 1;
    const QString style = f.LineStyleText == u"虚线" ? QStringLiteral("dotted") : QStringLiteral("solid");
    // Centres the line in the 20 pixel high panel: width 1 starts at 10 - 0 = 10, width 9 at 10 -
    // 4 = 6. The sample shows the chosen values whether or not their boxes are ticked.
    workpensp->setGeometry(1, std::max(0, 10 - width / 2), 58, width);
    workpensp->setStyleSheet(
        QStringLiteral("border-top: %1px %2 %3;").arg(width).arg(style, ToQColor(f.LineColor).name()));
}

// Mirrors the controller's grid, whose row 0 holds the column titles and becomes the table's
// header, so the table has one row fewer. Cells that already exist are reused and only a changed
// text is written. The blocker keeps a change of the row count from opening the drop-down.
void Tworktablefm::ShowCustomInfo()
{
    const TStringGridData& grid = ctr_.CustomInfo;
    const QSignalBlocker block(sgWorkinf);
    sgWorkinf->setColumnCount(3);
    sgWorkinf->setRowCount(grid.GetRowCount() - 1);
    for (int c = 0; c < 3; ++c) {
        sgWorkinf->setHorizontalHeaderItem(c,
                                           new QTableWidgetItem(ToQString(grid.Cells[0][static_cast<std::size_t>(c)])));
        sgWorkinf->setColumnWidth(c, grid.ColWidths[static_cast<std::size_t>(c)]);
        for (int r = 1; r < grid.GetRowCount(); ++r) {
            const QString text = ToQString(grid.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            QTableWidgetItem* item = sgWorkinf->item(r - 1, c);
            if (!item) {
                item = new QTableWidgetItem;
                // The values are typed in the drop-down laid over the cell.
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                // The first two columns take the dialog's own background to show that they are not
                // for typing; only column 2 holds values.
                if (c < 2) item->setBackground(palette().window());
                sgWorkinf->setItem(r - 1, c, item);
            }
            if (item->text() != text) item->setText(text);
        }
    }
}

void Tworktablefm::ShowCustomInfoCombo(int row, int column)
{
    // Only the value column opens the drop-down. Emptying the table can also report a current cell
    // of -1, which must end here before a cell is looked up.
    if (column != 2 || row < 0) return;
    const QRect cell = sgWorkinf->visualItemRect(sgWorkinf->item(row, column));
    // The cell's rectangle is relative to the table's viewport, while the drop-down is placed in
    // the table's parent.
    const QPoint at = sgWorkinf->viewport()->mapTo(sgWorkinf->parentWidget(), cell.topLeft());
    cbbCusworkinf->setGeometry(at.x() + 1, at.y() + 1, cell.width(), cell.height());
    // Clearing and refilling would emit editTextChanged, whose handler writes into the current
    // row. Without the blocker, opening the drop-down would wipe the very value it is about to
    // show.
    const QSignalBlocker block(cbbCusworkinf);
    cbbCusworkinf->clear();
    for (const UnicodeString& value : ctr_.GetCustomInfoValues(row + 1)) cbbCusworkinf->addItem(ToQString(value));
    cbbCusworkinf->setEditText(ToQString(ctr_.CustomInfo.Cells[static_cast<std::size_t>(row) + 1][2]));
    cbbCusworkinf->show();
    cbbCusworkinf->raise();
    cbbCusworkinf->setFocus();
}

void Tworktablefm::PageShown()
{
    okbtn->setDefault(true);
    if (workpage->currentIndex() == 0) NameEdit->setFocus();
    if (workpage->currentIndex() == 1) {
        // Enter stays in the grid.
        okbtn->setDefault(false);
        // Push buttons in a dialog are auto-default, so a cleared default could come back with the
        // focus. The first line of this method makes OK the default again when another page is
        // shown.
        okbtn->setAutoDefault(false);
        // The name may have been retyped on the first page, and nothing else keeps this label in
        // step with it.
        lblWorkname->setText(NameEdit->text());
        ResourceGrid->setFocus();
    }
}

void Tworktablefm::butCusworkinfClick()
{
    TfmCusworkinf titles(ctr_.RootPlan, this);
    titles.exec();
    // The flag is only ever set here, so opening the titles a second time without a change does
    // not lose the first change.
    if (titles.Controller().IsChanged()) ctr_.TitlesChanged = true;
    // The values typed so far are kept in a temporary work data and loaded back after the titles
    // may have changed, so the plan's own work stays untouched until OK.
    Tworkdata kept;
    ctr_.StoreCustomInfo(kept);
    ctr_.LoadCustomInfo(kept);
    cbbCusworkinf->hide();
    // Dropping every row also drops the cells and the current row, so that ShowCustomInfo builds
    // the table afresh from the changed grid.
    sgWorkinf->setRowCount(0);
    ShowCustomInfo();
}

void Tworktablefm::btnLineColorClick()
{
    const QColor chosen = QColorDialog::getColor(ToQColor(ctr_.Fields.LineColor), this);
    // A cancelled colour dialog returns an invalid colour; the field must then keep its old one.
    if (!chosen.isValid()) return;
    ctr_.Fields.LineColor = RGBColor(chosen.red(), chosen.green(), chosen.blue());
    ShowLineSample();
}

void Tworktablefm::fontsetbtnClick()
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, DialogFontOf(ctr_.Fields.Font.GetFont()), this);
    if (ok) TakeDialogFont(ctr_.Fields.Font.GetFont(), chosen);
}

// A plain click opens the dictionary dialog; with Shift the current name goes into the dictionary,
// without a unit, and no dialog opens.
void Tworktablefm::btnworknameMouseUp(bool shift)
{
    if (!shift) {
        RunWorknameDialog(this);
        return;
    }
    std::int32_t mode = 0;
    TPertInifile().ReadAddMode(mode);
    try {
        AddWorkNameToWordbook({ConvertToStdString(U(NameEdit->text())), "", ""}, 0, mode);
    } catch (const platform::TSqlError&) {
        // Nothing is added to a dictionary that cannot be written; the dialog goes on.
    }
}

void Tworktablefm::butGanttStyleClick()
{
    // The dialog receives a pointer to the controller's bar style and works on it directly, so the
    // result of exec is not needed. Whether the style is used is up to the check box.
    TfmGanttStyleSet styles(this, ctr_.TargetPlan, &ctr_.WorkBarStyle);
    styles.pgcGanttset->setCurrentIndex(0);
    styles.exec();
}

void Tworktablefm::okbtnClick()
{
    // A refused amount stays open on its page, and the dialog with it.
    if (!ResourceGrid->CommitEditors()) {
        workpage->setCurrentIndex(1);
        return;
    }
    // The name must be stored before Ok, which works from the fields and not from the widgets.
    ctr_.Fields.Name = U(NameEdit->text());
    const TWorktableOkResult result = ctr_.Ok();
    // Done even when the dialog is about to close, so that the widgets show whatever values Ok
    // left in the fields.
    ShowFields();
    if (result.Closed) {
        // The dictionaries follow the closing and not the change of the plan: result.Changed is
        // not asked, so an OK that closes without changing the plan adds its names too.
        std::int32_t mode = 0;
        TPertInifile().ReadAddMode(mode);
        ctr_.AddToWordbooks(mode);
        accept();
        return;
    }
    if (ctr_.Fields.DurationText.empty()) edtWorkdur->setFocus();
}

void Tworktablefm::keyPressEvent(QKeyEvent* event)
{
    // On the resource page Enter belongs to the grid, never to OK.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Clearing OK's default is not enough, because QDialog looks for any default button when Enter
    // arrives. Accepting the key here also keeps it from travelling on to a parent.
    if (enter && workpage->currentIndex() == 1) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Accepting and rejecting both pass through here, so the last page is recorded however the dialog
// ends. The caller reads it through GetClosingPage after exec.
void Tworktablefm::done(int result)
{
    closingPage_ = workpage->currentIndex();
    QDialog::done(result);
}

bool TFormCommandDialogs::ShowWorkDialog(TWorktablefmCtr& controller)
{
    TPertInifile preferences;
    // The stored page is applied only when a work is edited, but it is written after every mode:
    // adding a work and closing on the second page makes the next edit open there.
    if (controller.Mode == 7) {
        std::int32_t page = 0;
        preferences.ReadWorktablePage(page);
        controller.SetStoredPage(page);
    }
    // A budget item picked in the active document window fills the dialog,
    // which takes it: the next dialog starts without it.
    QPointer<Tpertfm> document;
    if (Tpertmainfm* main = Tpertmainfm::Instance())
        if (auto* side = dynamic_cast<TPertfmSide*>(main->GetActiveDocument())) document = side->Window();
    // Must be set before the form is constructed, because the constructor runs SetUpForm, which
    // loads the item into the fields.
    if (document) controller.BudgetItem = document->ChosenBudgetData();
    Tworktablefm form(controller, QApplication::activeWindow());
    const bool ok = form.exec() == QDialog::Accepted;
    preferences.WriteWorktablePage(form.GetClosingPage());
    // The controller does not own the item, so its pointer is cleared before the document releases
    // it. The item is given up on cancel as well. The document is held in a QPointer, which turns
    // null if the window is destroyed while exec runs its event loop.
    controller.BudgetItem = nullptr;
    if (document) document->ReleaseChosenBudgetItem();
    return ok;
}

bool TFormCommandDialogs::ShowGroupDialog(Tpertgra& plan) { return RunGroupDialog(plan); }

bool TFormCommandDialogs::ShowFlowLineDialog(Tpertgra& plan)
{
    Tliushuisetfm dialog(&plan, QApplication::activeWindow());
    // Only an accepted dialog counts as done; any other way of closing it returns false to the
    // command.
    return dialog.exec() == QDialog::Accepted;
}
