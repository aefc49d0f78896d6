// Stand-ins for the main window and its document windows, so that the main
// window's controller is tested without widgets: they record what the
// controller asked for and answer the dialogs from scripts.
#pragma once

#include "app/main_window_ctr.h"
#include "plan/pertgra.h"

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Owns the plan it is built with and answers from plain public fields that a test may read or set
// directly. Most calls only count themselves, so a test asserts which kind of redraw was asked for
// without any picture being drawn.
class FakeDocument : public TDocumentSide {
public:
    explicit FakeDocument(std::unique_ptr<Tpertgra> p) : plan(std::move(p)) {}

    Tpertgra* GetPlan() const override { return plan.get(); }
    std::string GetCaption() const override { return caption; }
    void SetCaption(const std::string& c) override { caption = c; }
    void Maximize() override { maximized = true; }
    void RedrawDocument() override
    {
        ++redraws;
        // Every redraw marks the plan modified, as the real window's does.
        plan->SetModified(true);
    }
    // Sets the modified flag just as a redraw does, while relayout, refresh and shrink leave it
    // alone. Code that wants the plan unmodified afterwards has to clear the flag after this call,
    // not before.
    void RecomputeAndRedraw() override
    {
        ++recomputes;
        plan->SetModified(true);
    }
    void RelayoutAndRedraw() override { ++relayouts; }
    void RefreshAndRedraw() override { ++refreshes; }
    void ShrinkPicture() override { ++shrinks; }
    // The history's first state: a copy of the plan as it stood then.
    void StartHistory() override
    {
        ++historyStarts;
        // Takes ownership of the clone and frees the one from an earlier call, so only the latest
        // start is kept. Later edits to the plan do not reach the copy.
        historyStart.reset(plan->Clone());
    }
    // The comma expression counts the call and then yields 1, so an undo reports 1 even with no
    // history; the plan stays as it is.
    int Undo() override { return ++undos, 1; }
    int Redo() override { return ++redos, 1; }
    double GetZoom() const override { return zoom; }
    TPosition2D GetVisibleCentre() const override { return {100, 50}; }
    // Zoom stops at 200: from 100 with a factor of 1.5 it goes to 150, then to 200 instead of 225.
    // Zooming out has no lower limit, and after a capped step it does not return to the old value:
    // 200 / 1.5 is about 133.3.
    void ZoomIn(const TPosition2D&, double f) override { zoom = std::min(200.0, zoom * f); }
    void ZoomOut(const TPosition2D&, double f) override { zoom /= f; }
    void ResetScrollPosition() override { ++scrollResets; }
    void FocusScrollArea() override { ++focuses; }
    void ShowProjectSummary() override { ++summaries; }

    std::unique_ptr<Tpertgra> plan;
    std::string caption;
    bool maximized = false;
    int redraws = 0, recomputes = 0, relayouts = 0, refreshes = 0, shrinks = 0;
    int undos = 0, redos = 0, scrollResets = 0, focuses = 0, summaries = 0, historyStarts = 0;
    std::unique_ptr<Tpertgra> historyStart;
    double zoom = 100.0;
};

class FakeMainWindow : public TMainWindowSide {
public:
    // The newest document counts as the active one, and null stands for no open document.
    TDocumentSide* GetActiveDocument() override { return docs.empty() ? nullptr : docs.back().get(); }
    int GetDocumentCount() const override { return static_cast<int>(docs.size()); }
    TDocumentSide* CreateDocumentWindow(std::unique_ptr<Tpertgra> plan) override
    {
        docs.push_back(std::make_unique<FakeDocument>(std::move(plan)));
        // The pointer stays valid when more documents are added: a growing vector moves the owning
        // pointers, not the documents themselves.
        return docs.back().get();
    }
    bool RunNewPlanDialog(Tpertgra&) override { return newPlanOk; }
    std::string AskOpenFileName() override { return Next(); }
    std::string AskSampleFileName(const std::string& folder) override
    {
        // Recorded before the answer is taken, so the folder can be checked even when the dialog
        // is cancelled.
        sampleFolder = folder;
        return Next();
    }
    std::string AskSaveFileName() override
    {
        ++saveDialogs;
        return Next();
    }
    std::string AskPictureFileName() override { return Next(); }
    void WritePicture(TPictureKind kind, Tpertgra&, double w, double h, const std::string& path) override
    {
        pictures.push_back({kind, w, h, path});
    }
    void PrintPlan(const Tpertgra&) override { ++prints; }
    void ShowPaletteButtons(const std::vector<TPaletteTool>& buttons, bool gantt) override
    {
        palette = buttons;
        ganttPanels = gantt;
    }
    TPaletteTool GetPressedTool() const override { return pressed; }
    // Writes the field that GetPressedTool reads, so the controller gets back the tool it pressed
    // last unless a test sets another.
    void PressToolButton(TPaletteTool tool) override { pressed = tool; }
    void SetViewButtonCaption(const std::u16string& c) override { viewButton = c; }
    void SetZoomButtonDown(bool down) override { zoomDown = down; }
    int GetDaysPerStepIndex() const override { return daysIndex; }
    void ShowWorkTable(bool shown) override { workTable = shown; }
    void RunResourceEditor(Tpertgra& plan) override
    {
        ++resourceEditors;
        // The call is counted before the throw, and the plan is marked modified only when nothing
        // is thrown, so a test can tell a failed edit from a finished one.
        if (resourceEditorError) throw std::runtime_error(resourceEditorError);
        plan.SetModified(true);
    }
    void RunCustomInfoDialog(Tpertgra&) override { ++customInfoDialogs; }
    void RunSortDialog(Tpertgra&) override { ++sortDialogs; }
    void RunResourcePlanDialog(Tpertgra&) override { ++resourcePlanDialogs; }
    void ShowRecentFiles(const std::deque<UnicodeString>& entries) override
    {
        recentShown.assign(entries.begin(), entries.end());
        ++recentUpdates;
    }
    void ClearStatusBar() override { ++statusClears; }

    // The index follows creation order from 0 and is not checked, so it must be below the document
    // count.
    FakeDocument& Doc(int i) { return *docs[static_cast<std::size_t>(i)]; }

    struct Picture {
        TPictureKind kind;
        double width, height;
        std::string path;
    };
    std::vector<std::unique_ptr<FakeDocument>> docs;
    std::deque<std::string> answers; // file dialogs, in order; "" cancels
    bool newPlanOk = true;
    std::string sampleFolder;
    int saveDialogs = 0, prints = 0, daysIndex = 0;
    std::vector<Picture> pictures;
    std::vector<TPaletteTool> palette;
    bool ganttPanels = false, zoomDown = false, workTable = false;
    TPaletteTool pressed = TPaletteTool::Select;
    std::u16string viewButton;
    std::vector<UnicodeString> recentShown; // the recent files the File menu shows
    int recentUpdates = 0, statusClears = 0;
    int resourceEditors = 0, customInfoDialogs = 0, sortDialogs = 0, resourcePlanDialogs = 0;
    const char* resourceEditorError = nullptr; // what the resource editing form throws

private:
    // The open, sample, save and picture dialogs draw on this one queue, so answers must be listed
    // in the order the dialogs appear, whatever their kind. With "a.prt" and "" queued, the first
    // dialog gets the file, the second is cancelled, and so is any later one, since an empty queue
    // also gives "".
    std::string Next()
    {
        if (answers.empty()) return "";
        // Copied first, because pop_front destroys the string that front refers to.
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
};
