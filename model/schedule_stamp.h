// The count that moves whenever an input of the schedule may have changed
// outside a recalculation: a work's duration or start, a node's time or
// in-degree, a chain of works relinked, a work's end node or data replaced, a
// pass over a list of nodes run. The memory of the last recalculation
// (plan/schedule_memo.h) is used again only while the count has not moved.
//
// A second count moves with all of these but a node's time and a work's
// start: while it stands, the network a pass read (chains, in-degrees, end
// nodes, data and durations) is still the plan's, however far the times that
// followed the pass have moved.
#pragma once

#include "core/program_stamp.h"

namespace schedulestamp {

inline TProgramStamp stamp;
inline TProgramStamp networkStamp;

inline std::uint64_t Current() { return stamp.Current(); }
inline std::uint64_t NetworkCurrent() { return networkStamp.Current(); }
inline void Bump()
{
    stamp.Bump();
    networkStamp.Bump();
}
// A node time or a work start moved, and nothing else.
inline void BumpTime() { stamp.Bump(); }

} // namespace schedulestamp
