// The count that moves whenever an input of the schedule may have changed
// outside a recalculation: a work's duration or start, a node's time or
// in-degree, a chain of works relinked, a work's end node or data replaced, a
// pass over a list of nodes run. The memory of the last recalculation
// (plan/schedule_memo.h) is used again only while the count has not moved.
#pragma once

#include "core/program_stamp.h"

namespace schedulestamp {

inline TProgramStamp stamp;

inline std::uint64_t Current() { return stamp.Current(); }
inline void Bump() { stamp.Bump(); }

} // namespace schedulestamp
