#include "commands/chart_furniture_drag.h"

#include "core/cursors.h"
#include "model/edge.h"
#include "model/work_time_data.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "platform/cursor.h"
#include "platform/saturate.h"

#include <cmath>

// ---- divider lines of the notes column ----

CMovefenzu::~CMovefenzu() { TPertCurSor().SetDefaultCursor(); }

std::int32_t CMovefenzu::MouseDown(Tpertgra*, std::int32_t, const TPosition2D& point, const TPertDrawMode&)
{
    ++pressCount;
    moveAnchor = point;
    linePoint_ = point;
    if (pressCount == 2) {
        pressCount = 0;
        finished = false;
    }
    return 0;
}

void CMovefenzu::DrawDragLine(const Tpertgra& plan, double y, const TPertDrawMode& mode)
{
    // Across the chart from the origin to the side legend, in device pixels
    // of the window's zoom.
    double x1 = plan.GetOrigin().x, y1 = y;
    double x2 = plan.GetImageWidth(mode) - plan.GetSideLegendWidth(mode), y2 = y;
    mode.LogicalToDevice(x1, y1);
    mode.LogicalToDevice(x2, y2);
    mode.Canvas->MoveTo(TruncateToInt(x1), TruncateToInt(y1));
    mode.Canvas->LineTo(TruncateToInt(x2), TruncateToInt(y2));
}

std::int32_t CMovefenzu::MouseMove(Tpertgra* plan, std::int32_t, const TPosition2D& point, const TPertDrawMode& mode)
{
    pointerPoint_ = point;
    if (!plan) return 0;
    TPertDrawMode feedback(mode);
    feedback.OutputKind = kOutputDragFeedback;
    if (mode.Canvas) {
        mode.Canvas->Pen.Width = 1;
        mode.Canvas->Pen.Color = clAqua;
        mode.Canvas->Pen.Mode = pmXor;
    }
    if (pressCount == 0) {
        plan->UpdateCursor(point);
        finished = true;
    } else if (pressCount == 1) {
        const TPertCurSor cursors;
        if (plan->GroupCellAt(moveAnchor) != -1) cursors.SetGroupCursor();
        const bool onLine = plan->GroupLineAt(moveAnchor) != -1;
        if (onLine) cursors.SetGroupLineCursor();
        if (onLine && mode.Canvas) {
            // No repaint test: the line at the line point is always drawn
            // again, so the first move also marks the divider's old place.
            DrawDragLine(*plan, linePoint_.y, feedback);
            DrawDragLine(*plan, pointerPoint_.y, feedback);
            linePoint_ = point;
        }
    } else if (pressCount == 2) {
        pressCount = 0;
        finished = false;
    }
    return 0;
}

std::int32_t CMovefenzu::MouseUp(Tpertgra* plan, std::int32_t, const TPosition2D& point, const TPertDrawMode& mode)
{
    moveLastPoint = point;
    if (pressCount != 1 || !plan) return 0;
    const std::int32_t result = plan->MoveGroupLine(moveAnchor, moveLastPoint);
    plan->RecalculateAndRefresh(mode);
    pressCount = 0;
    finished = true;
    return result;
}

// ---- time-parameter labels ----

CMovetimedata::~CMovetimedata() { TPertCurSor().SetDefaultCursor(); }

void CMovetimedata::Reset()
{
    pressCount = 0;
    finished = false;
    work_ = nullptr;
}

std::int32_t CMovetimedata::MouseDown(Tpertgra* plan, std::int32_t, const TPosition2D& point, const TPertDrawMode& mode)
{
    ++pressCount;
    work_ = plan ? plan->WorkTimeDataAt(point, mode) : nullptr;
    if (work_) {
        moveAnchor = point;
        startPoint = point;
        curPoint = point;
    }
    finished = false;
    if (pressCount == 2) {
        pressCount = 0;
        finished = true;
    }
    return 0;
}

std::int32_t CMovetimedata::MouseMove(Tpertgra* plan, std::int32_t, const TPosition2D& point, const TPertDrawMode& mode)
{
    TPertDrawMode feedback(mode);
    feedback.OutputKind = kOutputDragFeedback;
    const TPosition2D old = curPoint;
    curPoint = point;
    if (pressCount == 0) {
        const bool onLabel = plan && plan->WorkTimeDataAt(point, feedback);
        platform::SetScreenCursor(onLabel ? crDrag : crDefault);
        finished = true;
    } else if (pressCount == 1 && work_ && feedback.Canvas) {
        // Each drawing is a focus frame: the first takes the last one away.
        const auto before = work_->GetTimeData().Clone();
        before->MoveByDrag(startPoint, old);
        before->Draw(feedback);
        const auto now = work_->GetTimeData().Clone();
        now->MoveByDrag(startPoint, point);
        now->Draw(feedback);
    } else if (pressCount == 2) {
        pressCount = 0;
        finished = false;
    }
    return 0;
}

std::int32_t CMovetimedata::MouseUp(Tpertgra* plan, std::int32_t, const TPosition2D& point, const TPertDrawMode& mode)
{
    moveLastPoint = point;
    if (pressCount != 1) return 0;
    // Found again at the press point, where the label still is. A press away
    // from every label left the anchor of an earlier drag: nothing moves.
    Tedge* w = work_ && plan ? plan->WorkTimeDataAt(moveAnchor, mode) : nullptr;
    std::int32_t result = 0;
    const auto dx = static_cast<std::int32_t>(std::trunc(moveLastPoint.x - moveAnchor.x));
    const auto dy = static_cast<std::int32_t>(std::trunc(moveLastPoint.y - moveAnchor.y));
    // A click that did not move the label is no change and no undo step.
    if (w && (dx != 0 || dy != 0)) {
        w->MoveTimeDataLabel(dx, dy);
        result = 1;
    }
    pressCount = 0;
    finished = true;
    return result;
}
