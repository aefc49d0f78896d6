// The hover commands that drag the furniture of the network views: a divider
// line of the notes column (CMovefenzu) and a work's time-parameter label
// (CMovetimedata). The hover chooser makes them while no button is held; they
// never serve as tool commands.
#pragma once

#include "commands/pert_command.h"

class Tedge;

// Drags a divider line of the notes column onto another row boundary.
class CMovefenzu : public CPertCommand {
public:
    ~CMovefenzu() override;

    std::int32_t GetKind() const override { return 18; }
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
    std::int32_t MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t Cancel() override { return 0; }
    std::int32_t Reserved() override { return 0; }
    // Not handled: a double-click in the notes column opens the note row dialog.
    std::int32_t DblClick(Tpertgra*, const TPertDrawMode&) override { return -1; }

private:
    // The exclusive-or drag line across the chart at the height y.
    static void DrawDragLine(const Tpertgra& plan, double y, const TPertDrawMode& mode);

    TPosition2D pointerPoint_;
    TPosition2D linePoint_;
};

// Drags a work's time-parameter label; the work keeps the label's new offset.
class CMovetimedata : public CPertCommand {
public:
    CMovetimedata() { CMovetimedata::Reset(); }
    ~CMovetimedata() override;

    std::int32_t GetKind() const override { return 20; }
    void Reset() override;
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
    std::int32_t MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t Cancel() override { return 0; }
    std::int32_t Reserved() override { return 0; }
    // Handled without a change: a double-click on a label goes no further.
    std::int32_t DblClick(Tpertgra*, const TPertDrawMode&) override { return 0; }

    Tedge* GetWork() const { return work_; }

private:
    // Only used within one gesture.
    Tedge* work_ = nullptr;
};
