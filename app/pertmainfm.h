// The main window: an MDI frame whose children are the plan windows, with its
// menus, tool bars, the command palette, the status bars and the throttle of
// the temporary copy. What its commands decide lives in `TPertMainfmCtr`; the
// window holds the controls and the wiring, and answers the controller's
// questions about them (`TMainWindowSide`).
#pragma once

#include "app/main_window_ctr.h"
#include "app/pertfm.h"
#include "app/soft_name.h"
#include "app/undo_history.h"
#include "core/zk_printer.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <span>

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QStatusBar;
class QVBoxLayout;
class QToolBar;
class QToolButton;
class QWidget;

class Tpertmainfm;

// A document window as the main window holds it: the widget put into the MDI
// area, and its side for the controller (owned by the main window, dropped
// when the widget goes).
struct TDocumentWindowParts {
    QWidget* widget = nullptr;
    std::unique_ptr<TDocumentSide> side;
};
using TDocumentWindowFactory = std::function<TDocumentWindowParts(std::unique_ptr<Tpertgra> plan, Tpertmainfm& main)>;

class Tpertmainfm : public QMainWindow, public TMainWindowSide, public TDocumentHost {
    Q_OBJECT
public:
    explicit Tpertmainfm(QWidget* parent = nullptr);
    ~Tpertmainfm() override;

    // The main window of the program while it lives, or none.
    static Tpertmainfm* Instance();

    QMdiArea* MdiArea() const { return mdiArea_; }
    TPertMainfmCtr& Controller() { return controller_; }
    // The throttle of "~TMP", counted from the window's creation.
    TTempCopyThrottle& TempCopyThrottle() { return throttle_; }
    TZkPrinter& Printer() { return printer_; }
    const Tpertgra* CopyBuffer() const { return copyBuffer_.get(); }
    // The property dialog of the active document window: its print page for 8,
    // else the network or Gantt page by the view.
    void ShowSettingsPage(int page);
    // How document windows are made (the program's document window by default).
    void SetDocumentFactory(TDocumentWindowFactory factory) { factory_ = std::move(factory); }

    // The side of a document window's widget, or none.
    TDocumentSide* SideOf(QWidget* documentWidget) const;
    // The close question of a document window (true: it may close).
    bool QueryCloseDocument(QWidget* documentWidget);

    // ---- named members of the main window ----
    // Presses a palette button and runs its click: 23 "添加", 24 "编辑",
    // 25 "删除", 28 "替换"; any other kind does nothing.
    void PressToolButton(int kind);
    // The copy buffer becomes a plan of the selected works.
    void CopySelection(Tpertgra* plan) override;
    // The panels 0 to 4 of the document status bar.
    void SetStatusPanel(int index, const QString& text);
    QString StatusPanel(int index) const;
    void RecentFileClick(QAction* item);

    // ---- TMainWindowSide ----
    TDocumentSide* GetActiveDocument() override;
    int GetDocumentCount() const override;
    TDocumentSide* CreateDocumentWindow(std::unique_ptr<Tpertgra> plan) override;
    bool RunNewPlanDialog(Tpertgra& plan) override;
    std::string AskOpenFileName() override;
    std::string AskSampleFileName(const std::string& folder) override;
    std::string AskSaveFileName() override;
    std::string AskPictureFileName() override;
    void WritePicture(TPictureKind kind, Tpertgra& plan, double width, double height, const std::string& path) override;
    void PrintPlan(const Tpertgra& plan) override;
    void ShowPaletteButtons(const std::vector<TPaletteTool>& buttons, bool ganttPanels) override;
    TPaletteTool GetPressedTool() const override;
    void PressToolButton(TPaletteTool tool) override;
    void SetViewButtonCaption(const std::u16string& caption) override;
    void SetZoomButtonDown(bool down) override;
    int GetDaysPerStepIndex() const override;
    void ShowWorkTable(bool shown) override;
    void RunResourceEditor(Tpertgra& plan) override;
    void RunCustomInfoDialog(Tpertgra& plan) override;
    void RunSortDialog(Tpertgra& plan) override;
    void RunResourcePlanDialog(Tpertgra& plan) override;
    void ShowRecentFiles(const std::deque<UnicodeString>& entries) override;
    // Every panel (the main window's and its document windows' call alike).
    void ClearStatusBar() override;

    // ---- TDocumentHost ----
    CPertCommand* GetToolCommand() override { return toolCommand_.get(); }
    void SetStatusText(int panel, const QString& text) override { SetStatusPanel(panel, text); }
    void SaveDocument(Tpertfm& window) override;
    bool SaveDocumentAs(Tpertfm& window) override;
    void DocumentActivated(Tpertfm& window) override;
    void SetOneToOneDown(bool down) override { SetZoomButtonDown(down); }
    void SelectNetworkKind(int item) override;
    TTempCopyThrottle* GetTempCopyThrottle() override { return &throttle_; }
    const Tpertgra* GetCopyBuffer() override { return CopyBuffer(); }
    // The controller's close question; a close whose save failed stays open.
    bool QueryClose(Tpertfm& window) override;
    void ShowProgress(int maximum) override;
    void StepProgress() override;
    void HideProgress() override;

    // ---- controls, by their form names ----
    QMenu* menuFile;
    QMenu* Edit1;
    QMenu* N2;
    QMenu* Resmenu;
    QMenu* menuWordbook;
    QMenu* Window1;
    QMenu* Help1;
    QMenu* Respopm;
    QAction* FileNew1;
    QAction* FileOpen1;
    QAction* FileOpenSampleItem;
    QAction* FileSave1;
    QAction* FileSaveAs1;
    QAction* SaveTuPianmenu;
    QAction* mniOutExcel;
    QAction* printsetmenu;
    QAction* previewmenu;
    QAction* printermenu;
    QAction* FileClose1;
    QAction* FileExitItem;
    QAction* undomenu;
    QAction* redomenu;
    QAction* EditCut1;
    QAction* EditCopy1;
    QAction* EditPaste1;
    QAction* EditDelete1;
    QAction* pertsetmenu;
    QAction* menugridswitch;
    QAction* menuTimeout;
    QAction* Menuscalebiliset;
    QAction* jindumenu;
    QAction* MenuShowPert;
    QAction* MenuShowGantt;
    QAction* MenuShowRes;
    QAction* Worktblmenu;
    QAction* menuSetDefauld;
    QAction* WorkReseditmenu;
    QAction* ResPlanMenu;
    QAction* Ressetmenu;
    QAction* mmWorkname;
    QAction* mmWorkInf;
    QAction* WindowCascade1;
    QAction* WindowTileHorizontal1;
    QAction* WindowTileVertical1;
    QAction* WindowMinimizeAll1;
    QAction* helpmenu;
    QAction* HelpAbout1;

    QToolBar* coolbrTop;
    QToolBar* tlbBasetool;
    QToolButton* zoomoutbut;
    QToolButton* zoomtbut;
    QToolButton* zoominbut;
    QWidget* pnlScaletool;
    QComboBox* cbbaddxmode;
    QToolButton* addx;
    QToolButton* lessx;
    QToolButton* addy;
    QToolButton* lessy;
    QWidget* pnlShowsw;
    QToolButton* btnRes;
    QToolButton* jindubut;
    QToolButton* gridswitchbtn;
    QToolButton* Pertsetbut;
    QToolButton* ganttswbtn;
    QWidget* pnlPert;
    QComboBox* Cobpert;
    QToolButton* worktablebut;
    QWidget* pnlGantt;
    QToolButton* btnMoveup;
    QToolButton* btnMoveDown;
    QToolButton* btnUplevel;
    QToolButton* btnDownlevel;
    QToolButton* paixubut;
    QWidget* pnlMainGg;
    QToolBar* coolbarCmd;
    QWidget* pertPanel;
    QWidget* ganttpanel;
    QWidget* pnlRightGg;
    QStatusBar* StatusBar;
    QStatusBar* StatusBar1;
    // The progress of a budget import, hidden otherwise.
    QWidget* paneljindu;
    QProgressBar* progbarjindu;

    // The palette button of a tool.
    QToolButton* PaletteButton(TPaletteTool tool) const;
    // Entries and buttons whose command or dialog is not in the program yet.
    std::vector<QString> DisabledEntries() const;

    // The hook every caption of the application's windows passes through
    // each time the tool layout is set (TranslateCaption); tests watch it.
    using TCaptionHook = void (*)(void* context, QObject* component, QString& caption);
    void SetCaptionHook(TCaptionHook hook, void* context)
    {
        captionHook_ = hook;
        captionContext_ = context;
    }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The menus and tool bars are built from tables of entries (.cpp).
    struct TMenuEntry;
    struct TMenuTable;
    struct TButtonEntry;
    void AddMenu(const TMenuTable& table);
    // The buttons on a tool bar or in a panel's row, in the order of the entries.
    void AddButtons(QWidget* parent, std::span<const TButtonEntry> entries);
    void BuildMenus();
    void BuildToolBars();
    void BuildPalette();
    void BuildStatusBars();
    void BuildProgressPanel(QVBoxLayout& layout);
    // Sizes and colours of the tool bars and the palette.
    void SetToolLayout();
    // The palette click: the tool command is replaced by the tool's.
    void PaletteClick(TPaletteTool tool);
    void SubWindowActivated(QMdiSubWindow* window);
    void PrinterSetup();
    void ShowPreview();
    void ShowAbout();
    // The property dialog of the active document window on the page of the letter.
    void ShowPropertyPage(char letter);
    // Runs a dialog of the active document window; nothing without one.
    void OpenDocumentDialog(void (*open)(Tpertfm*));
    // Connects an action or button to a guarded slot.
    void On(QAction* action, std::function<void()> slot);
    void On(QToolButton* button, std::function<void()> slot);

    QMdiArea* mdiArea_;
    TPertMainfmCtr controller_;
    TTempCopyThrottle throttle_;
    TZkPrinter printer_;
    std::unique_ptr<Tpertgra> copyBuffer_;
    std::unique_ptr<CPertCommand> toolCommand_;
    TDocumentWindowFactory factory_;
    std::map<QWidget*, std::unique_ptr<TDocumentSide>> sides_;
    QToolBar* coolbrViews_ = nullptr;
    QAction* pnlPertAction_ = nullptr;
    QAction* pnlGanttAction_ = nullptr;
    QButtonGroup* paletteGroup_;
    std::map<TPaletteTool, QToolButton*> paletteButtons_;
    std::vector<QLabel*> statusPanels_;
    bool setupDone_ = false;
    TCaptionHook captionHook_ = TranslateCaption;
    void* captionContext_ = nullptr;
    int windowMenuFixed_ = 0;
};
