/*
 * Creates, moves, resizes and edits the annotations of a plan with the mouse. Both commands keep a
 * press count and a start point from the press, draw a temporary frame while the left button is
 * held, and touch the plan only on release or after a dialog. Mouse handlers return 1 when the
 * plan changed and 0 otherwise. Frames are erased by drawing them a second time, so each command
 * compares the shared paint counter with the last value it saw. The hover choice puts the move
 * command into the caller's slot and drops it once it is finished.
 */
#include "commands/annotation_cmd.h"

#include "commands/command_dialogs.h"
#include "commands/command_factory.h"
#include "core/globals.h"
#include "core/line_shapes.h"
#include "plan/biaozhu.h"
#include "plan/pertgra.h"

#include <memory>

namespace {

// The geometry a move or a resize may change.
struct TPlacement {
    double anchorTime, xOffset, rowPosition, width, height;

    explicit TPlacement(const TBiaoZhu& a)
        : anchorTime(a.anchorTime), xOffset(a.xOffset), rowPosition(a.rowPosition), width(a.width), height(a.height)
    {
    }
    friend bool operator==(const TPlacement&, const TPlacement&) = default;
};

// Works on a copy, so the caller's context keeps its own output kind.
TPertDrawMode FeedbackContext(const TPertDrawMode& mode)
{
    TPertDrawMode feedback = mode;
    feedback.OutputKind = kOutputDragFeedback;
    return feedback;
}

} // namespace

// ---- creating ----

bool CCreateBiaozhu::TakeRepainted()
{
    // True once per repaint, because the counter is recorded at the same time. A repaint has
    // already wiped the old frame, and drawing it again would leave it visible instead of erasing
    // it.
    const bool repainted = seenPaintCount_ != PaintCounter;
    seenPaintCount_ = PaintCounter;
    return repainted;
}

void CCreateBiaozhu::EndGesture()
{
    pressCount = 0;
    finished = true;
}

double CCreateBiaozhu::SmallestExtent(const TPertDrawMode& mode)
{
    // The context's zoom is in percent; the constructor's 1.0 means 1:1, as
    // the zoom mapping takes it.
    const double percent = mode.Zoom > 0.0 && mode.Zoom != 1.0 ? mode.Zoom : 100.0;
    // At 200 percent this gives 2.5 plan units and at 50 percent 10; a zoom of 1.0, zero or below
    // counts as 100 percent and gives 5.
    return 5.0 * 100.0 / percent;
}

std::int32_t CCreateBiaozhu::MouseDown(Tpertgra*, std::int32_t flags, const TPosition2D& point, const TPertDrawMode&)
{
    if (!(flags & kMouseLeft)) {
        EndGesture();
        return 0;
    }
    // Every press starts a new rectangle.
    pressCount = 1;
    finished = false;
    startPoint = point;
    curPoint = point;
    return 0;
}

std::int32_t CCreateBiaozhu::MouseMove(Tpertgra*, std::int32_t flags, const TPosition2D& point,
                                       const TPertDrawMode& mode)
{
    // Taken before the button test, so that a repaint seen while hovering is not mistaken for one
    // during a later drag.
    const bool repainted = TakeRepainted();
    if (!(flags & kMouseLeft)) {
        EndGesture();
        return 0;
    }
    const TPosition2D old = curPoint;
    curPoint = point;
    if (pressCount == 1) {
        if (!repainted) DrawSelectionFrame(startPoint, old, mode);
        DrawSelectionFrame(startPoint, point, mode);
    }
    return 0;
}

std::int32_t CCreateBiaozhu::MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                     const TPertDrawMode& mode)
{
    // Both values are saved first: EndGesture clears the press count, and events handled during
    // the dialog could move the start point.
    const bool pressed = pressCount == 1;
    const TPosition2D start = startPoint;
    // The gesture ends before the dialog, which runs an event loop of its own.
    EndGesture();
    if (!plan || !(flags & kMouseLeft) || !pressed) return 0;
    // Both sides must reach the extent. From (10, 20) at 100 percent a release at (15, 25) is just
    // enough, while (14, 60) is refused because 15 is greater than 14.
    const double d = SmallestExtent(mode);
    // Leftward, upward and short drags make nothing.
    if (start.x + d > point.x || start.y + d > point.y) return 0;
    double xOffset = 0.0;
    const double time = plan->XToTime(start, xOffset);
    const double row = plan->YToRow(start.y);
    auto annotation = std::make_unique<TBiaoZhu>(*plan, time, row, xOffset, point);
    // On Cancel the unique_ptr deletes the annotation, which the plan has not seen yet; on OK
    // ownership passes to the plan.
    if (!TSetPertShuxing().EditBiaoZhu(annotation.get())) return 0;
    plan->AddAnnotation(std::move(annotation));
    return 1;
}

std::int32_t CCreateBiaozhu::Cancel()
{
    EndGesture();
    return 0;
}

std::int32_t CCreateBiaozhu::DblClick(Tpertgra*, const TPertDrawMode&)
{
    EndGesture();
    return 0;
}

// ---- moving, resizing and editing ----

CMoveBiaoZhu::~CMoveBiaoZhu() { PertCursor.SetDefaultCursor(); }

void CMoveBiaoZhu::Reset()
{
    CPertCommand::Reset();
    // Only a hover move sets this pointer, and a press or release clears it. Drags look the
    // annotation up again instead of relying on it.
    annotation_ = nullptr;
}

bool CMoveBiaoZhu::TakeRepainted()
{
    const bool repainted = seenPaintCount_ != PaintCounter;
    seenPaintCount_ = PaintCounter;
    return repainted;
}

void CMoveBiaoZhu::EndGesture()
{
    pressCount = 0;
    finished = true;
}

std::int32_t CMoveBiaoZhu::MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                     const TPertDrawMode& mode)
{
    const bool repainted = TakeRepainted();
    const TPertDrawMode feedback = FeedbackContext(mode);
    const TPosition2D old = curPoint;
    curPoint = point;
    if (!plan) return 0;
    if (!(flags & kMouseLeft)) {
        TBiaoZhu* z = plan->FindAnnotationAt(point);
        annotation_ = z;
        if (!z) {
            PertCursor.SetDefaultCursor();
            // Marks the command as done over empty space, so that the hover choice can drop it.
            finished = true;
            return 0;
        }
        if (z->HitSizeHandle(*plan, point, kGripDistance)) PertCursor.SetAnnotationSizeCursor();
        else PertCursor.SetAnnotationMoveCursor();
        z->DrawSizeHandle(*plan, feedback);
        return 0;
    }
    if (pressCount == 2) {
        EndGesture();
        return 0;
    }
    if (pressCount != 1) return 0;
    // Looked up at the press point, not under the pointer: the annotation stays in place during
    // the drag, so this finds it even when the pointer has left it.
    const TBiaoZhu* z = plan->FindAnnotationAt(startPoint);
    if (!z) {
        EndGesture();
        return 0;
    }
    // The same test as in MouseUp, so the frame shows what the release will do.
    if (z->HitSizeHandle(*plan, startPoint, kGripDistance)) {
        const TPosition2D topLeft = z->GetTopLeft(*plan);
        if (!repainted) DrawSelectionFrame(topLeft, old, feedback);
        DrawSelectionFrame(topLeft, point, feedback);
        return 0;
    }
    // Clones show where the annotation would go; it stays as it is until the release.
    if (!repainted) {
        const auto before = z->Clone();
        before->MoveBy(*plan, startPoint, old);
        DrawSelectionFrame(before->GetTopLeft(*plan), before->GetBottomRight(*plan), feedback);
    }
    const auto after = z->Clone();
    after->MoveBy(*plan, startPoint, point);
    DrawSelectionFrame(after->GetTopLeft(*plan), after->GetBottomRight(*plan), feedback);
    return 0;
}

std::int32_t CMoveBiaoZhu::MouseDown(Tpertgra*, std::int32_t flags, const TPosition2D& point, const TPertDrawMode&)
{
    if (flags & kMouseLeft) ++pressCount;
    startPoint = point;
    curPoint = point;
    // Cleared before the count is checked, since EndGesture must be able to set it again. A second
    // left press without a release between raises the count to 2 and ends the gesture.
    finished = false;
    if (pressCount != 1) EndGesture();
    annotation_ = nullptr;
    return 0;
}

std::int32_t CMoveBiaoZhu::MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point, const TPertDrawMode&)
{
    annotation_ = nullptr;
    // The release after a double-click ends the gesture and changes nothing.
    if (doubleClickSeen) {
        doubleClickSeen = false;
        EndGesture();
        return 0;
    }
    // Releasing another button leaves a left drag running.
    if (!(flags & kMouseLeft)) return 0;
    std::int32_t result = 0;
    TBiaoZhu* z = plan ? plan->FindAnnotationAt(startPoint) : nullptr;
    if (pressCount == 1 && z) {
        // Must be taken before the change, as the result comes from comparing the two placements.
        const TPlacement before(*z);
        // The grip is tested first, so a press on the corner resizes even where it also lies on
        // the body.
        if (z->HitSizeHandle(*plan, startPoint, kGripDistance)) z->ResizeTo(*plan, point);
        else z->MoveBy(*plan, startPoint, point);
        // A click that leaves the annotation where it was is no change to record.
        result = TPlacement(*z) == before ? 0 : 1;
    }
    EndGesture();
    return result;
}

std::int32_t CMoveBiaoZhu::DblClick(Tpertgra* plan, const TPertDrawMode&)
{
    // Set before the dialog opens, so that the release belonging to the double-click finds it and
    // does not move anything.
    doubleClickSeen = true;
    EndGesture();
    // Nothing of this command is touched once the dialog has run.
    return EditBiaoZhuAt(plan) == 1 ? 1 : 0;
}

std::int32_t CMoveBiaoZhu::EditBiaoZhuAt(Tpertgra* plan) const
{
    TBiaoZhu* z = plan ? plan->FindAnnotationAt(curPoint) : nullptr;
    if (!z) return -1;
    return TSetPertShuxing().EditBiaoZhu(z) ? 1 : 0;
}

// ---- the hover choice ----

std::int32_t TSetpertCommand::ChooseAnnotationCommand(const Tpertgra* plan, std::unique_ptr<CPertCommand>& slot,
                                                      const TPosition2D& point)
{
    if (plan && plan->FindAnnotationAt(point)) {
        // A move command already in the slot is kept, because a new one would lose the press count
        // and start point of a running drag.
        if (!slot || slot->GetKind() != 21) slot = std::make_unique<CMoveBiaoZhu>();
        return 21;
    }
    // A move or resize still running keeps its command.
    if (slot && slot->GetKind() == 21 && slot->IsFinished()) slot.reset();
    // A command of another kind stays in the slot and its kind is returned; -1 means the slot is
    // empty.
    return slot ? slot->GetKind() : -1;
}
