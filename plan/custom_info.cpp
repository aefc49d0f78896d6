// Custom information items of a plan's works, down through the child plans.
#include "plan/pertgra.h"

#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/vertex.h"

void Tpertgra::RemoveCustomInfo(std::int32_t index)
{
    ganttChart->RemoveCustomInfo(index);
    for (const auto& v : nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) w->RemoveCustomInfo(index);
}
