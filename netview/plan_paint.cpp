#include "netview/plan_paint.h"

#include "core/draw_mode.h"
#include "plan/pertgra.h"

// The painters are filled in with the network drawing; until then a plan
// paints nothing and needs no preparation.
void Tpertgra::Draw(TPertDrawMode mode)
{
    (void)mode;
}

bool Tpertgra::PrepareOutput()
{
    return true;
}

void LayoutPlanForOutput(Tpertgra& plan, double scale)
{
    (void)plan;
    (void)scale;
}
