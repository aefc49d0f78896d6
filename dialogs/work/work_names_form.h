// The common work names dialog "常用工作名称": the user-added names of the
// work-name dictionary, renamed and deleted at once, and how names reach the
// dictionary (automatically or only by hand), stored on OK.
#pragma once

#include "dialogs/work/work_names_ctr.h"

#include <QDialog>

class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

class Tfmworkname : public QDialog {
    Q_OBJECT
public:
    // The dictionary (not owned) outlives the dialog.
    explicit Tfmworkname(TWordbookAccess& names, QWidget* parent = nullptr);

    QTabWidget* pgcWorkname;
    QTableWidget* sgCusWorkname;
    QPushButton* btnDelCus;
    QPushButton* btnEdit;
    QTableWidget* sgDefWorkname;
    QPushButton* btnSaveDef;
    QPushButton* btnAddrow;
    QRadioButton* rbAutomatic;
    QRadioButton* rbByHand;
    QPushButton* btnExit;

private:
    void LoadCustomNames();
    void LoadDefaultNames();
    void CommitRename(int row, int column);
    void SaveDefaults();

    TfmworknameCtr ctr_;
    TStringGridData custom_;
};

// The dialog over the work-name dictionary's database, shown modally.
void RunWorknameDialog(QWidget* parent);
