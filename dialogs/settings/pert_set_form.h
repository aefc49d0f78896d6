// The property dialog "属性设置": seven pages over the dialog's plain state
// (TPertSetPages). The form shows the state, writes every user edit into it
// at once, and leaves loading, checking and storing to the plain routines.
// Pages whose stores come later are shown read-only.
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
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimeEdit;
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

    void okbtnClick();
    void cancalbtnClick() { reject(); }
    void butSetGanttTextClick();

protected:
    // The platform's dialogs; tests answer them in place of a user.
    virtual bool ExecuteColorDialog(TColor& color);
    virtual bool ExecuteFontDialog(TZkFont& font);

private:
    QWidget* BuildNetworkPage();
    QWidget* BuildGanttPage();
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
    void ShowEndTime();
    void ShowState();

    TPertSetPages pages_;
    std::array<QLineEdit*, kNumberFieldCount> numberEdits_{};
};
