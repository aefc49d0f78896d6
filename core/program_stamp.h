// A program-wide count that moves whenever some kind of input may have
// changed. A cache remembers the count it was made at and is used again only
// while the count has not moved. The count does not say which plan changed, so
// a change in one plan (an undo clone, a child plan) makes every plan's cache
// stale; that costs one rebuild at the next use, never a wrong answer.
#pragma once

#include <atomic>
#include <cstdint>

class TProgramStamp {
public:
    std::uint64_t Current() const { return count_.load(std::memory_order_relaxed); }
    // A plain load and store: setters inside the passes' loops must not pay
    // for a locked increment. Plans belong to the user-interface thread;
    // should two threads ever bump at once, the count still moves, which is
    // all a reader asks.
    void Bump() { count_.store(count_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }

private:
    std::atomic<std::uint64_t> count_{1};
};
