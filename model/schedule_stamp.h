// A program-wide count that moves whenever an input of the schedule may have
// changed outside a recalculation: a work's duration or start, a node's time or
// in-degree, a chain of works relinked, a work's end node or data replaced, a
// pass over a list of nodes run.
//
// The memory of the last recalculation (plan/schedule_memo.h) remembers the
// count it was left at and is used again only while the count has not moved.
// The count does not say which plan changed, so a change in one plan (an undo
// clone, a child plan) makes every plan's memory stale; that costs one full
// recalculation at the next edit, never a wrong answer.
#pragma once

#include <atomic>
#include <cstdint>

namespace schedulestamp {

inline std::atomic<std::uint64_t> count{1};

inline std::uint64_t Current() { return count.load(std::memory_order_relaxed); }

// A plain load and store, as the layout count does: setters in the passes'
// loops must not pay for a locked increment.
inline void Bump() { count.store(count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }

} // namespace schedulestamp
