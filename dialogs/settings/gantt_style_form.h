// The bar-style dialog "横道条样式设置": one Gantt bar style's colours, height
// and fill on its first page, and on the second the bar-text grid of the data
// items written right of, above, left of, below and inside the bar, each
// chosen in place from the items the plan offers.
//
// The text font and colours are written into the style at once when the font
// picker closes; everything else only on OK. Every caller hands in a copy it
// may throw away on Cancel.
#pragma once

#include "dialogs/settings/gantt_style_ctr.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;
class TShape;
class Tpertgra;

class TfmGanttStyleSet : public QDialog {
    Q_OBJECT
public:
    // The plan and the style (not owned) outlive the dialog.
    TfmGanttStyleSet(QWidget* owner, Tpertgra* plan, TGanttgraStyle* style);

    TGanttStyleCtr& Controller() { return ctr_; }

    QPushButton* Okbut;
    QPushButton* Cancelbut;
    QCheckBox* chkCusganttstyle; // hidden; shown, set and read by a caller only
    QTabWidget* pgcGanttset;
    QWidget* tabGanttstyle;
    QWidget* tabGanttText;
    QPushButton* Ganttshowclpnl;
    QPushButton* Ganttprintclpnl;
    QLineEdit* Ganttheightedt;
    TShape* Ganttbsshp;
    QPushButton* Ganttbsbut;
    QPushButton* btnCusfont;
    QTableWidget* sgGanttText;
    QComboBox* cbbGanttdata;
    QPushButton* butDel;

    // Shows only the bar-text page.
    void HideStylePage();
    // Opens the data chooser over a data cell (column and row from 1).
    void OpenDataChooser(int column, int row);
    void cbbGanttdataChange(int index);
    void butDelClick();
    void OkbutClick();
    void btnCusfontClick();

protected:
    // The platform's colour dialog; tests answer it in place of a user.
    virtual bool ExecuteColorDialog(TColor& color);

private:
    void InitDialog();
    void LoadStyle();
    void BuildTextGrid();
    void PlaceDataCombo(int column, int row);
    void PickColor(QPushButton* panel, TColor& color);

    Tpertgra* plan_;
    TGanttgraStyle* style_;
    TGanttStyleCtr ctr_;
    TColor color_ = 0;
    TColor printColor_ = 0;
};
