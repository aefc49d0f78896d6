/*
 * Binds the input widgets for a custom resource to a controller that holds the actual values. The
 * first show has the controller read the plan, then puts its dates, lists and texts into the
 * widgets. After that a change is copied to the controller, which may correct or complete the
 * texts, and ShowTexts writes the outcome back with signals blocked, so that no handler answers
 * its own output. OK copies the texts once more, lets the controller check and store, and closes
 * only on success.
 */
#include "dialogs/resources/custom_resource_form.h"

#include "dialogs/work/worktable_form.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString Q(const UnicodeString& text) { return QString::fromStdU16String(text); }
UnicodeString U(const QString& text) { return text.toStdU16String(); }

// Day 0 of TDateTime; both conversions below count from it.
const QDate kDayZero(1899, 12, 30);

// floor splits off the whole days, for negative values too. 45000.75 gives day 45000 and 64800
// seconds, which is 18:00. Rounding can yield a full 86400 seconds, and addSecs then carries into
// the next day.
QDateTime ToQDateTime(TDateTime moment)
{
    const double day = std::floor(moment);
    const int seconds = static_cast<int>(std::lround((moment - day) * 86400.0));
    return QDateTime(kDayZero.addDays(static_cast<qint64>(day)), QTime(0, 0)).addSecs(seconds);
}

// The way back, in milliseconds: 18:00 is 64800000 / 86400000, so 0.75 is added to the day number.
TDateTime FromQDateTime(const QDateTime& moment)
{
    const double day = static_cast<double>(kDayZero.daysTo(moment.date()));
    return day + moment.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTimeEdit* MakeDatePicker(const char* name, QWidget* parent)
{
    auto* picker = new QDateTimeEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    picker->setCalendarPopup(true);
    return picker;
}

QComboBox* MakeCombo(const char* name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // Keeps Enter from adding the typed text to the drop-down list.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

Tzresourcefm::Tzresourcefm(TzresourcefmCtr& controller, QWidget* parent) : QDialog(parent), controller_(controller)
{
    setObjectName(QStringLiteral("zresourcefm"));
    setWindowTitle(QStringLiteral("自定义资源输入"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont face(QStringLiteral("宋体"));
    face.setPixelSize(12);
    setFont(face);

    auto* layout = new QVBoxLayout(this);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("输入从"), this));
    startdt = MakeDatePicker("startdt", this);
    dates->addWidget(startdt);
    dates->addWidget(new QLabel(QStringLiteral("到"), this));
    enddt = MakeDatePicker("enddt", this);
    dates->addWidget(enddt);
    layout->addLayout(dates);
    layout->addWidget(new QLabel(QStringLiteral("所使用的资源 ："), this));

    auto* resource = new QHBoxLayout;
    resource->addWidget(new QLabel(QStringLiteral("编号"), this));
    resnumbercob = MakeCombo("resnumbercob", this);
    resource->addWidget(resnumbercob);
    resource->addWidget(new QLabel(QStringLiteral("资源名称"), this));
    resnamecob = MakeCombo("resnamecob", this);
    resource->addWidget(resnamecob, 1);
    layout->addLayout(resource);

    auto* amount = new QHBoxLayout;
    amount->addWidget(new QLabel(QStringLiteral("每天需要量"), this));
    resdanweisledit = new QLineEdit(QStringLiteral("0"), this);
    resdanweisledit->setObjectName(QStringLiteral("resdanweisledit"));
    amount->addWidget(resdanweisledit);
    amount->addWidget(new QLabel(QStringLiteral("单位"), this));
    resdanweicob = MakeCombo("resdanweicob", this);
    amount->addWidget(resdanweicob);
    layout->addLayout(amount);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    okbtn = new QPushButton(QStringLiteral("确定"), this);
    okbtn->setObjectName(QStringLiteral("okbtn"));
    okbtn->setDefault(true);
    cancalbtn = new QPushButton(QStringLiteral("取消"), this);
    cancalbtn->setObjectName(QStringLiteral("cancalbtn"));
    bottom->addWidget(okbtn);
    bottom->addWidget(cancalbtn);
    layout->addLayout(bottom);

    // Installed after the widgets exist, since eventFilter dereferences resnumbercob on events of
    // the pickers too. The number box and its inner edit are both watched, as either can report
    // the loss of focus.
    startdt->installEventFilter(this);
    enddt->installEventFilter(this);
    resnumbercob->installEventFilter(this);
    if (resnumbercob->lineEdit()) resnumbercob->lineEdit()->installEventFilter(this);

    // The dates reach the controller here, which is why okbtnClick does not read the pickers.
    connect(startdt, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& moment) { controller_.StartDate = FromQDateTime(moment); });
    connect(enddt, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& moment) { controller_.EndDate = FromQDateTime(moment); });
    connect(resnumbercob, &QComboBox::editTextChanged, this, [this] { resnumbercobChange(); });
    connect(resnamecob, &QComboBox::editTextChanged, this, [this](const QString& text) { controller_.Name = U(text); });
    connect(resdanweicob, &QComboBox::editTextChanged, this,
            [this](const QString& text) { controller_.Unit = U(text); });
    connect(resdanweisledit, &QLineEdit::textChanged, this, [this] { resdanweisleditChange(); });
    connect(okbtn, &QPushButton::clicked, this, [this] { okbtnClick(); });
    connect(cancalbtn, &QPushButton::clicked, this, &QDialog::reject);
}

void Tzresourcefm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events come again after a hide or a minimize; a second FormShow would reset the
    // controller and discard the input so far.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void Tzresourcefm::FormShow()
{
    controller_.InitControls();
    // Unblocked, dateTimeChanged would write the picker's value, rounded to seconds, back over the
    // controller's dates.
    const QSignalBlocker blockStart(startdt);
    const QSignalBlocker blockEnd(enddt);
    startdt->setDateTime(ToQDateTime(controller_.StartDate));
    enddt->setDateTime(ToQDateTime(controller_.EndDate));
    {
        // Clearing and the first addItem change the text of an editable box; unblocked, that would
        // reach the controller as if it had been typed.
        const QSignalBlocker blockNumbers(resnumbercob);
        const QSignalBlocker blockUnits(resdanweicob);
        resnumbercob->clear();
        for (const UnicodeString& number : controller_.NumberList) resnumbercob->addItem(Q(number));
        resdanweicob->clear();
        for (const UnicodeString& unit : controller_.UnitList) resdanweicob->addItem(Q(unit));
    }
    // A box just filled shows its first item; this replaces it with the controller's text, which
    // InitControls has emptied.
    ShowTexts();
}

bool Tzresourcefm::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == startdt || watched == enddt) && event->type() == QEvent::KeyPress) {
        // Dates change through the pickers' calendars and arrow keys only.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true swallows the key. Arrow keys carry no text and Tab is not printable, so
        // these go on to the picker.
        if (!key->text().isEmpty() && key->text().front().isPrint()) return true;
    }
    // Leaving the box commits the number, yet the event is still passed on below. A repeated
    // report does no harm to the number, which by then begins with Z.
    if ((watched == resnumbercob || watched == resnumbercob->lineEdit()) && event->type() == QEvent::FocusOut)
        resnumbercobExit();
    return QDialog::eventFilter(watched, event);
}

// A text is set only where it differs, because setting it moves the cursor and would disturb
// typing in the middle of a field.
void Tzresourcefm::ShowTexts()
{
    const QSignalBlocker blockNumber(resnumbercob);
    const QSignalBlocker blockName(resnamecob);
    const QSignalBlocker blockUnit(resdanweicob);
    const QSignalBlocker blockAmount(resdanweisledit);
    if (resnumbercob->currentText() != Q(controller_.Number)) resnumbercob->setEditText(Q(controller_.Number));
    if (resnamecob->currentText() != Q(controller_.Name)) resnamecob->setEditText(Q(controller_.Name));
    if (resdanweicob->currentText() != Q(controller_.Unit)) resdanweicob->setEditText(Q(controller_.Unit));
    if (resdanweisledit->text() != Q(controller_.Amount)) resdanweisledit->setText(Q(controller_.Amount));
}

// Typing the number of an existing resource fills name and unit at once. No Z is added here, as
// the number may be unfinished.
void Tzresourcefm::resnumbercobChange()
{
    controller_.Number = U(resnumbercob->currentText());
    controller_.NumberChanged();
    ShowTexts();
}

// Unlike a mere change, this can alter the number itself: "3" turns into "Z3" in the box.
void Tzresourcefm::resnumbercobExit()
{
    controller_.Number = U(resnumbercob->currentText());
    controller_.CompleteNumber();
    ShowTexts();
}

void Tzresourcefm::resdanweisleditChange()
{
    controller_.Amount = U(resdanweisledit->text());
    const bool selectAll = controller_.AmountChanged();
    ShowTexts();
    // Selecting follows ShowTexts, since setting the text would drop the selection; the next digit
    // then replaces the "0".
    if (selectAll) resdanweisledit->selectAll();
}

void Tzresourcefm::okbtnClick()
{
    // The texts are read before Ok, which checks the controller's copies and not the widgets.
    controller_.Number = U(resnumbercob->currentText());
    controller_.Name = U(resnamecob->currentText());
    controller_.Unit = U(resdanweicob->currentText());
    controller_.Amount = U(resdanweisledit->text());
    const bool stored = controller_.Ok();
    // A refusal leaves the dialog open showing what the controller kept.
    ShowTexts();
    if (stored) accept();
}

// The controller belongs to the caller and outlives the form, so its values can still be read
// afterwards. True means that Ok has stored the resource.
bool TFormCommandDialogs::ShowCustomResourceDialog(TzresourcefmCtr& controller)
{
    Tzresourcefm form(controller, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted;
}
