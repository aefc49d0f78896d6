// The new-plan dialog "工程信息": project title, start date and hour, and
// whether the new plan is drawn as a network or as a Gantt chart.
#pragma once

#include "app/create_plan_ctr.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

class TfmCreatePertInf : public QDialog {
    Q_OBJECT
public:
    // Fills the controls from the plan (not owned); OK writes the choices into it.
    explicit TfmCreatePertInf(Tpertgra* plan, QWidget* parent = nullptr);

    TCreatePlanChoices Choices() const;
    void SetChoices(const TCreatePlanChoices& choices);

    QLineEdit* edtPrjname;
    QDateEdit* dtpStart;
    QTimeEdit* timeStart;
    QRadioButton* rbNetwork;
    QRadioButton* rbGantt;
    QPushButton* btnOk;
    QPushButton* btnCancel;

private:
    void btnOkClick();

    Tpertgra* plan_;
};
