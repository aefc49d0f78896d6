// A program-wide count that moves whenever anything a layout writes may have
// changed: a node's drawn position, a work's drawn line, a node or a work made
// or destroyed, a chain of works relinked, a plan's node list refilled.
//
// Indexes built over the positions of a layout (the hit index of a plan,
// netview/hit_index.h) remember the count they were built at and are rebuilt
// when it has moved. The count does not say which plan changed, so a change in
// one plan (an undo clone, a child plan) makes every plan's index stale; that
// costs one rebuild at the next hit test, never a wrong answer.
#pragma once

#include <atomic>
#include <cstdint>

namespace layoutstamp {

inline std::atomic<std::uint64_t> count{1};

inline std::uint64_t Current() { return count.load(std::memory_order_relaxed); }

// A plain load and store: layouts move thousands of nodes and must not pay for a
// locked increment each time. Plans belong to the user-interface thread; should
// two threads ever move it at once, it still moves, which is all a reader asks.
inline void Bump() { count.store(count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }

} // namespace layoutstamp
