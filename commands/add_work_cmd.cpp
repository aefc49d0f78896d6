#include "commands/add_work_cmd.h"

#include "plan/pertgra.h"
#include "platform/canvas.h"

namespace {

constexpr char16_t kEmptyPlanHint[] = u"按下鼠标左键拖拉(或双击)即可添加工作";

} // namespace

std::int32_t TAddWorkCmd::MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                    const TPertDrawMode& mode)
{
    const std::int32_t result = TSelectCmd::MouseMove(plan, flags, point, mode);
    if (GetPressCount() == 0) DrawEmptyPlanHint(plan, mode);
    return result;
}

std::int32_t TAddWorkGanttCmd::MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                         const TPertDrawMode& mode)
{
    const std::int32_t result = TSelectGanttCmd::MouseMove(plan, flags, point, mode);
    if (GetPressCount() == 0) TAddWorkCmd::DrawEmptyPlanHint(plan, mode);
    return result;
}

void TAddWorkCmd::DrawEmptyPlanHint(const Tpertgra* plan, const TPertDrawMode& mode)
{
    if (!plan || !plan->IsEmpty() || !mode.Canvas) return;
    TCanvas& c = *mode.Canvas;
    // The font first: the box is as large as the text in it.
    c.Font.Color = clBlue;
    c.Font.SetSize(18);
    const UnicodeString text = kEmptyPlanHint;
    const int w = c.TextWidth(text), h = c.TextHeight(text);
    c.Pen.Mode = pmCopy;
    c.Pen.Style = psClear;
    c.Brush.Style = bsSolid;
    c.Brush.Color = RGBColor(240, 248, 255);
    c.RoundRect(45, 45, 55 + w, 55 + h, 15, 15);
    c.TextOut(50, 50, text);
}
