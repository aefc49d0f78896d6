// The delete dialog "删除工作": the work box (delete the work) and the two link
// boxes (cut only its links after or before it) over the controller's rules.
#pragma once

#include "dialogs/work/delete_ctr.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

class TDeletefm : public QDialog {
    Q_OBJECT
public:
    // The controller (not owned) outlives the dialog.
    explicit TDeletefm(TDeletefmCtr& controller, QWidget* parent = nullptr);

    QCheckBox* chkedge = nullptr;
    QCheckBox* chkbacklink = nullptr;
    QCheckBox* chkfrontlink = nullptr;
    QPushButton* btnok = nullptr;
    QPushButton* btncancel = nullptr;

protected:
    // A mouse press on a box clears the boxes it excludes before it toggles.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnokClick();
    void ShowChecks();

    TDeletefmCtr& controller_;
};
