// The work's own Gantt bar style, kept in its work data.
#include "model/edge.h"
#include "model/workdata.h"

void Tedge::SetOwnGanttStyle(bool flag, const TGanttgraStyle& style) { workdata_->SetOwnBarStyle(flag, style); }
