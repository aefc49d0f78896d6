// The custom information titles dialog "自定义工作信息": the plan's custom
// information items, added, retitled in place and deleted. Every change goes
// into the plan at once; there is no Cancel.
#pragma once

#include "dialogs/work/custom_info_ctr.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TfmCusworkinf : public QDialog {
    Q_OBJECT
public:
    // The plan (not owned) outlives the dialog.
    explicit TfmCusworkinf(Tpertgra* plan, QWidget* parent = nullptr);

    TfmCusworkinfCtr& Controller() { return ctr_; }

    QTableWidget* sgWorkinf;
    QPlainTextEdit* edtName;
    QPushButton* butAdd;
    QPushButton* butDel;
    QPushButton* butOk;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillGrid();
    // Opens the title editor over the row's title cell when the row has an item.
    void OpenEditor(int row);
    void PlaceEditor();
    // Stores the edited title into the item of the row being edited.
    void CommitEditor();

    TfmCusworkinfCtr ctr_;
    TStringGridData grid_;
    int editedRow_ = -1;
};
