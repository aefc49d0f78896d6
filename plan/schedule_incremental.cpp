// A duration edit recalculated from the memory of the last whole-network pass:
// earliest times forward from the work's end node and latest times backward
// from its start node, each node once, in the order of the pass, stopping
// where a time does not change; the works and marks around the nodes that
// moved; node times and starts only where their inputs moved.
//
// Every value is computed by the pass's own rule. A node's earliest time is
// its start raised by each entering work's candidate in turn, each raise
// rounded to the node's single precision; rounding keeps order, so the result
// is the rounded largest candidate whatever the order of the works, and one
// visit after all entering works' start nodes are final gives the pass's
// value. The same holds for latest times and for node times under the works'
// finishes.
#include "plan/schedule_memo.h"

#include "core/number_format.h"
#include "core/prefetch.h"
#include "core/record_io.h"
#include "model/edge.h"
#include "model/schedule_stamp.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/pertgra.h"

#include <algorithm>
#include <limits>

TScheduleMemo& Tpertgra::GetScheduleMemo() const
{
    if (!scheduleMemo_) scheduleMemo_ = std::make_shared<TScheduleMemo>();
    return *scheduleMemo_;
}

namespace {
constexpr std::uint8_t kQueued = 1;
// How many passes over lists of nodes have run.
TProgramStamp passCount;
constexpr std::uint8_t kTimed = 2;
constexpr std::uint8_t kMarked = 4;
} // namespace

namespace {
// The records' buffer of the largest memory gone so far, for the next pass.
std::vector<TScheduleMemo::Work>& SpareRecords()
{
    static thread_local std::vector<TScheduleMemo::Work> spare;
    return spare;
}
} // namespace

TScheduleMemo::~TScheduleMemo()
{
    std::vector<Work>& spare = SpareRecords();
    if (works_.capacity() > spare.capacity()) spare.swap(works_);
}

void TScheduleMemo::ReserveRecords(std::vector<Work>& works, std::size_t room)
{
    if (works.capacity() >= room) return;
    std::vector<Work>& spare = SpareRecords();
    if (spare.capacity() >= room) {
        spare.clear();
        works.swap(spare);
        return;
    }
    works.reserve(room + room / 16);
}

void TScheduleMemo::Forget()
{
    taken_ = false;
    holdsStructure_ = false;
    stamp_ = 0;
    timesFollow_ = false;
    journalOn_ = false;
    firstIncoming_.clear();
    incoming_.clear();
    startPlace_.clear();
    touchedWorks_.clear();
}

bool TScheduleMemo::IsWholeOrder(const Tpertgra& plan, const std::vector<Work>& works,
                                 const std::vector<std::uint32_t>& firstWork)
{
    const std::size_t n = plan.orderedNodes.size();
    // The pass left each node of the order marked with its first place: the
    // order is the plan's nodes once each when every entry and every node
    // holds its own mark. The sources are noted on the same walk.
    sources_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        Tvertex* v = plan.orderedNodes[i];
        if (!v || v->GetListIndex() != static_cast<std::int32_t>(i)) return false;
        if (v->GetInDegree() == 0) sources_.emplace_back(v, static_cast<float>(v->GetTime()));
    }
    for (const auto& v : plan.nodes) {
        const std::int32_t i = v->GetListIndex();
        if (i < 0 || static_cast<std::size_t>(i) >= n || plan.orderedNodes[static_cast<std::size_t>(i)] != v.get())
            return false;
    }
    // Every work has data and points forward in the order, so that one visit
    // per node in order settles it.
    for (std::size_t i = 0; i < n; ++i)
        for (std::uint32_t a = firstWork[i]; a < firstWork[i + 1]; ++a)
            if (!works[a].data || works[a].endPlace <= static_cast<int>(i)) return false;
    return true;
}

void TScheduleMemo::TakePass(const Tpertgra& plan, std::vector<Work>& works, std::vector<std::uint32_t>& firstWork,
                             double start, double end, bool takeLists, const std::vector<Tvertex*>* knownSources)
{
    Forget();
    const std::size_t n = plan.orderedNodes.size();
    if (n != plan.nodes.size() || firstWork.size() != n + 1) return;
    if (knownSources) {
        sources_.clear();
        for (Tvertex* v : *knownSources) sources_.emplace_back(v, static_cast<float>(v->GetTime()));
    } else if (!IsWholeOrder(plan, works, firstWork)) {
        return;
    }
    order_ = plan.orderedNodes;
    nodes_.resize(n);
    for (std::size_t i = 0; i < n; ++i) nodes_[i] = plan.nodes[i].get();
    if (takeLists) {
        // The caller needs its lists no more: their memory changes hands.
        works_.swap(works);
        firstWork_.swap(firstWork);
    } else {
        works_ = works;
        firstWork_ = firstWork;
    }
    start_ = start;
    end_ = end;
    nodeMark_.assign(n, 0);
    workMark_.assign(works_.size(), 0);
    passAtTake_ = passCount.Current();
    networkAtTake_ = schedulestamp::NetworkCurrent();
    taken_ = true;
}

void TScheduleMemo::NotePass() { passCount.Bump(); }

bool TScheduleMemo::PassStillHolds(const Tpertgra& plan) const
{
    // The network stamp stands while no chain, in-degree, end node, data or
    // duration changed: every node's works are still those the pass walked.
    if (!taken_ || passAtTake_ != passCount.Current() || networkAtTake_ != schedulestamp::NetworkCurrent())
        return false;
    if (plan.orderedNodes != order_ || plan.nodes.size() != nodes_.size()) return false;
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (plan.nodes[i].get() != nodes_[i]) return false;
    for (const auto& [v, t] : sources_)
        if (static_cast<float>(v->GetTime()) != t) return false;
    return true;
}

void TScheduleMemo::TakeAgain()
{
    const std::uint64_t passAtTake = passAtTake_;
    Forget();
    nodeMark_.assign(order_.size(), 0);
    workMark_.assign(works_.size(), 0);
    passAtTake_ = passAtTake;
    taken_ = true;
}

void TScheduleMemo::Keep(bool timesFollow)
{
    holdsStructure_ = false;
    ClearTouched();
    if (!taken_) return;
    stamp_ = schedulestamp::Current();
    timesFollow_ = timesFollow;
}

bool TScheduleMemo::Holds(const Tpertgra& plan) const
{
    if (!taken_ || stamp_ == 0 || stamp_ != schedulestamp::Current()) return false;
    if (plan.orderedNodes != order_ || plan.nodes.size() != nodes_.size()) return false;
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (plan.nodes[i].get() != nodes_[i]) return false;
    for (const auto& [v, t] : sources_)
        if (static_cast<float>(v->GetTime()) != t || v->GetInDegree() != 0) return false;
    return true;
}

void TScheduleMemo::StartJournal()
{
    entered_.clear();
    journalOn_ = true;
}

void TScheduleMemo::NoteEntered(Tvertex* node)
{
    if (journalOn_) entered_.push_back(node);
}

int TScheduleMemo::PlaceOf(const Tvertex* node) const
{
    if (!node) return -1;
    auto marked = [&] {
        const std::int32_t i = node->GetListIndex();
        return i >= 0 && static_cast<std::size_t>(i) < order_.size() && order_[static_cast<std::size_t>(i)] == node
                   ? i
                   : -1;
    };
    int place = marked();
    if (place >= 0) return place;
    // Another pass marked another list since: the order is marked again
    // once, so that every node of it answers at once from now on.
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i]->SetListIndex(static_cast<std::int32_t>(i));
    return marked();
}

void TScheduleMemo::BuildIncoming()
{
    const std::size_t n = order_.size();
    firstIncoming_.assign(n + 1, 0);
    startPlace_.resize(works_.size());
    for (std::size_t i = 0; i < n; ++i)
        for (std::uint32_t a = firstWork_[i]; a < firstWork_[i + 1]; ++a) {
            startPlace_[a] = static_cast<std::int32_t>(i);
            ++firstIncoming_[static_cast<std::size_t>(works_[a].endPlace) + 1];
        }
    for (std::size_t i = 0; i < n; ++i) firstIncoming_[i + 1] += firstIncoming_[i];
    incoming_.resize(works_.size());
    std::vector<std::uint32_t> next(firstIncoming_.begin(), firstIncoming_.end() - 1);
    for (std::uint32_t a = 0; a < works_.size(); ++a)
        incoming_[next[static_cast<std::size_t>(works_[a].endPlace)]++] = a;
}

bool TScheduleMemo::FullPass(Tpertgra& plan)
{
    plan.CalculateTimesAllParts();
    return false;
}

void TScheduleMemo::ClearTouched()
{
    for (std::uint32_t a : touchedWorks_) workMark_[a] &= static_cast<std::uint8_t>(~kMarked);
    touchedWorks_.clear();
}

void TScheduleMemo::ClearChanges()
{
    ClearTouched();
    earlier_.clear();
    later_.clear();
    entered_.clear();
    allChanged_ = false;
}

bool TScheduleMemo::RecalculateAfterDuration(Tpertgra& plan, Tedge* work)
{
    ClearChanges();
    const int sp = PlaceOf(work->GetStartNode());
    if (sp < 0) return FullPass(plan);
    std::uint32_t edited = firstWork_[static_cast<std::size_t>(sp) + 1];
    for (std::uint32_t a = firstWork_[static_cast<std::size_t>(sp)]; a < firstWork_[static_cast<std::size_t>(sp) + 1];
         ++a)
        if (works_[a].data == work->GetWorkdata() && works_[a].end == work->GetEndNode()) edited = a;
    if (edited == firstWork_[static_cast<std::size_t>(sp) + 1]) return FullPass(plan);
    if (firstIncoming_.empty()) BuildIncoming();
    works_[edited].duration = works_[edited].data->GetDuration();
    const std::size_t n = order_.size();

    // Forward, in the order of the pass, from the work's end node: the nodes
    // waiting are marked, and a work always leads to a later place, so one
    // sweep up the order meets each after every node that can raise it.
    auto wait = [&](int place) { nodeMark_[static_cast<std::size_t>(place)] |= kQueued; };
    // The end of the network is the largest earliest time of a node with an
    // entering work (or the start): it follows the nodes that pass it, and
    // only when one that held it falls back are all nodes looked at.
    double end = end_;
    bool endLost = false;
    std::size_t last = static_cast<std::size_t>(works_[edited].endPlace);
    wait(works_[edited].endPlace);
    for (std::size_t i = last; i <= last; ++i) {
        if (!(nodeMark_[i] & kQueued)) continue;
        nodeMark_[i] &= static_cast<std::uint8_t>(~kQueued);
        Tvertex* v = order_[i];
        float value = NarrowToFloat(v->GetInDegree() != 0 ? start_ : v->GetTime());
        for (std::uint32_t k = firstIncoming_[i]; k < firstIncoming_[i + 1]; ++k) {
            const std::uint32_t a = incoming_[k];
            const double candidate =
                works_[a].duration + order_[static_cast<std::size_t>(startPlace_[a])]->GetEarliestTime();
            if (candidate > value) value = NarrowToFloat(candidate);
        }
        const double old = v->GetEarliestTime();
        if (static_cast<float>(old) == value) continue;
        v->SetEarliestTime(value);
        earlier_.push_back(static_cast<std::int32_t>(i));
        if (value > end) end = value;
        if (old == end_ && value < old) endLost = true;
        for (std::uint32_t a = firstWork_[i]; a < firstWork_[i + 1]; ++a) {
            wait(works_[a].endPlace);
            last = std::max(last, static_cast<std::size_t>(works_[a].endPlace));
        }
    }
    if (endLost && end == end_) {
        end = start_;
        for (std::size_t i = 0; i < n; ++i)
            if (firstIncoming_[i + 1] > firstIncoming_[i]) end = std::max(end, order_[i]->GetEarliestTime());
    }
    const bool endMoved = end != end_;
    end_ = end;

    // Backward, against the order, from the work's start node; every node
    // when the end moved.
    const float endValue = NarrowToFloat(end);
    auto latestOf = [&](std::size_t i) {
        float value = endValue;
        if (i + 1 == n) return value; // the pass never lowers the last node of the order
        for (std::uint32_t a = firstWork_[i]; a < firstWork_[i + 1]; ++a) {
            const double candidate =
                order_[static_cast<std::size_t>(works_[a].endPlace)]->GetLatestTime() - works_[a].duration;
            if (candidate < value) value = NarrowToFloat(candidate);
        }
        return value;
    };
    allChanged_ = endMoved;
    if (endMoved) {
        // Every node, against the order; the latest times reached so far are
        // read from a table by place rather than from nodes all over memory.
        // Every latest time moved, so every work's times and mark move too:
        // the works leaving a node are settled on the same visit, their end
        // nodes being all behind it, and each node and each work's data is
        // visited once.
        std::vector<float>& latest = latest_;
        latest.resize(n);
        for (std::size_t i = n; i-- > 0;) {
            float value = endValue;
            if (i + 1 != n)
                for (std::uint32_t a = firstWork_[i]; a < firstWork_[i + 1]; ++a) {
                    const double candidate =
                        static_cast<double>(latest[static_cast<std::size_t>(works_[a].endPlace)]) - works_[a].duration;
                    if (candidate < value) value = NarrowToFloat(candidate);
                }
            Tvertex* v = order_[i];
            if (static_cast<float>(v->GetLatestTime()) != value) v->SetLatestTime(value);
            latest[i] = value;
            const double es = v->GetEarliestTime();
            for (std::uint32_t a = firstWork_[i]; a < firstWork_[i + 1]; ++a) {
                const Work& w = works_[a];
                const double ls = static_cast<double>(latest[static_cast<std::size_t>(w.endPlace)]) - w.duration;
                const bool critical = IsSameValue(ls, es, 4);
                w.data->earliestStart = es;
                w.data->latestStart = ls;
                w.data->critical = critical;
                if (!critical) continue;
                nodeMark_[i] |= kMarked;
                nodeMark_[static_cast<std::size_t>(w.endPlace)] |= kMarked;
            }
        }
    } else {
        // Against the order, the same way: a work always comes from an
        // earlier place.
        std::size_t first = static_cast<std::size_t>(sp);
        wait(sp);
        for (std::size_t i = first + 1; i-- > first;) {
            if (!(nodeMark_[i] & kQueued)) continue;
            nodeMark_[i] &= static_cast<std::uint8_t>(~kQueued);
            Tvertex* v = order_[i];
            const float value = latestOf(i);
            if (static_cast<float>(v->GetLatestTime()) == value) continue;
            v->SetLatestTime(value);
            later_.push_back(static_cast<std::int32_t>(i));
            for (std::uint32_t k = firstIncoming_[i]; k < firstIncoming_[i + 1]; ++k) {
                wait(startPlace_[incoming_[k]]);
                first = std::min(first, static_cast<std::size_t>(startPlace_[incoming_[k]]));
            }
        }
    }

    // The works whose earliest or latest start may have moved, then the
    // critical marks of the nodes at their ends.
    auto touch = [&](std::uint32_t a) {
        if (workMark_[a] & kMarked) return;
        workMark_[a] |= kMarked;
        touchedWorks_.push_back(a);
    };
    if (allChanged_) {
        // The works were settled with the latest times: the nodes' marks.
        for (std::size_t i = 0; i < n; ++i) {
            order_[i]->SetCritical((nodeMark_[i] & kMarked) != 0);
            nodeMark_[i] &= static_cast<std::uint8_t>(~kMarked);
        }
        sp_ = sp;
        ++incrementalCount_;
        return true;
    }
    touch(edited);
    for (int i : earlier_)
        for (std::uint32_t a = firstWork_[static_cast<std::size_t>(i)]; a < firstWork_[static_cast<std::size_t>(i) + 1];
             ++a)
            touch(a);
    for (int i : later_)
        for (std::uint32_t k = firstIncoming_[static_cast<std::size_t>(i)];
             k < firstIncoming_[static_cast<std::size_t>(i) + 1]; ++k)
            touch(incoming_[k]);
    std::vector<std::int32_t>& markNodes = markNodes_;
    markNodes.clear();
    for (std::uint32_t a : touchedWorks_) {
        const Work& w = works_[a];
        const double es = order_[static_cast<std::size_t>(startPlace_[a])]->GetEarliestTime();
        const double ls = w.end->GetLatestTime() - w.duration;
        const bool critical = IsSameValue(ls, es, 4);
        w.data->earliestStart = es;
        w.data->latestStart = ls;
        if (w.data->critical == critical) continue;
        w.data->critical = critical;
        markNodes.push_back(startPlace_[a]);
        markNodes.push_back(w.endPlace);
    }
    for (std::int32_t i : markNodes) {
        const auto place = static_cast<std::size_t>(i);
        if (nodeMark_[place] & kMarked) continue;
        nodeMark_[place] |= kMarked;
        bool critical = false;
        for (std::uint32_t a = firstWork_[place]; a < firstWork_[place + 1] && !critical; ++a)
            critical = works_[a].data->critical;
        for (std::uint32_t k = firstIncoming_[place]; k < firstIncoming_[place + 1] && !critical; ++k)
            critical = works_[incoming_[k]].data->critical;
        order_[place]->SetCritical(critical);
    }
    for (std::int32_t i : markNodes) nodeMark_[static_cast<std::size_t>(i)] &= static_cast<std::uint8_t>(~kMarked);
    // The works stay noted for the node times, until the edit is kept.
    sp_ = sp;
    ++incrementalCount_;
    return true;
}

void TScheduleMemo::UpdateNodeTimes(Tpertgra& plan)
{
    (void)plan;
    if (allChanged_) {
        // Every float moved: every work and node, as the whole update does.
        // Each work's data is visited once: its finish, once its start is
        // back inside its float, raises the largest finish kept for its end
        // node. Raising a node's time by each finish in turn, rounded to
        // single precision each time, ends at the rounded largest finish
        // above the start value whatever the order, so the largest is enough.
        std::vector<double>& largest = largestFinish_;
        largest.assign(order_.size(), -std::numeric_limits<double>::infinity());
        for (const Work& w : works_) {
            Tworkdata* d = w.data;
            double s = d->GetStart();
            if (d->latestStart < s) s = d->latestStart;
            if (s < d->earliestStart) s = d->earliestStart;
            d->SetStart(s);
            double& f = largest[static_cast<std::size_t>(w.endPlace)];
            f = std::max(f, d->GetFinish());
        }
        for (std::size_t place = 0; place < order_.size(); ++place) {
            Tvertex* v = order_[place];
            float value = static_cast<float>(v->GetEarliestTime());
            if (largest[place] > value) value = NarrowToFloat(largest[place]);
            v->SetTimeValue(value);
        }
        return;
    }
    // Works whose start the push moved, or whose float moved, are put back
    // inside their float; the nodes they end at, the nodes whose earliest
    // time moved and the nodes the push entered take the pass's time raised
    // by the finishes of their entering works.
    auto touch = [&](std::uint32_t a) {
        if (workMark_[a] & kMarked) return;
        workMark_[a] |= kMarked;
        touchedWorks_.push_back(a);
    };
    std::vector<std::int32_t>& timed = markNodes_;
    timed.clear();
    auto time = [&](std::int32_t i) {
        if (nodeMark_[static_cast<std::size_t>(i)] & kTimed) return;
        nodeMark_[static_cast<std::size_t>(i)] |= kTimed;
        timed.push_back(i);
    };
    auto leaving = [&](std::int32_t i) {
        for (std::uint32_t a = firstWork_[static_cast<std::size_t>(i)]; a < firstWork_[static_cast<std::size_t>(i) + 1];
             ++a)
            touch(a);
    };
    leaving(sp_);
    for (std::int32_t i : earlier_) time(i);
    for (Tvertex* v : entered_) {
        const int i = PlaceOf(v);
        if (i < 0) continue;
        time(i);
        leaving(i);
    }
    for (std::uint32_t a : touchedWorks_) {
        Tworkdata* d = works_[a].data;
        double s = d->GetStart();
        if (d->latestStart < s) s = d->latestStart;
        if (s < d->earliestStart) s = d->earliestStart;
        d->SetStart(s);
        time(works_[a].endPlace);
    }
    for (std::int32_t i : timed) {
        const auto place = static_cast<std::size_t>(i);
        Tvertex* v = order_[place];
        float value = static_cast<float>(v->GetEarliestTime());
        for (std::uint32_t k = firstIncoming_[place]; k < firstIncoming_[place + 1]; ++k) {
            const double finish = works_[incoming_[k]].data->GetFinish();
            if (finish > value) value = NarrowToFloat(finish);
        }
        v->SetTimeValue(value);
    }
    for (std::int32_t i : timed) nodeMark_[static_cast<std::size_t>(i)] &= static_cast<std::uint8_t>(~kTimed);
    ClearTouched();
}

bool TScheduleMemo::IncomingFinish(const Tvertex* node, double& finish)
{
    if (!HoldsStructure()) return false;
    if (node->GetInDegree() == 0) {
        finish = node->GetTime();
        return true;
    }
    const int place = PlaceOf(node);
    if (place < 0) return false;
    if (firstIncoming_.empty()) BuildIncoming();
    const auto p = static_cast<std::size_t>(place);
    // The works in the order of their start nodes, then of their chains:
    // the first critical one met decides, else the latest finish.
    double result = 0.0;
    for (std::uint32_t k = firstIncoming_[p]; k < firstIncoming_[p + 1]; ++k) {
        const Tworkdata* d = works_[incoming_[k]].data;
        if (d->critical) {
            finish = d->GetDuration() + d->earliestStart;
            return true;
        }
        if (d->GetFinish() > result) result = d->GetFinish();
    }
    finish = result;
    return true;
}

void TScheduleMemo::PrefetchLeaving(const Tvertex* node)
{
    if (!HoldsStructure()) return;
    const std::int32_t i = node->GetListIndex();
    if (i < 0 || static_cast<std::size_t>(i) >= order_.size() || order_[static_cast<std::size_t>(i)] != node) return;
    for (std::uint32_t a = firstWork_[static_cast<std::size_t>(i)]; a < firstWork_[static_cast<std::size_t>(i) + 1];
         ++a) {
        Prefetch(works_[a].work);
        Prefetch(works_[a].data);
        Prefetch(works_[a].end);
    }
}
