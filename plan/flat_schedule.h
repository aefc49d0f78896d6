// The schedule passes over a plan's whole node list (the topological order,
// the numbering, the forward and backward pass) read the network from flat
// arrays gathered in one walk and kept while the plan's network stays as it
// was read (plan/schedule.cpp). The plain passes, which walk the nodes and
// their chains of works at every step, give the same results bit for bit;
// tests switch to them to compare.
#pragma once

#include "core/prefetch.h"

#include <cstddef>
#include <cstdint>
#include <span>

class Tedge;
class Tpertgra;
class Tvertex;
class Tworkdata;

namespace flatschedule {

// On by default; for the calling thread.
void SetEnabled(bool on);
bool IsEnabled();

// True when the network gathered last is the plan's as it stands; node times
// and work starts, which it does not keep, may have moved since.
bool Holds(const Tpertgra& plan);
// While the network gathered last is the plan's: every work of the plan in
// the order GetWorks lists them, and each one's data, without a walk over
// the chains. False, with nothing given, when the network is not the plan's
// or a work has no end node or no data.
// The spans stay good until the network is gathered again.
bool GatheredWorks(const Tpertgra& plan, std::span<Tedge* const>& works, std::span<Tworkdata* const>& data);
// The gathered network, by the nodes' places in the plan's list: the works
// leaving node i are arcs [firstArc[i], firstArc[i + 1]), in chain order,
// each with its end node's place, the work and its data; numbered is the
// list the last numbering handed out, by places (it may be older than the
// node numbers: compare it with the list before trusting it).
struct TGatheredNetwork {
    std::span<Tvertex* const> nodes;
    std::span<const std::uint32_t> firstArc;
    std::span<const std::int32_t> arcEnd;
    std::span<Tedge* const> arcWork;
    std::span<Tworkdata* const> arcData;
    std::span<const std::int32_t> numbered;
};
// While the network gathered last is the plan's and every work has an end
// node and data: that network. False, with nothing given, otherwise. The
// spans stay good until the network is gathered or numbered again.
bool GatheredNetwork(const Tpertgra& plan, TGatheredNetwork& out);
// Calls visit(work) for every work of the plan in the order GetWorks lists
// them: from the works gathered while the network gathered is the plan's
// (no chain to follow, each work and its data asked for a few ahead), else
// along the chains. The visit may change anything but the plan's network.
template <class Plan, class Visit>
void ForEachWork(const Plan& plan, Visit visit)
{
    std::span<Tedge* const> works;
    std::span<Tworkdata* const> data;
    if (GatheredWorks(plan, works, data)) {
        for (std::size_t i = 0; i < works.size(); ++i) {
            if (i + 8 < works.size()) {
                Prefetch(works[i + 8]);
                Prefetch(data[i + 8]);
            }
            visit(works[i]);
        }
        return;
    }
    for (const auto& v : plan.nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) visit(w);
}
// True when the plan's topological order, node numbers and times are those
// SortTopologically and CalculateTimes would make again: both ran last over
// the gathered network, and nothing they read has changed since (the schedule
// stamp has not moved). Always false with the plain passes.
bool CalculatedTimesHold(const Tpertgra& plan);
// An add of a work, with the nodes it needs at the end of the plan's list,
// opens one of these before it changes the plan. While the network gathered
// is the plan's at that moment, TakeAddedWork then brings the gathered arrays
// up to the plan by the few nodes the add relinked, instead of the next pass
// reading the whole network again. The add must change nothing but the chains
// of works leaving its new nodes, the start node of the work it links and the
// node it notes, and the in-degrees of the nodes those works end at.
class TAddScope {
public:
    explicit TAddScope(const Tpertgra& plan);
    ~TAddScope();
    TAddScope(const TAddScope&) = delete;
    TAddScope& operator=(const TAddScope&) = delete;
    // A node of the plan whose leaving works the add relinks besides those
    // of the added work's start node.
    void NoteRelinked(const Tvertex* node) { relinked_ = node; }

private:
    friend void TakeAddedWork(const Tpertgra& plan, const Tvertex* start);
    const Tpertgra* plan_;
    TAddScope* outer_;
    const Tvertex* relinked_ = nullptr;
    std::size_t nodeCount_ = 0;
    std::uint64_t network_ = 0;
    bool held_ = false;
};
// After the add opened last on the plan linked its work from start.
void TakeAddedWork(const Tpertgra& plan, const Tvertex* start);
// For a change of the work's data alone (its duration, its kind), made while
// Holds(plan) was true: the gathered network takes the work's duration as it
// now stands and stays the plan's, instead of being read again by the next
// pass. Order, pieces and incoming order do not depend on durations.
void TakeWorkDuration(const Tpertgra& plan, const Tedge* work);

} // namespace flatschedule
