// The custom resource dialog "自定义资源输入" over its controller's rules: the
// span's first and last day, the resource number (with the existing custom
// numbers), its name, the amount per day and the unit.
#pragma once

#include "dialogs/resources/custom_resource_ctr.h"

#include <QDialog>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

class Tzresourcefm : public QDialog {
    Q_OBJECT
public:
    // The controller (not owned) outlives the dialog; showing the dialog fills
    // the controls from it.
    explicit Tzresourcefm(TzresourcefmCtr& controller, QWidget* parent = nullptr);

    QDateTimeEdit* startdt = nullptr;
    QDateTimeEdit* enddt = nullptr;
    QComboBox* resnumbercob = nullptr;
    QComboBox* resnamecob = nullptr;
    QLineEdit* resdanweisledit = nullptr;
    QComboBox* resdanweicob = nullptr;
    QPushButton* okbtn = nullptr;
    QPushButton* cancalbtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void resnumbercobChange();
    void resnumbercobExit();
    void resdanweisleditChange();
    void okbtnClick();
    // The controller's texts into the controls, without running their handlers.
    void ShowTexts();

    TzresourcefmCtr& controller_;
    bool shown_ = false;
};
