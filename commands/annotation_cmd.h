// The annotation commands. The create tool drags a rectangle to the right and
// downward and opens the annotation dialog for a new annotation of that size;
// OK adds it to the list of the view (the plan's in the network views, the
// first Gantt state's in the Gantt chart). The hover command over an
// annotation shows its resize grip, moves it when its body is dragged, resizes
// it when its grip is dragged and edits it on a double-click.
#pragma once

#include "commands/pert_command.h"

class TBiaoZhu;

class CCreateBiaozhu : public CPertCommand {
public:
    std::int32_t GetKind() const override { return 34; }
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
    std::int32_t MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t Cancel() override;
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;

    // The smallest drag in plan units: 5 screen pixels at the context's zoom.
    static double SmallestExtent(const TPertDrawMode& mode);

private:
    void EndGesture();
    bool TakeRepainted();

    std::int32_t seenPaintCount_ = PaintCounter;
};

class CMoveBiaoZhu : public CPertCommand {
public:
    // A point closer than this to the bottom-right corner is on the grip.
    static constexpr double kGripDistance = 3.5;

    CMoveBiaoZhu() { CMoveBiaoZhu::Reset(); }
    ~CMoveBiaoZhu() override;

    std::int32_t GetKind() const override { return 21; }
    void Reset() override;
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
    std::int32_t MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    // Edits the annotation under the current point: 1 when its dialog ended
    // with OK, 0 otherwise; the double-click never passes on.
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;
    // The annotation dialog for the annotation under the current point: -1
    // when none lies there, 1 when the dialog ended with OK, 0 when not.
    std::int32_t EditBiaoZhuAt(Tpertgra* plan) const;

    // The annotation under the pointer at the last move without a button.
    TBiaoZhu* GetAnnotation() const { return annotation_; }

private:
    void EndGesture();
    bool TakeRepainted();

    TBiaoZhu* annotation_ = nullptr;
    std::int32_t seenPaintCount_ = PaintCounter;
};
