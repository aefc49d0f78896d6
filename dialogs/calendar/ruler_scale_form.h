// The ruler-scale dialog "标尺比例设置": the ranges of the active scale list
// with their dates, add and delete, stretch and compress of the chosen range
// at once on the plan (the document window is recomputed and redrawn while
// the dialog stays open), the display range, and show-all.
#pragma once

#include "dialogs/calendar/ruler_scale_ctr.h"

#include <QDialog>

class QDateEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class Tpertgra;

class Tfmscalebiliset : public QDialog {
    Q_OBJECT
public:
    // The plan (not owned) outlives the dialog; refresh recomputes the plan
    // and redraws its window.
    Tfmscalebiliset(QWidget* owner, Tpertgra* plan, TRulerScaleCtr::TRefresh refresh);

    TRulerScaleCtr& Controller() { return ctr_; }

    QDateEdit* dtpstart;
    QDateEdit* dtpend;
    QPushButton* btnadd;
    QTreeWidget* listtime;
    QToolButton* btnaddx;
    QToolButton* btnlessx;
    QPushButton* btndel;
    QDateEdit* dtpShowStime;
    QDateEdit* dtpShowEtime;
    QPushButton* btnAllShow;
    QPushButton* btnok;
    QPushButton* btncancel;

    void btnaddClick();
    void btndelClick();
    void StretchClick(bool stretch);
    void btnAllShowClick();
    void btnokClick();
    void btncancelClick();
    // Esc and the close box cancel too: the list of the opening goes back.
    void reject() override;

private:
    void FillRangeList();
    int SelectedRow() const;

    TRulerScaleCtr ctr_;
};
