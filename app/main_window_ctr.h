// What the main window does behind its menus and buttons, as plain code: the
// documents (new, open, save, the close question), the views (palettes, view
// switching, zoom, the ruler and row buttons, the days-per-step selector) and
// the output entries (picture, print).
//
// The controller never sees a widget. It reaches the main window and the
// document windows through the two small interfaces below; the Qt main window
// implements them over its widgets, and the tests implement them with fakes,
// so every decision here is tested without a screen.
#pragma once

#include "app/preferences.h"
#include "core/draw_mode.h"

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class Tedge;
class Tpertgra;

// The palette buttons. The numbers of add, edit, delete and replace are the
// kinds that `PressToolButton` takes; the others only need to differ.
enum class TPaletteTool : int {
    Select = 0,
    Add = 23,
    Edit = 24,
    Delete = 25,
    TimeFloat = 26,
    Exchange = 27,
    Replace = 28,
    Split = 29,
    FlowLine = 30,
    Group = 31,
    Resource = 32,
    Annotation = 33,
    BlankRow = 34,
    ChildWork = 35,
};

// The picture formats of "存为其它图片格式", chosen by the file's extension.
enum class TPictureKind { None, Wmf, Emf, Bmp, Jpg };

// A document window as the main window's commands see it. The plan belongs to
// the window; every call acts on the window's live plan.
class TDocumentSide {
public:
    virtual ~TDocumentSide() = default;
    virtual Tpertgra* GetPlan() const = 0;
    // Captions are GBK text, as the plan's names are.
    virtual std::string GetCaption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void Maximize() = 0;
    // Draws the plan anew into the window's picture and shows it.
    virtual void RedrawDocument() = 0;
    // Renumbers, recalculates, lays out, redraws and records an undo step when
    // the plan changed.
    virtual void RecomputeAndRedraw() = 0;
    // Lays the current view out again and redraws, recording nothing.
    virtual void RelayoutAndRedraw() = 0;
    // Recalculates and refreshes the plan on the window's canvas and redraws,
    // recording nothing (the row buttons).
    virtual void RefreshAndRedraw() = 0;
    // Frees the window's picture before an export or preview.
    virtual void ShrinkPicture() = 0;
    // Makes the plan as shown now the first state of the undo history.
    virtual void StartHistory() = 0;
    virtual int Undo() = 0;
    virtual int Redo() = 0;
    virtual double GetZoom() const = 0;
    // The plan point at the centre of the visible area.
    virtual TPosition2D GetVisibleCentre() const = 0;
    virtual void ZoomIn(const TPosition2D& point, double factor) = 0;
    virtual void ZoomOut(const TPosition2D& point, double factor) = 0;
    // Both scroll positions to 0.
    virtual void ResetScrollPosition() = 0;
    // Gives the scrolling area the focus, so that it takes the wheel.
    virtual void FocusScrollArea() = 0;
    // The plan's duration, start and finish in the status bar.
    virtual void ShowProjectSummary() = 0;
};

// The main window as its controller sees it.
class TMainWindowSide {
public:
    virtual ~TMainWindowSide() = default;
    // The active document window, or none.
    virtual TDocumentSide* GetActiveDocument() = 0;
    virtual int GetDocumentCount() const = 0;
    // Creates a document window that takes the plan over and becomes active.
    virtual TDocumentSide* CreateDocumentWindow(std::unique_ptr<Tpertgra> plan) = 0;
    // The new-plan dialog on the plan; true on OK (the choices are in the plan).
    virtual bool RunNewPlanDialog(Tpertgra& plan) = 0;
    // File dialogs; each answers the chosen path as GBK text, "" on cancel.
    virtual std::string AskOpenFileName() = 0;
    virtual std::string AskSampleFileName(const std::string& folder) = 0;
    virtual std::string AskSaveFileName() = 0;
    virtual std::string AskPictureFileName() = 0;
    // Writes the picture of the plan (already readied for output) of the size
    // in plan units to the path (GBK).
    virtual void WritePicture(TPictureKind kind, Tpertgra& plan, double width, double height,
                              const std::string& path) = 0;
    // Prints a copy of the plan laid out for the printer.
    virtual void PrintPlan(const Tpertgra& plan) = 0;
    // The palette: the buttons shown, in order, and the one set down.
    virtual void ShowPaletteButtons(const std::vector<TPaletteTool>& buttons, bool ganttPanels) = 0;
    virtual TPaletteTool GetPressedTool() const = 0;
    // Sets the button down and runs its click (which replaces the tool command).
    virtual void PressToolButton(TPaletteTool tool) = 0;
    virtual void SetViewButtonCaption(const std::u16string& caption) = 0;
    virtual void SetZoomButtonDown(bool down) = 0;
    virtual int GetDaysPerStepIndex() const = 0;
    // Shows or hides the work table of the active document window.
    virtual void ShowWorkTable(bool shown) = 0;
    // The resource editing form on the plan, shown modally; an exception
    // raised inside may escape.
    virtual void RunResourceEditor(Tpertgra& plan) = 0;
    // The custom information titles dialog on the plan, shown modally.
    virtual void RunCustomInfoDialog(Tpertgra& plan) = 0;
    // The sort dialog on the plan, shown modally.
    virtual void RunSortDialog(Tpertgra& plan) = 0;
    // The resource usage dialog on the plan, shown modally; an error raised
    // inside is shown by the window and goes no further.
    virtual void RunResourcePlanDialog(Tpertgra& plan) = 0;
    // The recent files in the File menu become the entries, most recent first.
    virtual void ShowRecentFiles(const std::deque<UnicodeString>& entries) = 0;
    // Empties every panel of the status bar.
    virtual void ClearStatusBar() = 0;
};

class TPertMainfmCtr {
public:
    TPertMainfmCtr() = default;

    // ---- documents ----
    TDocumentSide* GetActiveWindow(TMainWindowSide& main) const { return main.GetActiveDocument(); }
    Tpertgra* GetActivePlan(TMainWindowSide& main) const;
    TDocumentSide* OpenDocumentWindow(TMainWindowSide& main, std::unique_ptr<Tpertgra> plan,
                                      const std::string& caption);
    void NewDocument(TMainWindowSide& main);
    // Opens the plan file at the path (GBK) in a new window; a path that names
    // no file opens an empty plan under that name. None when the file is
    // damaged (the open has said so).
    TDocumentSide* OpenFile(TMainWindowSide& main, const std::string& path);
    // The open commands: a plan read from its file is recorded as the most
    // recent file, and the File menu shows it at once; a file that failed to
    // open, or a path that names no file, is not recorded.
    void OpenWithDialog(TMainWindowSide& main);
    void OpenRecentFile(TMainWindowSide& main, const std::string& path);
    void OpenSample(TMainWindowSide& main);
    // True when the plan was written. A plan without its own file, and the
    // temporary copy, go through Save As. A failed write is reported, and
    // name, flags and the old file stay.
    bool Save(TMainWindowSide& main, TDocumentSide* window);
    bool SaveAs(TMainWindowSide& main, TDocumentSide* window);
    // The close question of a document window: true when it may close. A
    // modified plan or the temporary copy asks "是否保存…?"; Yes saves this
    // window's plan and keeps the window open when nothing was written.
    bool QueryClose(TMainWindowSide& main, TDocumentSide& window);
    void Setup(TMainWindowSide& main);
    // The status bar shows the plan of the active window (its duration, start
    // and finish; nothing about a pointer), and nothing when no window is open.
    void ShowActiveStatus(TMainWindowSide& main);

    // ---- views ----
    void ShowNetworkPalette(TMainWindowSide& main);
    void ShowGanttPalette(TMainWindowSide& main);
    void SwitchView(TMainWindowSide& main, Tpertgra* plan, int viewKind);
    // The menus "显示网络图" (1), "显示横道图" (0), "显示资源图" (3).
    void ShowView(TMainWindowSide& main, int viewKind);
    void ToggleGanttView(TMainWindowSide& main);
    // The network-kind selector: index 0 the time-scaled, 1 the logical network.
    void SelectNetworkKind(TMainWindowSide& main, int index);
    void ToggleWorkTableFlag() { workTable_ = !workTable_; }
    bool GetWorkTableFlag() const { return workTable_; }
    void ShowWorkTable(TMainWindowSide& main);
    // "资源编辑" and "自定义信息" on the active plan. Afterwards the window
    // recalculates and redraws it and records the visit as one undo step when
    // it changed the plan; an error raised inside the form is shown first.
    void EditResources(TMainWindowSide& main);
    void EditCustomInfo(TMainWindowSide& main);
    // "排序" on the active plan; the window refreshes afterwards whatever the
    // dialog's result, since a grouping step inside may have changed the plan.
    void SortWorks(TMainWindowSide& main);
    // "资源计划": the resource usage dialog on the active plan, which it never changes.
    void ShowResourcePlan(TMainWindowSide& main);
    // "上移", "下移", "升级" and "降级": the Gantt outline moves of the active
    // plan's selected rows; after a change the window recomputes and redraws.
    void MoveRowsUp(TMainWindowSide& main);
    void MoveRowsDown(TMainWindowSide& main);
    void UpLevel(TMainWindowSide& main);
    void DownLevel(TMainWindowSide& main);

    // ---- zoom, rulers, rows ----
    void ZoomOutButton(TMainWindowSide& main);
    void ZoomInButton(TMainWindowSide& main);
    void ZoomNormalButton(TMainWindowSide& main);
    // The ruler buttons on release: the point relative to the button and its size.
    void StretchTimeAxis(TMainWindowSide& main, bool shift, int x, int y, int buttonWidth, int buttonHeight);
    void CompressTimeAxis(TMainWindowSide& main, bool shift, int x, int y, int buttonWidth, int buttonHeight);
    void IncreaseRows(TMainWindowSide& main);
    void DecreaseRows(TMainWindowSide& main);
    void ApplyDaysPerStep(TMainWindowSide& main, int index) { ApplyDays(main, DaysPerStepAt(index)); }
    // The days-per-step preset itself (the print preview's selector gives days).
    void ApplyDays(TMainWindowSide& main, int days);

    // ---- output ----
    void SavePicture(TMainWindowSide& main);
    void Print(TMainWindowSide& main);
    // "输出横道图文本到Excel" (an entry kept hidden): the active plan readied
    // for output, then its Gantt table opened as a workbook.
    void ExportGanttTable(TMainWindowSide& main);
    void RestoreDefaults(TMainWindowSide& main);
    // "帮助": opens the manual beside the program with the desktop's handler,
    // and says so when it is missing or nothing could open it.
    void ShowManual();
    void Undo(TMainWindowSide& main);
    void Redo(TMainWindowSide& main);

    TAddFilemenu& RecentFiles() { return recentFiles_; }

    // ---- plain rules, public for the forms and the tests ----
    // The entries of the days-per-step selector, and the days each applies.
    static const std::array<const char16_t*, 9>& DaysPerStepEntries();
    static int DaysPerStepAt(int index);
    // The selected works' span is stretched when the selector stands at its
    // last entry ("选中的工作") and works are selected; otherwise the whole axis
    // (start and end -1).
    static void RulerRange(const Tpertgra& plan, int selectorIndex, double& start, double& end);
    static const std::vector<TPaletteTool>& NetworkPalette();
    static const std::vector<TPaletteTool>& GanttPalette();
    // The tool that stays down after a palette switch: the one that was down
    // when the new palette has it, otherwise the select tool.
    static TPaletteTool ToolAfterSwitch(TPaletteTool pressed, const std::vector<TPaletteTool>& palette);
    // The writer of a picture name (case of the extension ignored); None for
    // any other extension.
    static TPictureKind PictureKindOf(const std::string& path);
    // Width and height of the picture of the plan, in plan units.
    static void PictureSize(const Tpertgra& plan, double& width, double& height);
    // The plan the copy command keeps: the selected works that share the
    // parent work of the first one (works of other child plans are left out),
    // with their nodes; none when nothing is selected.
    static std::vector<Tedge*> WorksToCopy(const std::vector<Tedge*>& selected);
    static std::unique_ptr<Tpertgra> BuildCopyBuffer(const Tpertgra& plan);
    // "进度图" and the number of open windows plus one.
    static std::string NewDocumentCaption(int openWindows);
    // The manual's path (UTF-8): the file beside the program.
    static std::string ManualPath();

private:
    void StepTimeAxis(TMainWindowSide& main, bool stretch, bool shift, int x, int y, int w, int h);
    void ReportSaveFailure(const std::string& path) const;
    // Opens the file and records it when its plan was read.
    void OpenAndRecord(TMainWindowSide& main, const std::string& path);
    // Records the path as the most recent file and shows the list in the menu.
    void RecordRecentFile(TMainWindowSide& main, const std::string& path);

    bool workTable_ = false;
    TAddFilemenu recentFiles_;
};
