/*
 * Carries out the main window's commands on whichever document is active. A command typically
 * fetches the active window, stops if there is no window or no plan, changes the plan, and then
 * asks the window to redraw. RecomputeAndRedraw records an undo step when the plan changed, while
 * RelayoutAndRedraw and RefreshAndRedraw record nothing. The controller itself keeps only the work
 * table flag and the recent file list; view kind, modified flag and file name live in the plan.
 * Paths and captions of plans travel as GBK text and are converted to UTF-8 for file checks and to
 * UTF-16 for messages.
 */
#include "app/main_window_ctr.h"

#include "app/soft_name.h"
#include "commands/gantt_outline.h"
#include "core/messages.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "plan/pertgra.h"
#include "platform/file.h"
#include "platform/messagebox.h"
#include "platform/programdir.h"
#include "platform/text.h"
#include "platform/url_opener.h"

#include <algorithm>
#include <cctype>

namespace {

// The nine entries of the days-per-step selector; the last one names the
// selected works and applies one day per step.
constexpr std::array<const char16_t*, 9> kDaysPerStepEntries = {
    u"1天/格", u"2天/格", u"3天/格", u"4天/格", u"5天/格", u"10天/格", u"15天/格", u"30天/格", u"选中的工作"};
// Runs parallel to kDaysPerStepEntries, so both arrays must change together: index 5 is "10天/格" in
// one and 10 in the other. kSelectedWorksEntry must stay the index of the last entry.
constexpr std::array<int, 9> kDaysPerStep = {1, 2, 3, 4, 5, 10, 15, 30, 1};
constexpr int kSelectedWorksEntry = 8;

constexpr double kZoomStep = 1.1;
// A plain click on a ruler button uses the fine step, a click with shift the coarse one, four
// times as large.
constexpr double kFineRulerStep = 50.0;
constexpr double kCoarseRulerStep = 200.0;

// The manual beside the program, opened by "帮助".
constexpr char kManualFileName[] = "pertplan-manual.chm";

// Covers both a null window and a window without a plan, so a caller that passes this test may use
// the window and its plan without further checks.
bool HasPlan(TDocumentSide* window) { return window && window->GetPlan(); }

} // namespace

// ---- plain rules ----

const std::array<const char16_t*, 9>& TPertMainfmCtr::DaysPerStepEntries() { return kDaysPerStepEntries; }

// An index outside 0 to 8, such as the -1 of a selector with nothing chosen, gives one day per
// step.
int TPertMainfmCtr::DaysPerStepAt(int index)
{
    // The sign is tested before the cast below, which would turn a negative index into a huge one.
    if (index < 0 || index >= static_cast<int>(kDaysPerStep.size())) return 1;
    return kDaysPerStep[static_cast<std::size_t>(index)];
}

void TPertMainfmCtr::RulerRange(const Tpertgra& plan, int selectorIndex, double& start, double& end)
{
    // Both results start at -1, so the early returns below mean the whole axis. The span is read
    // into locals first, so a failed query cannot leave half a range in the results.
    start = -1.0;
    end = -1.0;
    if (selectorIndex != kSelectedWorksEntry) return;
    double s = 0.0;
    double f = 0.0;
    if (!plan.GetSelectedTimeSpan(s, f)) return;
    start = s;
    end = f;
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its order is the order in which the buttons are shown.
const std::vector<TPaletteTool>& TPertMainfmCtr::NetworkPalette()
{
    using T = TPaletteTool;
    static const std::vector<TPaletteTool> buttons = {T::Select,   T::Add,        T::Edit,    T::Delete,   T::TimeFloat,
                                                      T::Exchange, T::Replace,    T::Split,   T::FlowLine, T::Group,
                                                      T::Resource, T::Annotation, T::BlankRow};
    return buttons;
}

// Differs from the network palette by having ChildWork and lacking TimeFloat, Exchange, Replace,
// FlowLine and BlankRow. If one of these is down when the view changes, ToolAfterSwitch falls back
// to Select.
const std::vector<TPaletteTool>& TPertMainfmCtr::GanttPalette()
{
    using T = TPaletteTool;
    static const std::vector<TPaletteTool> buttons = {T::Select, T::Add,   T::Edit,     T::Delete,    T::ChildWork,
                                                      T::Split,  T::Group, T::Resource, T::Annotation};
    return buttons;
}

// For example, Split is in both palettes and stays down, while BlankRow becomes Select on the way
// to the Gantt palette.
TPaletteTool TPertMainfmCtr::ToolAfterSwitch(TPaletteTool pressed, const std::vector<TPaletteTool>& palette)
{
    return std::find(palette.begin(), palette.end(), pressed) != palette.end() ? pressed : TPaletteTool::Select;
}

TPictureKind TPertMainfmCtr::PictureKindOf(const std::string& path)
{
    // Searching the GBK path byte by byte works because the second byte of a GBK character is 0x40
    // or higher, so it never equals '.' or '/'.
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: in "a.b/plan" the dot is at 1 and the slash
    // at 3, so the name has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return TPictureKind::None;
    std::string ext = path.substr(dot + 1);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // GBK bytes become where char is signed. "plan.JPG" thus matches "jpg", while "jpeg" is not in
    // the list and gives None.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "wmf") return TPictureKind::Wmf;
    if (ext == "emf") return TPictureKind::Emf;
    if (ext == "bmp") return TPictureKind::Bmp;
    if (ext == "jpg") return TPictureKind::Jpg;
    return TPictureKind::None;
}

// Origin and margin count twice, once for each side. With an origin x of 10, a drawing width of
// 500 and a margin of 5, the width is 20 + 500 + 10 = 530.
void TPertMainfmCtr::PictureSize(const Tpertgra& plan, double& width, double& height)
{
    const TPosition2D origin = plan.GetOrigin();
    const double margin = plan.GetGridMargin();
    width = 2.0 * origin.x + plan.GetDrawingWidth() + 2.0 * margin;
    height = 2.0 * origin.y + plan.GetTotalHeight(plan.GetContentHeight(8)) + 2.0 * margin;
}

std::vector<Tedge*> TPertMainfmCtr::WorksToCopy(const std::vector<Tedge*>& selected)
{
    std::vector<Tedge*> works;
    // front() below needs at least one element, so an empty selection leaves here.
    if (selected.empty()) return works;
    const Tedge* parent = selected.front()->GetParentWork();
    // Keeps the order of the selection. With works whose parents are P, Q and P, the first and
    // third are kept; a null parent is compared like any other.
    for (Tedge* work : selected)
        if (work->GetParentWork() == parent) works.push_back(work);
    return works;
}

std::unique_ptr<Tpertgra> TPertMainfmCtr::BuildCopyBuffer(const Tpertgra& plan)
{
    const std::vector<Tedge*> works = WorksToCopy(plan.GetSelectedWorks());
    // The caller must expect null here; it means that nothing was selected.
    if (works.empty()) return nullptr;
    return std::make_unique<Tpertgra>(works);
}

// With two windows open the new caption ends in 3. The literal is converted because captions are
// GBK.
std::string TPertMainfmCtr::NewDocumentCaption(int openWindows)
{
    return platform::Utf8ToGbk("进度图") + std::to_string(openWindows + 1);
}

std::string TPertMainfmCtr::ManualPath() { return platform::ProgramDir() + kManualFileName; }

// ---- documents ----

Tpertgra* TPertMainfmCtr::GetActivePlan(TMainWindowSide& main) const
{
    TDocumentSide* window = main.GetActiveDocument();
    return window ? window->GetPlan() : nullptr;
}

TDocumentSide* TPertMainfmCtr::OpenDocumentWindow(TMainWindowSide& main, std::unique_ptr<Tpertgra> plan,
                                                  const std::string& caption)
{
    // The window now owns the plan and the local pointer is null, so the plan is reached through
    // the window from here on.
    TDocumentSide* window = main.CreateDocumentWindow(std::move(plan));
    window->SetCaption(caption);
    Tpertgra* shown = window->GetPlan();
    shown->RefreshKeepingRows();
    // Maximized before the first drawing, which then paints the area the
    // window shows at once rather than a smaller one and the rest after.
    window->Maximize();
    window->RedrawDocument();
    // A freshly opened or created plan counts as unchanged, though drawing it marked it.
    shown->SetModified(false);
    // The plan as opened is what the first undo goes back to.
    window->StartHistory();
    window->FocusScrollArea();
    // The status bar leaves the plan of the window that was active before.
    ShowActiveStatus(main);
    return window;
}

void TPertMainfmCtr::NewDocument(TMainWindowSide& main)
{
    // Counted before the new window exists, since NewDocumentCaption adds the one itself.
    const std::string caption = NewDocumentCaption(main.GetDocumentCount());
    auto plan = std::make_unique<Tpertgra>();
    // On cancel the plan is destroyed with its pointer, and no window has been made yet.
    if (!main.RunNewPlanDialog(*plan)) return;
    OpenDocumentWindow(main, std::move(plan), caption);
    // Comes after the window is open and active, because pressing the button also runs its click.
    main.PressToolButton(TPaletteTool::Add);
}

TDocumentSide* TPertMainfmCtr::OpenFile(TMainWindowSide& main, const std::string& path)
{
    auto plan = std::make_unique<Tpertgra>();
    if (FileExists(platform::GbkToUtf8(path))) {
        // The header refers to the plan by plain pointer and goes out of scope before the plan is
        // moved into its window.
        TPertHeader header(plan.get());
        // A refused file has said why; no window opens.
        if (!header.LoadFromFile(path)) return nullptr;
    }
    return OpenDocumentWindow(main, std::move(plan), path);
}

void TPertMainfmCtr::RecordRecentFile(TMainWindowSide& main, const std::string& path)
{
    recentFiles_.AddFile(TPertInifile::GetIniFileName(), platform::GbkToUtf16(path));
    main.ShowRecentFiles(recentFiles_.Entries());
}

void TPertMainfmCtr::OpenAndRecord(TMainWindowSide& main, const std::string& path)
{
    // Only a plan read from its file goes into the list: a damaged file, or a
    // path that names none, would only lead there again for nothing.
    const bool exists = FileExists(platform::GbkToUtf8(path));
    // OpenFile also returns a window for a path without a file, so its result alone does not prove
    // that a plan was read.
    if (OpenFile(main, path) && exists) RecordRecentFile(main, path);
}

void TPertMainfmCtr::OpenWithDialog(TMainWindowSide& main)
{
    const std::string path = main.AskOpenFileName();
    if (path.empty()) return;
    OpenAndRecord(main, path);
}

void TPertMainfmCtr::OpenRecentFile(TMainWindowSide& main, const std::string& path) { OpenAndRecord(main, path); }

void TPertMainfmCtr::OpenSample(TMainWindowSide& main)
{
    // The guarded block covers the dialog, the opening and the recording, so a standard exception
    // from any of them ends in the same warning.
    try {
        // The folder name is appended without a separator, so ProgramDir has to end with one.
        const std::string folder = platform::Utf8ToGbk(platform::ProgramDir()) + "Sample";
        const std::string path = main.AskSampleFileName(folder);
        if (path.empty()) return;
        OpenAndRecord(main, path);
    } catch (const std::exception&) {
        MessageBox(msg::CannotOpenFile, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
    }
}

void TPertMainfmCtr::ReportSaveFailure(const std::string& path) const
{
    MessageBox(UnicodeString(msg::SaveFileFailed) + u"\n" + platform::GbkToUtf16(path), msg::CaptionWarning,
               MB_OK | MB_ICONERROR);
}

// False means that the plan did not reach a file: no plan, a cancelled Save As dialog or a failed
// write. QueryClose relies on this to keep the window open.
bool TPertMainfmCtr::Save(TMainWindowSide& main, TDocumentSide* window)
{
    if (!HasPlan(window)) return false;
    Tpertgra* plan = window->GetPlan();
    // A new plan has no file of its own, and the restored temporary copy is
    // never written back over itself.
    if (!plan->HasBeenSaved() || plan->IsTemporaryCopy()) return SaveAs(main, window);
    const std::string path = plan->GetFileName();
    TPertHeader header(plan);
    if (header.SaveToFile(path)) return true;
    ReportSaveFailure(path);
    return false;
}

bool TPertMainfmCtr::SaveAs(TMainWindowSide& main, TDocumentSide* window)
{
    if (!HasPlan(window)) return false;
    const std::string path = main.AskSaveFileName();
    if (path.empty()) return false;
    Tpertgra* plan = window->GetPlan();
    TPertHeader header(plan);
    if (!header.SaveToFile(path)) {
        // Name, caption and the recent list stay: nothing was written there.
        ReportSaveFailure(path);
        return false;
    }
    RecordRecentFile(main, path);
    // Read back from the plan after the write, so the caption shows the name the plan now holds.
    window->SetCaption(plan->GetFileName());
    return true;
}

bool TPertMainfmCtr::QueryClose(TMainWindowSide& main, TDocumentSide& window)
{
    Tpertgra* plan = window.GetPlan();
    if (!plan) return true;
    // The temporary copy asks even when unmodified, and Save then leads to Save As for it.
    if (!plan->IsModified() && !plan->IsTemporaryCopy()) return true;
    const UnicodeString text = UnicodeString(msg::AskSaveBefore) + platform::GbkToUtf16(window.GetCaption()) + u"?";
    switch (MessageBox(text, msg::CaptionExit, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        // The window closes only when its plan reached a file; a cancelled
        // dialog or a failed write keeps it open with the work in it.
        return Save(main, &window);
    case IDNO: return true;
    // Cancel, or any answer other than yes and no, keeps the window open.
    default: return false;
    }
}

void TPertMainfmCtr::Setup(TMainWindowSide& main)
{
    // With Select down first, the palette switch that follows finds a tool the network palette has
    // and keeps it.
    main.PressToolButton(TPaletteTool::Select);
    ShowNetworkPalette(main);
}

void TPertMainfmCtr::ShowActiveStatus(TMainWindowSide& main)
{
    // Clearing comes first, so the bar stays empty when no window with a plan is active.
    main.ClearStatusBar();
    TDocumentSide* window = main.GetActiveDocument();
    if (HasPlan(window)) window->ShowProjectSummary();
}

// ---- views ----

namespace {

void ShowPalette(TMainWindowSide& main, const std::vector<TPaletteTool>& palette, bool gantt)
{
    // Has to be read before the two calls below, which change the buttons and set Select down.
    const TPaletteTool pressed = main.GetPressedTool();
    main.ShowPaletteButtons(palette, gantt);
    // Select is pressed in any case, which replaces the running tool command. A tool that survives
    // the switch is then pressed again so that its click sets its command anew.
    main.PressToolButton(TPaletteTool::Select);
    const TPaletteTool keep = TPertMainfmCtr::ToolAfterSwitch(pressed, palette);
    if (keep != TPaletteTool::Select) main.PressToolButton(keep);
    // The view button names the view it switches to.
    main.SetViewButtonCaption(gantt ? u"网络图" : u"横道图");
}

} // namespace

void TPertMainfmCtr::ShowNetworkPalette(TMainWindowSide& main)
{
    ShowPalette(main, NetworkPalette(), false);
    ShowWorkTable(main);
}

void TPertMainfmCtr::ShowGanttPalette(TMainWindowSide& main)
{
    ShowPalette(main, GanttPalette(), true);
    ShowWorkTable(main);
}

// Does not redraw; the callers do that afterwards. The plan must be that of the active window,
// because the work table is shown or hidden there.
void TPertMainfmCtr::SwitchView(TMainWindowSide& main, Tpertgra* plan, int viewKind)
{
    if (!plan) return;
    // Set before the palette is shown, because ShowWorkTable reads the view kind from the plan.
    plan->SetViewKind(viewKind);
    if (viewKind == 1 || viewKind == 2) ShowNetworkPalette(main);
    else if (viewKind == 0) ShowGanttPalette(main);
    // The resource view keeps the palette it had.
}

void TPertMainfmCtr::ShowView(TMainWindowSide& main, int viewKind)
{
    TDocumentSide* window = main.GetActiveDocument();
    // An empty plan is left in the view it has.
    if (!HasPlan(window) || window->GetPlan()->IsEmpty()) return;
    SwitchView(main, window->GetPlan(), viewKind);
    window->RecomputeAndRedraw();
}

void TPertMainfmCtr::ToggleGanttView(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    Tpertgra* plan = window->GetPlan();
    int next = 0;
    // The Gantt chart (0) leads to the time-scaled network (1), and both networks lead back to it.
    // A plan at kind 2 therefore goes to 0 and then to 1, not to 2. Any other kind, such as the
    // resource view, goes by whether the plan counts as a network view.
    switch (plan->GetViewKind()) {
    case 0: next = 1; break;
    case 1:
    case 2: next = 0; break;
    default: next = plan->IsNetworkView() ? 0 : 1; break;
    }
    SwitchView(main, plan, next);
    window->RecomputeAndRedraw();
}

// Sets the view kind directly instead of through SwitchView, so the palette, the view button and
// the work table stay as they are. An index other than 1 gives the time-scaled network.
void TPertMainfmCtr::SelectNetworkKind(TMainWindowSide& main, int index)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    Tpertgra* plan = window->GetPlan();
    plan->SetModified(true);
    plan->SetViewKind(index == 1 ? 2 : 1);
    window->ResetScrollPosition();
    window->RecomputeAndRedraw();
    window->FocusScrollArea();
}

// The table shows only when its flag is set and the view is not the Gantt chart.
// ToggleWorkTableFlag just flips the flag, so this has to run afterwards for the change to be
// seen.
void TPertMainfmCtr::ShowWorkTable(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    // The Gantt chart has a table of its own.
    main.ShowWorkTable(window->GetPlan()->GetViewKind() != 0 && workTable_);
}

void TPertMainfmCtr::EditResources(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    try {
        main.RunResourceEditor(*window->GetPlan());
    } catch (const std::exception& error) {
        // Messages of the program's own exceptions are UTF-8.
        MessageBox(platform::Utf8ToUtf16(error.what()), u"", MB_OK | MB_ICONERROR);
    } catch (...) {
        MessageBox(u"", u"", MB_OK | MB_ICONERROR);
    }
    // Reached after an error as well, since the form may have changed the plan before it threw.
    window->RecomputeAndRedraw();
}

void TPertMainfmCtr::EditCustomInfo(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    main.RunCustomInfoDialog(*window->GetPlan());
    window->RecomputeAndRedraw();
}

void TPertMainfmCtr::SortWorks(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    main.RunSortDialog(*window->GetPlan());
    window->RecomputeAndRedraw();
}

void TPertMainfmCtr::ShowResourcePlan(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    main.RunResourcePlanDialog(*window->GetPlan());
}

void TPertMainfmCtr::ExportGanttTable(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    Tpertgra* plan = window->GetPlan();
    // The Gantt table is exported only once the plan is ready for output; otherwise the command
    // ends here without a message.
    if (plan->PrepareOutput()) plan->GetGantt()->ExportToExcel();
}

void TPertMainfmCtr::MoveRowsUp(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    // The move runs only when there is a plan, and the window recomputes only when the move
    // reports a change, so a selection that cannot move costs no redraw.
    if (HasPlan(window) && MoveSelectedRowsUp(window->GetPlan())) window->RecomputeAndRedraw();
}

void TPertMainfmCtr::MoveRowsDown(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (HasPlan(window) && MoveSelectedRowsDown(window->GetPlan())) window->RecomputeAndRedraw();
}

void TPertMainfmCtr::UpLevel(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (HasPlan(window) && UpLevelSelectedRows(window->GetPlan())) window->RecomputeAndRedraw();
}

void TPertMainfmCtr::DownLevel(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    // Lowering a level takes the file header object instead of the bare plan, unlike the three
    // other outline moves.
    TPertHeader header(window->GetPlan());
    if (DownLevelSelectedRows(&header)) window->RecomputeAndRedraw();
}

// ---- zoom, rulers, rows ----

void TPertMainfmCtr::ZoomOutButton(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    window->ZoomOut(window->GetVisibleCentre(), kZoomStep);
}

void TPertMainfmCtr::ZoomInButton(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    window->ZoomIn(window->GetVisibleCentre(), kZoomStep);
}

void TPertMainfmCtr::ZoomNormalButton(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    // A zoom of 0 or less would make the division below meaningless. Otherwise a zoom of 125 gives
    // the factor 0.8 and a zoom of 80 gives 1.25, both ending at 100.
    if (!HasPlan(window) || window->GetZoom() <= 0.0) return;
    // Zooming in by 100 / zoom lands on exactly 100 %, from above or below.
    window->ZoomIn(window->GetVisibleCentre(), 100.0 / window->GetZoom());
    main.SetZoomButtonDown(true);
}

// Serves both ruler buttons. The edges count as inside: on a button 20 wide, a release at x = 20
// still works and one at x = 21 does not.
void TPertMainfmCtr::StepTimeAxis(TMainWindowSide& main, bool stretch, bool shift, int x, int y, int w, int h)
{
    // A release dragged off the button does nothing.
    if (x < 0 || x > w || y < 0 || y > h) return;
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    Tpertgra* plan = window->GetPlan();
    const double step = shift ? kCoarseRulerStep : kFineRulerStep;
    double start = -1.0;
    double end = -1.0;
    // Start and end stay at -1 for the whole axis unless the selector stands at the selected works
    // and there is a span to use.
    RulerRange(*plan, main.GetDaysPerStepIndex(), start, end);
    // The redraw below records no undo step, so the plan is marked here for QueryClose to ask
    // about saving the new scale.
    plan->SetModified(true);
    if (stretch) plan->IncreaseRangeScale(start, end, step);
    else plan->DecreaseRangeScale(start, end, step);
    window->RelayoutAndRedraw();
}

void TPertMainfmCtr::StretchTimeAxis(TMainWindowSide& main, bool shift, int x, int y, int w, int h)
{
    StepTimeAxis(main, true, shift, x, y, w, h);
}

void TPertMainfmCtr::CompressTimeAxis(TMainWindowSide& main, bool shift, int x, int y, int w, int h)
{
    StepTimeAxis(main, false, shift, x, y, w, h);
}

void TPertMainfmCtr::IncreaseRows(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    // Marked by hand for the same reason as in StepTimeAxis: RefreshAndRedraw records nothing.
    window->GetPlan()->SetModified(true);
    window->GetPlan()->IncreaseRowHeight();
    window->RefreshAndRedraw();
}

void TPertMainfmCtr::DecreaseRows(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    window->GetPlan()->SetModified(true);
    window->GetPlan()->DecreaseRowHeight();
    window->RefreshAndRedraw();
}

void TPertMainfmCtr::ApplyDays(TMainWindowSide& main, int days)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    TPertHeader header(window->GetPlan());
    // The two -1 values are the pair that RulerRange gives for the whole axis, so the preset is
    // not limited to the selected works.
    header.SetScalePreset(-1.0, -1.0, days);
    window->RelayoutAndRedraw();
    window->FocusScrollArea();
}

// ---- output ----

void TPertMainfmCtr::SavePicture(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    // From here on the window has no picture until the redraw at the end. The steps between are
    // nested instead of returning early, so a cancelled dialog or a refused extension still
    // reaches that redraw.
    window->ShrinkPicture();
    Tpertgra* plan = window->GetPlan();
    if (plan->PrepareOutput()) {
        const std::string path = main.AskPictureFileName();
        if (!path.empty()) {
            // The kind is settled before anything is written, so a name with an unknown extension
            // leaves no file behind.
            const TPictureKind kind = PictureKindOf(path);
            if (kind == TPictureKind::None) {
                MessageBox(msg::PictureExtensionRefused, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
            } else {
                double width = 0.0;
                double height = 0.0;
                PictureSize(*plan, width, height);
                main.WritePicture(kind, *plan, width, height, path);
            }
        }
    }
    window->RecomputeAndRedraw();
}

void TPertMainfmCtr::Print(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    main.PrintPlan(*window->GetPlan());
    window->RecomputeAndRedraw();
}

void TPertMainfmCtr::RestoreDefaults(TMainWindowSide& main)
{
    TDocumentSide* window = main.GetActiveDocument();
    if (!HasPlan(window)) return;
    window->GetPlan()->RestoreDefaultSettings();
    // Marked as changed so that closing the window asks about saving the restored settings.
    window->GetPlan()->SetModified(true);
    window->RecomputeAndRedraw();
}

void TPertMainfmCtr::ShowManual()
{
    const std::string path = ManualPath();
    if (platform::OpenLocalDocument(path)) return;
    // Whether the file exists matters only after opening has failed, to choose between the two
    // messages. This path is already UTF-8, so it needs no conversion from GBK as plan paths do.
    const char16_t* text = FileExists(path) ? msg::ManualNotOpened : msg::ManualMissing;
    MessageBox(UnicodeString(text) + u"\n" + platform::Utf8ToUtf16(path), msg::CaptionWarning, MB_OK | MB_ICONWARNING);
}

void TPertMainfmCtr::Undo(TMainWindowSide& main)
{
    // No plan check is made here: the history belongs to the window, and the number it returns is
    // not used.
    if (TDocumentSide* window = main.GetActiveDocument()) window->Undo();
}

void TPertMainfmCtr::Redo(TMainWindowSide& main)
{
    if (TDocumentSide* window = main.GetActiveDocument()) window->Redo();
}
