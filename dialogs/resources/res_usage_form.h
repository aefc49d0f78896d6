// The resource usage dialog "资源用量": the range, mode and column choices, the
// usage table in a grid with its header spans, print preview in landscape,
// saving as a workbook, and the (hidden) analysis page of one resource.
#pragma once

#include "dialogs/resources/res_usage_ctr.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QTreeWidget;

// Paints the table on the printer's pages: as many columns and rows as a page
// holds, the header rows on every page, in the screen's sizes at 96 pixels
// per inch.
void PaintUsageTable(QPrinter& printer, const TUsageTable& table);

class Tresyongliangfm : public QDialog {
    Q_OBJECT
public:
    // The controller (not owned) outlives the dialog; showing the dialog builds the table.
    explicit Tresyongliangfm(TresyongliangfmCtr& controller, QWidget* parent = nullptr);

    QTabWidget* pgc1 = nullptr;
    QWidget* TabRestj = nullptr;
    QWidget* tsResfx = nullptr;
    QGroupBox* rgpTjfw = nullptr;
    QRadioButton* rangeAll = nullptr;
    QRadioButton* rangeGiven = nullptr;
    QDateEdit* dtpickStart = nullptr;
    QDateEdit* dtpickEnd = nullptr;
    QGroupBox* rgpTjmode = nullptr;
    QRadioButton* modeButtons[4] = {};
    QCheckBox* chkShowzl = nullptr;
    QCheckBox* chkShowhj = nullptr;
    QPushButton* btnMade = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnSaveExcel = nullptr;
    QTableWidget* grid = nullptr;
    QPushButton* btnExit = nullptr;
    QTreeWidget* workreslist = nullptr;
    QLineEdit* reszyledit = nullptr;
    QDateEdit* starttime = nullptr;
    QDateEdit* endtime = nullptr;
    QLineEdit* ressledit = nullptr;
    QLineEdit* slbiliedit = nullptr;
    QPushButton* BitBtn1 = nullptr;

    // The controller's table into the grid.
    void ShowTable();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void rgpTjfwClick();
    void btnMadeClick();
    void btnPrintClick();
    void btnSaveExcelClick();
    void workreslistChange();
    void BitBtn1Click();
    // The choices of the controls into the controller.
    void TakeChoices();

    TresyongliangfmCtr& controller_;
    bool shown_ = false;
};
