// Custom information items of a plan's works, down through the child plans.
#include "plan/pertgra.h"

#include "plan/gantt_state.h"
#include "model/edge.h"
#include "model/vertex.h"

void Tpertgra::RemoveCustomInfo(std::int32_t index)
{
    GanttState(*ganttChart).RemoveCustomInfo(index);
    for (const auto& v : nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) w->RemoveCustomInfo(index);
}
