// The property dialog "属性设置": seven pages over the dialog's plain state
// (TPertSetPages). The form shows the state, writes every user edit into it
// at once, and leaves loading, checking and storing to the plain routines.
#pragma once

#include "dialogs/settings/pert_set_pages.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTimeEdit;
class TShape;
class Tpertgra;

class Tpertsetfm : public QDialog {
    Q_OBJECT
public:
    Tpertsetfm(QWidget* owner, char pageLetter, Tpertgra* plan);
    ~Tpertsetfm() override;

    TPertSetPages& Pages() { return pages_; }
    QLineEdit* NumberEdit(TNumberField field) const { return numberEdits_[field]; }

    QTabWidget* pertsetpage;
    QPushButton* okbtn;
    QPushButton* cancalbtn;
    // The network page.
    QLineEdit* projectnameedit;
    QCheckBox* blprojectnameckb;
    QCheckBox* blworkdurckb;
    QCheckBox* chkCrdbline;
    QCheckBox* ckbendlabel;
    QCheckBox* chkpTitleFrame;
    QCheckBox* chkpTitleUnderline;
    QRadioButton* displayrdb;
    QRadioButton* printrdb;
    std::array<QPushButton*, kVariantPanelCount> variantPanels{};
    QLabel* backcolorlb;
    std::array<QPushButton*, 3> fontButtons{}; // title, work names, node numbers
    // The time page.
    QDateEdit* StartDatedtp;
    QTimeEdit* StartTimedtp;
    QComboBox* cbbDateShowmode;
    QDateTimeEdit* endtimedtp;
    QLineEdit* gongqiedit;
    QCheckBox* chkinTimeout;
    QCheckBox* chkGridswitch;
    QComboBox* stepcob;
    QComboBox* Gridlinesetcob;
    std::array<QCheckBox*, kRulerBoxCount> upperBoxes{};
    std::array<QCheckBox*, kRulerBoxCount> lowerBoxes{};
    std::array<QPushButton*, 8> rulerPanels{}; // screen 0-3, print 0-3
    // The Gantt page's values shown.
    QLineEdit* ganttnameedit;
    QCheckBox* resganttckb;
    QCheckBox* respertckb;
    QCheckBox* printbilix_yckb;
    QPushButton* butSetGanttText; // "设置" of the group "条形图文本"
    QPushButton* ganttnamefontbtn;
    QPushButton* Titleganttshowclpnl;
    QPushButton* Titleganttprintclpnl;
    QCheckBox* chkgTitleUnderline;
    QCheckBox* chkgTitleFrame;
    QCheckBox* chkShowChildFrm;
    QComboBox* cbbSelganttlevel;
    // The critical, general and milestone rows of "横道条设置".
    std::array<QPushButton*, 3> barScreenPanels{};
    std::array<QPushButton*, 3> barPrintPanels{};
    std::array<TShape*, 3> barShapes{};            // Criganttbsshp, Genganttbsshp, Milganttbsshp
    std::array<QPushButton*, 3> barStyleButtons{}; // Criganttbsbut, Genganttbsbut, Milganttbsbut
    QPushButton* Textganttfontbtn;
    QPushButton* Textganttshowclpnl;
    QPushButton* Textganttprintclpnl;
    QPushButton* Ganttbackclpnl;
    // The resource page's lists and their controls.
    QListWidget* CusdrawResList;
    QListWidget* workreslist;
    QListWidget* selectreslist;
    QPushButton* addresbut;
    QPushButton* delselectresbut;
    QPushButton* delresbut;
    QComboBox* Drawresmodecob;
    QCheckBox* chkDrawResvalue;
    // "资源图填充设置": the screen and print fill colours and the fill style.
    QPushButton* btn1;
    QPushButton* btn3;
    QPushButton* Brushstylebtn;
    TShape* shpresshowbrushcl;
    TShape* shpresprintbrushcl;
    TShape* shpresbrushstyle;
    // The legend page.
    QPlainTextEdit* shuomingmemo;
    QPlainTextEdit* tilanmemo;
    QTabWidget* Pagetitlebarstyle;
    std::array<QLineEdit*, TPertSetState::kTitleTextCount> titleTextEdits{}; // in text order
    std::array<QRadioButton*, 3> rgpshowmode{};
    QCheckBox* chkstarttime;
    QCheckBox* chkendtime;
    QCheckBox* chkgongqi;
    QPushButton* ShuomingFontSetBut;
    QPushButton* TitleFontSetbut;
    QTableWidget* SGridTitlebar;  // the right title bar
    QTableWidget* SGridTitlebar1; // the left title bar
    QCheckBox* chkTitlebarright;
    QCheckBox* chkleftTitlebarShow;
    // The Gantt columns page.
    QComboBox* cbbSeldatacol;
    QTableWidget* sgGanttNotshowdata;
    QTableWidget* Gridganttdata;
    QPushButton* AddGanttShowdatabut;
    QPushButton* DelGanttshowdatabut;
    QPushButton* GanttdataMoveupbut;
    QPushButton* GanttdataMovedownbut;
    // The print page's range group "横道图打印范围：".
    std::array<QRadioButton*, 2> grpiPrintRange{};

    void okbtnClick();
    void cancalbtnClick() { reject(); }
    void butSetGanttTextClick();
    void cbbSelganttlevelSelect(int item);
    void AddGanttShowdatabutClick();
    void DelGanttshowdatabutClick();
    void GanttdataMoveClick(bool up);
    void FillShownColumnsGrid();
    void FillAvailableItemsGrid();
    void grpiPrintRangeClick(int mode);
    void ShuomingFontSetButClick();
    void TitleFontSetbutClick();
    // "加行" and "减行" of a title-bar grid.
    static void AddGridRow(QTableWidget* grid);
    static void RemoveGridRow(QTableWidget* grid);

protected:
    // The platform's dialogs; tests answer them in place of a user.
    virtual bool ExecuteColorDialog(TColor& color);
    virtual bool ExecuteFontDialog(TZkFont& font);
    // The brush-style picker on a sample shape, which ends black in the style picked.
    virtual void ChooseBrushStyle(TShape* shape);

private:
    QWidget* BuildNetworkPage();
    QWidget* BuildGanttPage();
    QWidget* BuildColumnsPage();
    QWidget* BuildTimePage();
    QWidget* BuildResourcePage();
    QWidget* BuildLegendPage();
    QWidget* BuildPrintPage();
    QLineEdit* AddNumber(TNumberField field);
    QPushButton* ColorPanel(TColor* colour);
    void NumberEdited(TNumberField field, const QString& text);
    void VariantClicked(bool screen);
    void FontClicked(int font);
    void ShowVariantPanels();
    void ShowGanttLevel();
    void ShowEndTime();
    void ShowPrintRange();
    void ShowLegendPage();
    void ShowResourceLists();
    void ShowResourceFill();
    void ResourceFillColorClick(bool screen);
    // The memos and grids into the state, read as the user sees them.
    void ReadLegendControls();
    void ApplyGridFont();
    void ShowState();

    TPertSetPages pages_;
    std::array<QLineEdit*, kNumberFieldCount> numberEdits_{};
};
