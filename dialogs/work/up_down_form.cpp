/*
 * Wires two arrow buttons to the stepping rule in TUpDownCtr and to an optional line edit. A press
 * reads the edit's text, lets the rule compute the new position, writes it back and emits Changed;
 * the mouse release is caught by an event filter and emitted separately.
 */
#include "dialogs/work/up_down_form.h"

#include <QEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TUpDown::TUpDown(QWidget* parent, QLineEdit* associate) : QWidget(parent), associate_(associate)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    UpButton = new QToolButton(this);
    UpButton->setArrowType(Qt::UpArrow);
    DownButton = new QToolButton(this);
    DownButton->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {UpButton, DownButton}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The arrows take no focus, so a press does not pull it away from the edit.
        button->setFocusPolicy(Qt::NoFocus);
        button->installEventFilter(this);
        layout->addWidget(button);
    }
    connect(UpButton, &QToolButton::pressed, this, [this] { Click(1); });
    connect(DownButton, &QToolButton::pressed, this, [this] { Click(-1); });
}

void TUpDown::SetRange(int min, int max)
{
    rule_.Min = min;
    // A maximum below the minimum is raised to it, as std::clamp needs ordered bounds: (5, 2)
    // becomes 5 to 5.
    rule_.Max = std::max(min, max);
    rule_.Position = std::clamp(rule_.Position, rule_.Min, rule_.Max);
}

// Neither writes the edit nor emits Changed.
void TUpDown::SetPosition(int position) { rule_.Position = std::clamp(position, rule_.Min, rule_.Max); }

void TUpDown::Click(int direction)
{
    const UnicodeString text = associate_ ? associate_->text().toStdU16String() : UnicodeString();
    if (!rule_.Step(text, direction)) return;
    if (associate_) associate_->setText(QString::fromStdU16String(rule_.PositionText()));
    emit Changed(rule_.Position);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    // The event still goes on to the button, which needs the release to come up again.
    if (event->type() == QEvent::MouseButtonRelease && (watched == UpButton || watched == DownButton)) emit Released();
    return QWidget::eventFilter(watched, event);
}
