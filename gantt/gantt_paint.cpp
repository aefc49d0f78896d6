#include "core/draw_mode.h"
#include "gantt/gantt.h"
#include "plan/pertgra.h"

// Filled in with the Gantt painting; until then the chart paints nothing.
void Tgantt::Draw(TPertDrawMode& mode, Tpertgra& plan)
{
    (void)mode;
    (void)plan;
}
