// The up-down control: two arrow buttons that step a whole number inside a
// range, shown in the edit the control is associated with. A press steps at
// once; the release is reported on its own, for a dialog that acts only when
// the planner lets go.
#pragma once

#include "dialogs/work/up_down_ctr.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

class TUpDown : public QWidget {
    Q_OBJECT
public:
    // The associated edit (may be null) shows the position after each step.
    explicit TUpDown(QWidget* parent, QLineEdit* associate = nullptr);

    void SetRange(int min, int max);
    void SetPosition(int position);
    int GetPosition() const { return rule_.Position; }
    int GetMin() const { return rule_.Min; }
    int GetMax() const { return rule_.Max; }
    // One press of an arrow (1 up, -1 down).
    void Click(int direction);

    QToolButton* UpButton;
    QToolButton* DownButton;

signals:
    // An arrow moved the position; the associated edit already shows it.
    void Changed(int position);
    // The mouse button went up over an arrow.
    void Released();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TUpDownCtr rule_;
    QLineEdit* associate_;
};
