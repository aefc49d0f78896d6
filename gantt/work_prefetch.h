// Reading ahead in the walks of the Gantt rebuild over the works in row order.
#pragma once

#include "core/prefetch.h"
#include "model/edge.h"
#include "model/workdata.h"

#include <cstddef>
#include <vector>

// At place i of a walk: the work 2 x ahead places on, and the data of the one
// ahead places on (its work was asked for earlier, so its data pointer reads
// from the cache).
inline void PrefetchWorkAhead(const std::vector<Tedge*>& works, std::size_t i, std::size_t ahead)
{
    if (i + 2 * ahead < works.size()) PrefetchObject(works[i + 2 * ahead]);
    if (i + ahead < works.size()) PrefetchObject(works[i + ahead]->GetWorkdata());
}
