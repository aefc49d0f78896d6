// The resource editing form "资源编辑": the work table on the left, the chosen
// work's resources on the right. Closing it in any way offers to save changed
// resources first.
#pragma once

#include "dialogs/work/resource_edit_ctr.h"

#include <QDialog>

#include <memory>

class QPushButton;
class QTableWidget;
class TGridWorkres;
class TWordbookAccess;

class TWorkReseditfm : public QDialog {
    Q_OBJECT
public:
    // The document (not owned) outlives the form.
    explicit TWorkReseditfm(TPertHeader* document, QWidget* parent = nullptr);
    ~TWorkReseditfm() override;

    TWorkReseditfmCtr& Controller() { return ctr_; }
    void done(int result) override;

    QTableWidget* GridWorktbl;
    TGridWorkres* resourceGrid;
    QPushButton* btnAdddresgridrow;
    QPushButton* btnDelresgridrow;
    QPushButton* btnSaveRes;
    QPushButton* btnExit;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SelectWork(int index);

    // The material dictionary that fills in the unit of a named resource.
    std::unique_ptr<TWordbookAccess> materials_;
    TWorkReseditfmCtr ctr_;
    TStringGridData workTable_;
    bool shown_ = false;
};
