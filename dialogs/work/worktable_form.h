// The work information dialog "工作信息": four pages ("主要信息", "分配资源",
// "自定义信息", "工作设置") over the fields of its controller. Every change the
// planner makes goes to the controller's fields, whose rule runs there, and the
// form then shows the fields again; OK hands over to the controller.
#pragma once

#include "commands/command_dialogs.h"
#include "dialogs/work/worktable_ctr.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTimeEdit;
class QToolButton;
class TGridWorkres;
class TUpDown;
class TZkEditAutoSch;

class Tworktablefm : public QDialog {
    Q_OBJECT
public:
    // The controller (not owned) outlives the dialog.
    explicit Tworktablefm(TWorktablefmCtr& controller, QWidget* parent = nullptr);

    // The work-name edit is made here; the dictionaries install a maker of an
    // edit that completes from them. Without one it is a plain auto-search edit.
    using TNameEditMaker = std::function<TZkEditAutoSch*(QWidget* parent)>;
    static TNameEditMaker SetNameEditMaker(TNameEditMaker maker);

    TWorktablefmCtr& Controller() { return ctr_; }

    QTabWidget* workpage;
    // "主要信息"
    TZkEditAutoSch* NameEdit;
    QToolButton* btnworkname;
    QLineEdit* edtWorkdur;
    TUpDown* ud1;
    QTimeEdit* dtpWorkdur;
    QPushButton* btnHour;
    QComboBox* typecob;
    QDateEdit* WorkstartDateEdt;
    QTimeEdit* WorkstartTimeEdt;
    QDateEdit* WorkendDateEdt;
    QTimeEdit* WorkendTimeEdt;
    QLineEdit* gcledit;
    QComboBox* gcldwcob;
    QLineEdit* edtfinishbili;
    TUpDown* ud2;
    QLineEdit* edtShengyuTime;
    TUpDown* udShengyu;
    // "分配资源"
    QLabel* lblWorkname;
    TGridWorkres* ResourceGrid;
    QPushButton* btnAdddresgridrow;
    QPushButton* btnDelresgridrow;
    // "自定义信息"
    QTableWidget* sgWorkinf;
    QComboBox* cbbCusworkinf;
    QPushButton* butCusworkinf;
    // "工作设置"
    QRadioButton* nameptr[7];
    QRadioButton* placemode[2];
    QCheckBox* worklinewidthckb;
    QComboBox* worklinewidthcob;
    QCheckBox* worklinestyleckb;
    QComboBox* worklinestylecob;
    QCheckBox* worklineclckb;
    QPushButton* btnLineColor;
    QFrame* pnlworkpencl;
    QFrame* workpensp;
    QCheckBox* chkCustomNameWidth;
    QLineEdit* edtCustomNameWidth;
    QCheckBox* customckb;
    QPushButton* fontsetbtn;
    QCheckBox* chkGanttStyle;
    QPushButton* butGanttStyle;
    QPushButton* okbtn;
    QPushButton* btncancel;

    // The page on top when the dialog closed.
    int GetClosingPage() const { return closingPage_; }

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMainPage(QWidget* page);
    void BuildResourcePage(QWidget* page);
    void BuildCustomInfoPage(QWidget* page);
    void BuildSettingsPage(QWidget* page);
    void Connect();
    // Leaving the name box with this name: the unit lookup.
    void NameEditExit(const QString& name);
    // Shows every field of the controller, notifying nobody.
    void ShowFields();
    void ShowCustomInfo();
    void ShowLineSample();
    void PageShown();
    void ShowCustomInfoCombo(int row, int column);
    void okbtnClick();
    void butCusworkinfClick();
    void btnLineColorClick();
    void fontsetbtnClick();
    // Without Shift the common work names dialog; with Shift the name goes to
    // the work-name dictionary at once, whatever the add mode.
    void btnworknameMouseUp(bool shift);
    // The work's own bar style in the bar-style dialog, on its style page.
    void butGanttStyleClick();

    TWorktablefmCtr& ctr_;
    int closingPage_ = 0;
    bool showing_ = false;
    bool leavingName_ = false;
};

// The real forms behind the commands' dialogs: the work dialog is shown
// modally over the active window, and the page it closed on is kept in the
// preferences file.
class TFormCommandDialogs : public TCommandDialogs {
public:
    bool ShowWorkDialog(TWorktablefmCtr& controller) override;
    // Defined in dialogs/work/delete_form.cpp.
    bool ShowDeleteDialog(TDeletefmCtr& controller) override;
    bool ShowGroupDialog(Tpertgra& plan) override;
    bool ShowFlowLineDialog(Tpertgra& plan) override;
    // Defined in dialogs/work/split_form.cpp.
    bool ShowSplitDialog(TFenduanfmCtr& controller) override;
    // Defined in dialogs/netview/annotation_form.cpp.
    bool ShowAnnotationDialog(TBiaoZhu& annotation) override;
    // Defined in dialogs/work/note_row_form.cpp.
    bool ShowNoteRowDialog(TFenzushuomingfmCtr& controller) override;
    // Defined in dialogs/resources/custom_resource_form.cpp.
    bool ShowCustomResourceDialog(TzresourcefmCtr& controller) override;
    // Defined in dialogs/work/float_form.cpp.
    bool ShowFloatDialog(TtimedicfmCtr& controller) override;
};
