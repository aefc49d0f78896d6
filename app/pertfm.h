// The document window: one per open plan, a child of the main window's MDI
// area. It owns its plan and draws it, in whichever of the four views the plan
// is set to, into its screen image; it turns the mouse events of its paint box
// into plan points and hands them to its hover command or else to the main
// window's tool command, records undo snapshots when a command reports a
// change, pans with the middle button, scrolls near the edges while the left
// button drags, zooms with the wheel and keeps the status bar up to date.
//
// The screen image: the plan is drawn into `picture` (TCustombitmap), which
// covers the visible area with a margin, by RedrawDocument (and anew when the
// view scrolls past the margin). A redraw paints only the visible area; the
// margin is painted part by part as the view scrolls into it. What the paint
// box shows is a copy of it (`screen`) into
// which the commands draw their exclusive-or feedback; RepaintPaintBox puts the
// clean picture back (wiping the feedback) and counts the repaint in
// PaintCounter, so commands know not to erase what is gone.
#pragma once

#include "app/custom_bitmap.h"
#include "app/undo_history.h"
#include "commands/move_scbox.h"
#include "commands/pert_command.h"
#include "file/plan_file.h"
#include "plan/pertgra.h"
#include "platform/bitmap.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TBudgetTree;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTableWidget;
class Tpertfm;
class Tvertex;
class Tedge;
class TCanvas;

// What a document window needs of the main window. Every member has a
// harmless default, so a window can live without a main window (tests).
class TDocumentHost {
public:
    virtual ~TDocumentHost() = default;
    // The main window's tool command, or none.
    virtual CPertCommand* GetToolCommand() { return nullptr; }
    // The five panels of the status bar, 0 to 4.
    virtual void SetStatusText(int /*panel*/, const QString& /*text*/) {}
    // Empties the status bar.
    virtual void ClearStatusBar() {}
    // Saves the window's own plan under its name; the outcome does not change
    // whether the window closes.
    virtual void SaveDocument(Tpertfm& /*window*/) {}
    // Saves the window's plan under a name the user picks; false when nothing
    // was written.
    virtual bool SaveDocumentAs(Tpertfm& /*window*/) { return false; }
    // The window became the active one: the palettes follow its view.
    virtual void DocumentActivated(Tpertfm& /*window*/) {}
    // The "1：1" button shown pressed (true) or raised.
    virtual void SetOneToOneDown(bool /*down*/) {}
    // The network-kind selector: item 0 time-scaled, 1 logical.
    virtual void SelectNetworkKind(int /*item*/) {}
    // The throttle every recorded change offers its snapshot to; none: no
    // temporary copy is written. Asked once, when the window is made.
    virtual TTempCopyThrottle* GetTempCopyThrottle() { return nullptr; }
    // The tool buttons of the command kinds 23 add, 24 edit, 25 delete and 28
    // paste: pressing one makes its command the tool command.
    virtual void PressToolButton(int /*kind*/) {}
    virtual bool IsToolButtonDown(int /*kind*/) { return false; }
    // The copy buffer: filled from the plan's selected works; read by a paste
    // (none until something was copied).
    virtual void CopySelection(Tpertgra* /*plan*/) {}
    virtual const Tpertgra* GetCopyBuffer() { return nullptr; }
    // ---- close question ----
    // Asked once when the window is about to close with a plan in it: true
    // when it may close. The main window asks its own question; the default
    // asks the planner and saves through this host on Yes, and a temporary
    // copy closes only when its Save As wrote a file.
    virtual bool QueryClose(Tpertfm& window);
    // ---- progress panel of the budget imports ----
    // Shown with the bar at 0 of maximum; one step further; hidden, the bar at 0.
    virtual void ShowProgress(int /*maximum*/) {}
    virtual void StepProgress() {}
    virtual void HideProgress() {}
};

class Tpertfm : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxZoom = 200.0;
    // How much larger than the visible area the picture is made, in pixels.
    static constexpr int kPictureMargin = 1024;
    // How far past the visible area the margin is painted when the view
    // scrolls into it, in pixels: every painting pass walks the whole plan.
    static constexpr int kPaintAhead = 256;

    // Takes the plan over; the window is never without one until it closes.
    explicit Tpertfm(std::unique_ptr<Tpertgra> plan, TDocumentHost* host = nullptr, QWidget* parent = nullptr);
    ~Tpertfm() override;

    Tpertgra* GetPlan() const { return plan_.get(); }
    TPertHeader* GetHeader() { return &header_; }
    // Puts another plan in place of the window's (undo, redo, a plan opened
    // into the window): the tool command's gesture is reset and the hover
    // command deleted, since both may hold works of the plan that goes.
    void ReplacePlan(std::unique_ptr<Tpertgra> plan);

    // ---- drawing ----
    // Draws the whole plan anew into the picture; the screen shows it after
    // the next RepaintPaintBox.
    void RedrawDocument();
    // Puts the clean picture on the screen (wiping any feedback) and repaints.
    void RepaintPaintBox();
    // Lays the current view out again (no recalculation), redraws, repaints;
    // records no undo snapshot.
    void RelayoutAndRedraw();
    // Renumbers, recalculates, lays out, redraws and repaints; records a
    // snapshot when the plan differs from the newest one.
    void RecomputeAndRedraw();
    // The same without the undo snapshot: for a dialog that changes the plan
    // while it is open and may still be cancelled.
    void RecomputeWithoutUndo();
    // Records a snapshot when the plan differs from the newest one.
    void RecordUndoIfChanged();
    // ---- work table ----
    // Defined in app/pertfm_work_table.cpp.
    // Shows the work table panel, filled (never beside the Gantt chart, which
    // has a table of its own), or hides it.
    void ShowWorkTable(bool shown);
    void FillWorkTable();
    // A double-click on a row: its work becomes the only selected work and
    // lies in the middle of the view.
    void WorkTableDoubleClick(int row);
    // Sizes the paint box to the zoomed drawing, at least the visible area.
    void SizePaintBox();

    // ---- undo ----
    // Makes the plan as it stands the first state of the history, so that the
    // first change can be taken back; the window's opener calls it once the
    // plan is laid out and shown.
    void StartHistory();
    void PushUndo(Tpertgra* plan);
    // 1 when the plan was replaced, 0 when there is no history to step.
    int Undo();
    int Redo();
    const TUndoHistory& GetUndoHistory() const { return undo_; }
    // After each painting: queues what the history left for later
    // (TUndoHistory::FinishPending) unless it is queued already.
    void FinishHistoryAfterPaint();

    // ---- zoom ----
    double GetZoom() const { return zoom_; }
    void SetZoom(double percent);
    void ZoomIn(const TPosition2D& point, double factor);
    void ZoomOut(const TPosition2D& point, double factor);
    // Paint-box pixels to plan units and back, in place.
    void PixelToModel(double& x, double& y) const;
    void ModelToPixel(double& x, double& y) const;

    // ---- commands ----
    CPertCommand* GetHoverCommand() const { return hoverCommand_.get(); }
    void SetHoverCommand(std::unique_ptr<CPertCommand> command) { hoverCommand_ = std::move(command); }
    // Runs a handler of the hover command (there must be one) and answers its
    // result. A dialog the handler opens runs a nested event loop in which
    // moves and paints arrive: meanwhile the hover chooser leaves the slot
    // alone, and a command dropped with the plan goes once the handler returns.
    std::int32_t RunHoverHandler(const std::function<std::int32_t(CPertCommand&)>& handler);
    const TMoveScbox& GetPanner() const { return panner_; }

    // ---- mouse, as the paint box receives it (pixels of the paint box) ----
    // button: the button pressed or released; held: the buttons held after
    // the event; modifiers: Shift and Ctrl.
    void PaintBoxMouseDown(Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers, int x,
                           int y);
    void PaintBoxMouseMove(Qt::MouseButtons held, Qt::KeyboardModifiers modifiers, int x, int y);
    void PaintBoxMouseUp(Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers, int x, int y);
    void PaintBoxDoubleClick();
    // One wheel step of delta (120 a notch; negative: towards the user).
    void ScrollBoxWheel(int delta, Qt::KeyboardModifiers modifiers);
    static std::int32_t GetButtonFlags(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    static std::int32_t GetMoveFlags(Qt::MouseButtons held, Qt::KeyboardModifiers modifiers);

    // ---- state read by the main window and the tests ----
    QWidget* PaintBox() const { return paintBox_; }
    QScrollArea* ScrollBox() const { return scrollBox_; }
    QTabWidget* LeftPanel() const { return leftPanel_; }
    QTableWidget* WorkTable() const { return gridWorktable_; }
    TCustombitmap& GetPicture() { return picture_; }
    // What the paint box shows now: the picture with the commands' feedback.
    TBitmap& GetScreen() { return screen_; }
    TPosition2D GetMouseDownPoint() const { return TPosition2D(mouseDown_.x, mouseDown_.y); }
    TPosition2D GetMouseMovePoint() const { return TPosition2D(mouseMove_.x, mouseMove_.y); }
    Tvertex* GetHoveredNode() const { return hoveredNode_; }
    Tedge* GetHoveredWork() const { return hoveredWork_; }
    int GetHorzPosition() const;
    int GetVertPosition() const;
    void SetHorzPosition(int position);
    void SetVertPosition(int position);
    // Scrolls so that the plan point lies in the middle of the visible area.
    void CentrePlanPoint(double x, double y);
    bool IsBusy() const { return busy_; }
    // While busy the window refuses to close.
    void SetBusy(bool busy) { busy_ = busy; }
    // The texts of the status bar for the hovered node and work and the point.
    void UpdateStatusBar(const Tvertex* node, const Tedge* work, const TPosition2D& point);
    void ShowProjectSummary();

    // The close question, asked through the host (the planner is asked at
    // most once): true when the window may close.
    bool CanClose();

    // ---- pop-up menu of the drawing ----
    // Every entry exists, named as in the form ("addpopmenu", "checkpopmenu",
    // ...); entries whose command or dialog the program does not have yet are
    // disabled.
    QMenu* PopupMenu() const { return popupMenu_; }
    QAction* PopupEntry(const QString& name) const;
    // Shows and hides the entries for the view and checks the tool entries.
    void PreparePopupMenu();
    // The entries' actions, at the mouse-down point.
    void ToggleLinkLines();
    void SetColumnsAlignment(int alignment);
    void ToggleExpandedAtPoint();
    // ---- network checks of the pop-up menu ----
    // Several start nodes, several end nodes, overlapping work lines and
    // redundant dummy works: each reports what it found and offers a repair.
    void chkStartpopmClick();
    void chkEndpopmClick();
    void chkWorklinepopmClick();
    void chkLogpopmClick();

    // ---- budget tree on the page "导入信息" ----
    // Defined in app/pertfm_budget.cpp.
    QTreeWidget* BudgetTree() const { return treegc_; }
    QTreeWidget* BudgetQuantityList() const { return listgc_; }
    QTreeWidget* BudgetResourceList() const { return listzy_; }
    QToolButton* OpenBudgetButton() const { return opengcxxbut_; }
    // Asks for a budget file and imports it (the open button).
    void opengcxxbutClick();
    // Imports the file by its extension, exactly: ".dbf" as a dBase table
    // (the importer's path becomes it), ".mdb" and ".MDB" as an Access
    // database; any other is not read. The window is busy meanwhile, and the
    // open button and the tree take no input.
    void ImportBudgetFile(const std::string& utf8Path);
    // At creation: the table named on the command line, shown on the page.
    void LoadDefaultBudget();
    void TreegcChange();
    void TreegcDblClick();
    void TreegcMouseDown();
    void TreegcMouseUp();
    void ShowBudgetResources(const Tworkdata* data);
    // The data of a tree item (none for the root or a foreign item).
    Tworkdata* BudgetItemData(const QTreeWidgetItem* item) const;
    // The item chosen by a double-click, marked with image 1, and its data:
    // what the next work dialog takes its values from.
    QTreeWidgetItem* ChosenBudgetItem() const { return chosenBudgetItem_; }
    Tworkdata* ChosenBudgetData() const { return BudgetItemData(chosenBudgetItem_); }
    // The work dialog has taken the item: its mark goes.
    void ReleaseChosenBudgetItem();
    // Every item and its data gone.
    void ClearBudgetTree();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TPaintBox;
    class TScrollBoxPositions;
    friend class TPaintBox;

    // The context of mouse events and command feedback: the screen's canvas,
    // the window zoom; see the .cpp for the origin.
    TPertDrawMode MouseContext();
    // A context for measuring and converting only.
    TPertDrawMode PlainContext() const;
    CPertCommand* ToolCommand() const { return host_ ? host_->GetToolCommand() : nullptr; }
    void AutoScroll(Qt::MouseButtons held, int x, int y);
    void UpdateZoomControls();
    void HandleDoubleClick(Tpertgra* plan, TPertDrawMode& mode);
    // The note row dialog, modal, adding a row at the point ('a') or changing
    // the row there ('e'); true when it ended with OK and changed the notes.
    bool ShowNoteRowDialog(Tpertgra* plan, char mode, const TPosition2D& point);
    // When the undo step of a change is recorded: the presses and releases
    // record the plan as redrawn, the double-click records it before.
    enum class TSnapshotTime { AfterRedraw, BeforeRedraw };
    // The one way a command's answer reaches the window: 1 (the plan changed)
    // redraws the plan and records the undo step; the paint box is repainted
    // whatever the answer.
    void TakeCommandAnswer(std::int32_t answer, TSnapshotTime when = TSnapshotTime::AfterRedraw);
    void PaintScreen(QWidget& target, const QRect& area);
    // Puts the plan in place and hands back the one it replaces.
    std::unique_ptr<Tpertgra> ReinstallPlan(std::unique_ptr<Tpertgra> plan);
    void LayOutSnapshot();
    // Puts an undo or redo snapshot in place of the plan and shows it; 0 when there is none.
    int ShowSnapshot(std::unique_ptr<Tpertgra> snapshot);
    void FollowView();
    void ReleasePlan();
    void BuildPopupMenu();
    // RedrawDocument for the plan an undo or redo handed out of the snapshot
    // with that serial (0: any other plan).
    void RedrawDocument(std::uint64_t snapshot);
    // Draws the plan into the picture at its place (no repaint, no flag):
    // the part that shows; the rest as the view scrolls into it. The plan
    // handed out of a snapshot (its serial, or 0 for any other plan) takes the
    // picture drawn of it before, when one is kept for the same view.
    void DrawPicture(std::uint64_t snapshot = 0);
    // ---- picture painted in parts ----
    // The visible part of the paint box, in its pixels.
    TRect VisibleArea() const;
    // Clears the part of the picture (paint-box pixels) and paints the plan
    // into it, clipped to it.
    void PaintPicturePart(const TRect& part);
    // Paints what shows of the picture and is not painted yet; true when it painted.
    bool PaintUncoveredPicture();
    // Sizes the paint box and scrolls to the point before a full redraw.
    void MoveViewBeforeRedraw(int x, int y);

    TDocumentHost* host_;
    std::int32_t wheelDeltaSum_ = 0;
    bool busy_ = false;
    bool drawing_ = false;
    // The plan was drawn into the picture: parts scrolled into may be added.
    bool pictureDrawn_ = false;
    TIntPoint mouseDown_;
    TIntPoint mouseMove_;
    std::unique_ptr<Tpertgra> plan_;
    TPertHeader header_;
    Tvertex* hoveredNode_ = nullptr;
    Tedge* hoveredWork_ = nullptr;
    TMoveScbox panner_;
    TCustombitmap picture_;
    TBitmap screen_;
    // What a picture depends on besides the plan: the zoom, the picture's
    // place and size, the visible area, the colours, the view and the name
    // of the document.
    struct TPictureView {
        double zoom = 0.0;
        TRect picture;
        TRect visible;
        int outputKind = 0;
        int viewKind = 0;
        std::string fileName;
        bool operator==(const TPictureView&) const = default;
    };
    TPictureView CurrentPictureView(int outputKind) const;
    // The pictures undo and redo drew of the last two snapshots they showed:
    // stepping back and forth between two states shows them again instead of
    // drawing. A snapshot never changes, so its plan draws the same in the
    // same view; any other drawing drops them, since what it follows (a
    // change of settings, say) may change a picture too.
    struct TSnapshotPicture {
        std::uint64_t snapshot = 0;
        TPictureView view;
        TCustombitmap picture;
    };
    static constexpr std::size_t kKeptSnapshotPictures = 2;
    std::vector<std::unique_ptr<TSnapshotPicture>> snapshotPictures_;
    std::unique_ptr<CPertCommand> hoverCommand_;
    // Handlers of the hover command running now (nested event loops).
    int hoverHandlersRunning_ = 0;
    bool historyFinishQueued_ = false;
    std::vector<std::unique_ptr<CPertCommand>> retiredHoverCommands_;
    double zoom_ = 100.0;
    TUndoHistory undo_;
    std::unique_ptr<TCanvas> measureCanvas_;
    std::unique_ptr<TScrollBoxPositions> scrollPositions_;

    QTabWidget* leftPanel_ = nullptr;
    QTableWidget* gridWorktable_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    QWidget* paintBox_ = nullptr;
    QMenu* popupMenu_ = nullptr;

    void BuildBudgetPage();
    void ShowBudgetTree(const TBudgetTree& tree);
    std::unique_ptr<TBudgetTree> budget_;
    QTreeWidget* treegc_ = nullptr;
    QTreeWidget* listgc_ = nullptr;
    QTreeWidget* listzy_ = nullptr;
    QToolButton* opengcxxbut_ = nullptr;
    QTreeWidgetItem* chosenBudgetItem_ = nullptr;
};

// Opens the property dialog of the window's plan at a page ('n', 'c', 'p',
// 't', 'r'); after OK the window recomputes and redraws.
class TpertfmCtr {
public:
    static void ShowPropertyDialog(Tpertfm* window, char page);
    // The style dialogs of the window's plan; each recomputes or lays out and
    // redraws the window afterwards as the dialog needs.
    static void ShowRestDayDialog(Tpertfm* window);
    static void ShowRulerScaleDialog(Tpertfm* window);
    static void ShowTimeDataDialog(Tpertfm* window);
    static void ShowProgressLineDialog(Tpertfm* window);
    // The bar-style dialog on a copy of the first selected work's own style;
    // OK gives every selected work the copy and the own-style flag.
    static void ShowSelectedBarStyleDialog(Tpertfm* window);
};
