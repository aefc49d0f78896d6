// Custom information items of a plan's works, down through the child plans.
#include "plan/pertgra.h"

#include "model/edge.h"
#include "model/vertex.h"
#include "plan/gantt_state.h"

void Tpertgra::RemoveCustomInfo(std::int32_t index)
{
    GanttState(*ganttChart).RemoveCustomInfo(index);
    for (const auto& v : nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) w->RemoveCustomInfo(index);
}
