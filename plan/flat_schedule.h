// The schedule passes over a plan's whole node list (the topological order,
// the numbering, the forward and backward pass) read the network from flat
// arrays gathered in one walk and kept while the plan's network stays as it
// was read (plan/schedule.cpp). The plain passes, which walk the nodes and
// their chains of works at every step, give the same results bit for bit;
// tests switch to them to compare.
#pragma once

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
// True when the plan's topological order, node numbers and times are those
// SortTopologically and CalculateTimes would make again: both ran last over
// the gathered network, and nothing they read has changed since (the schedule
// stamp has not moved). Always false with the plain passes.
bool CalculatedTimesHold(const Tpertgra& plan);

} // namespace flatschedule
