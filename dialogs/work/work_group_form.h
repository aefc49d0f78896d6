// The work grouping dialog "工作分组": page 0 puts the selected works into a
// named group, page 1 groups the works by a custom information item. The
// opener hides one page and chooses the other.
#pragma once

#include "dialogs/work/work_group_ctr.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QTreeWidget;

// The group tool's dialog: the selection page only, group names shown; true
// when the plan changed: on OK, or after a group was deleted.
bool RunGroupDialog(Tpertgra& plan);

class Tworkfenzufm : public QDialog {
    Q_OBJECT
public:
    // The plan (not owned) outlives the dialog.
    explicit Tworkfenzufm(Tpertgra* plan, QWidget* parent = nullptr);

    TWorkfenzufmCtr& Controller() { return ctr_; }
    // Shows only the page (0 selection, 1 custom information) and makes it current.
    void ShowOnlyPage(int page);

    QTabWidget* pageFenzun;
    QWidget* tabSelFenzu;
    QWidget* tabCusinfFenzu;
    QTreeWidget* workfenzulist;
    QTableWidget* sgWorkgroup;
    QPushButton* butNewgroup;
    QPushButton* butDel;
    QPushButton* butMoveup;
    QPushButton* butMovedown;
    QLineEdit* edtGroupname;
    QCheckBox* chkFenzupaixu;
    QCheckBox* chkShowgroupname;
    QComboBox* cobCusworkinf;
    QTableWidget* gridCusinf;
    QPushButton* btnMoveup;
    QPushButton* btnMovedown;
    QPushButton* butOk;
    QPushButton* butCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowGroups();
    void ShowValues();
    void EdtGroupnameExit();
    void ButOkClick();

    TWorkfenzufmCtr ctr_;
};
