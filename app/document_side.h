// The document window as the main window's controller sees it.
#pragma once

#include "app/main_window_ctr.h"

#include <memory>

class TCanvas;
class Tpertfm;

// Adapter that lets the controller work through TDocumentSide without knowing the window class.
class TPertfmSide : public TDocumentSide {
public:
    explicit TPertfmSide(Tpertfm* window);
    // Defined in the .cpp file, where TCanvas is a complete type; the unique_ptr could not delete
    // a merely declared one.
    ~TPertfmSide() override;

    Tpertfm* Window() const { return window_; }

    Tpertgra* GetPlan() const override;
    std::string GetCaption() const override;
    void SetCaption(const std::string& caption) override;
    void Maximize() override;
    void RedrawDocument() override;
    void RecomputeAndRedraw() override;
    void RelayoutAndRedraw() override;
    void RefreshAndRedraw() override;
    void ShrinkPicture() override;
    void StartHistory() override;
    int Undo() override;
    int Redo() override;
    double GetZoom() const override;
    TPosition2D GetVisibleCentre() const override;
    void ZoomIn(const TPosition2D& point, double factor) override;
    void ZoomOut(const TPosition2D& point, double factor) override;
    void ResetScrollPosition() override;
    void FocusScrollArea() override;
    void ShowProjectSummary() override;

private:
    // Not owned: the window must outlive this object and must not be null, since the forwarding
    // methods use it unchecked.
    Tpertfm* window_;
    std::unique_ptr<TCanvas> measure_;
};
