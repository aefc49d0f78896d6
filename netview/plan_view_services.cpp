// Services of the plan for its views: the line to the drawing's right edge,
// the time-data show flags handed to every work, and finding and deleting
// annotations under a point.
#include "plan/pertgra.h"

#include "core/draw_mode.h"
#include "core/messages.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "plan/biaozhu.h"
#include "platform/canvas.h"
#include "platform/messagebox.h"
#include "platform/saturate.h"

#include <vector>

void Tpertgra::DrawLineToRightEdge(const TPosition2D& point, const TPertDrawMode& mode) const
{
    if (!mode.Canvas) return;
    // Plan units to the output's units by the two scales, as every drawing does:
    // a printed divider must stand where the printed cells end.
    double x = point.x, y = point.y;
    mode.ScalePoint(x, y);
    const int right = TruncateToInt(GetImageWidth(mode) - GetSideLegendWidth(mode));
    mode.Canvas->MoveTo(TruncateToInt(x), TruncateToInt(y));
    mode.Canvas->LineTo(right, TruncateToInt(y));
}

void Tpertgra::ApplyTimeDataShowMode()
{
    std::vector<Tedge*> works;
    GetWorks(works);
    for (Tedge* w : works) w->SetTimeDataShowFlags(timeDataShowMode);
}

TBiaoZhu* Tpertgra::FindAnnotationAt(const TPosition2D& point) const
{
    // The Gantt chart keeps annotations of its own.
    if (GetViewKind() == 0) return ganttChart ? ganttChart->FindAnnotationAt(point, *this) : nullptr;
    return FindAnnotationIn(annotations, *this, point);
}

bool Tpertgra::DeleteAnnotationAt(const TPosition2D& point)
{
    TBiaoZhu* a = FindAnnotationAt(point);
    if (!a) return false;
    if (MessageBox(msg::ConfirmDeleteAnnotation, msg::CaptionWarning, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    if (RemoveAnnotation(a)) return true;
    return ganttChart && ganttChart->DeleteAnnotation(a);
}

bool Tpertgra::RemoveAnnotation(const TBiaoZhu* annotation) { return EraseAnnotation(annotations, annotation); }
