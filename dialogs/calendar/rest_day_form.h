// The rest-day dialog "休息日设置": days picked in a month calendar (a
// shift-click selects the run of days from the last click) or by a weekday
// rule, the list of rest dates, and the shading colours and hatch. The plan
// changes only on OK; the opener then recalculates and redraws.
#pragma once

#include "dialogs/calendar/rest_day_ctr.h"

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TShape;
class Tpertgra;

class Tfmtimeset : public QDialog {
    Q_OBJECT
public:
    // The plan (not owned) outlives the dialog.
    Tfmtimeset(QWidget* owner, Tpertgra* plan);

    TRestDayCtr& Controller() { return ctr_; }
    // The calendar's selection: a run of consecutive days.
    void SelectDays(const QDate& first, const QDate& last);

    QCalendarWidget* monthCalDate;
    QListWidget* Lstdate;
    QPushButton* btnadd;
    QPushButton* btndel;
    QPushButton* btndelall;
    QLineEdit* edtyear;
    QComboBox* cbbmonth;
    QComboBox* cbbweek;
    QPushButton* btnsettime;
    QPushButton* btndelset;
    QPushButton* btn1;
    QPushButton* btn3;
    QPushButton* btn2;
    TShape* shpshowbrushcl;
    TShape* shpprintbrushcl;
    TShape* shpbrushstyle;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    void btnaddClick();
    void btndelClick();
    void btndelallClick();
    void btnsettimeClick();
    void btndelsetClick();
    void btnOkClick();

protected:
    // The platform's colour dialog; tests answer it in place of a user.
    virtual bool ExecuteColorDialog(TColor& color);

private:
    void LoadFromPlan();
    void FillList();
    void CalendarClicked(const QDate& date);
    void PickShapeColor(TShape* shape);

    Tpertgra* plan_;
    TRestDayCtr ctr_;
    QDate selFirst_;
    QDate selLast_;
};
