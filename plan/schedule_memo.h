// Memory of a plan's last whole-network pass, so that a change of one work's
// duration recalculates only what the change can reach.
//
// Keeps: the topological order the pass ran over, the plan's node list, every
// work the pass walked (its data, end node and duration, grouped by start
// node), the works entering each node, the sources with their times, the
// pass's start and end, and whether node times and work starts are what
// UpdateNodeTimes makes of the pass.
//
// Valid only while nothing it read has changed: the duration edit leaves it
// with the schedule stamp of the moment (model/schedule_stamp.h), and the next
// edit uses it only when the stamp has not moved, the plan's node list and
// order are the ones kept, and every source is at its kept time. A pass that
// gave a closed sub-network its own start and end, an order with a work
// pointing back, a work without data or a node outside the order leave
// nothing to use. Whatever the memory cannot answer for sure (a changed end of
// the network, a moved source) takes the full passes.
//
// tests/plan/incremental_schedule_test.cpp compares every node and work after
// long random sequences of edits with a copy of the plan recalculated by the
// full passes after each edit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Tedge;
class Tpertgra;
class Tvertex;
class Tworkdata;

class TScheduleMemo {
public:
    // One work of the pass, as the pass read it.
    struct Work {
        Tvertex* end;
        Tworkdata* data;
        double duration;
        int endPlace;
        Tedge* work; // only asked for early by the push, never read through
    };

    // Taken by the whole-network pass that gave every node the same start and
    // end; works[firstWork[i], firstWork[i + 1]) leave order[i]. With
    // takeLists the two lists are taken over rather than copied, and the
    // caller's lists are left holding anything.
    // A pass known to have run over a topological order of every node of
    // the plan once, each work with its data, hands its sources (in the
    // order's order) too: the memory then takes the pass without checking
    // the order node by node and work by work.
    void TakePass(const Tpertgra& plan, std::vector<Work>& works, std::vector<std::uint32_t>& firstWork, double start,
                  double end, bool takeLists, const std::vector<Tvertex*>* knownSources = nullptr);
    // Room for at least room records in works, for a pass to fill. Taking
    // the pass's records, the memory hands back those it kept, which a memory
    // new with its plan has not; a memory that goes with its plan leaves its
    // records' buffer behind for this. The pass of the next plan (mostly made
    // after the last one's plan and memory are gone) then writes to memory in
    // use already instead of to fresh pages, which the system clears at the
    // first write of each. A buffer made anew has room for a few more works.
    static void ReserveRecords(std::vector<Work>& works, std::size_t room);
    TScheduleMemo() = default;
    TScheduleMemo(const TScheduleMemo&) = delete;
    TScheduleMemo& operator=(const TScheduleMemo&) = delete;
    ~TScheduleMemo();
    // Forgets the pass: the next edit recalculates the whole network.
    void Forget();

    // True while a pass is kept (valid or not).
    bool IsTaken() const { return taken_; }
    // True when the pass kept gives what a whole pass over the plan as it
    // stands would give again: the same order and nodes, every node's works
    // (their data, end nodes and durations) those the pass walked, the same
    // sources at their times, and no pass over any list run since, so that
    // every event time, mark and incoming order is still the pass's own. Node
    // times other than the sources' and work starts may have moved: a pass
    // reads neither. For an edit that has just ended in the whole pass, and
    // for a duration edit after one; tests/plan/add_work_pass_test.cpp and
    // tests/plan/incremental_schedule_test.cpp compare the edits that rely on
    // it with a whole pass after them.
    bool PassStillHolds(const Tpertgra& plan) const;
    // The end of the network the pass kept found: its largest earliest time
    // reached through a work.
    double PassEnd() const { return end_; }
    // Stands for that whole pass when PassStillHolds: the memory is left as
    // the pass would leave it, kept but not yet valid for an edit.
    void TakeAgain();
    // Every pass over a list of nodes notes itself here.
    static void NotePass();
    // True when the pass kept is that of the plan as it is now.
    bool Holds(const Tpertgra& plan) const;
    // After the work's duration changed: the pass's results for the whole
    // network, recalculated only where they change. Falls back to the full
    // pass (and keeps that) where the memory cannot be sure.
    // False when it took the full pass.
    bool RecalculateAfterDuration(Tpertgra& plan, Tedge* work);
    // Node times and work starts as UpdateNodeTimes would leave them, after an
    // incremental pass and a push through the nodes entered since it.
    void UpdateNodeTimes(Tpertgra& plan);
    // Whether the node times follow the pass; only then may UpdateNodeTimes
    // above stand for the whole one.
    bool TimesFollowPass() const { return timesFollow_; }

    // The edit is over: the memory stays valid at this moment, with node times
    // following the pass or not.
    void Keep(bool timesFollow);

    // How many edits were recalculated from the memory so far.
    std::uint64_t GetIncrementalCount() const { return incrementalCount_; }

    // The push that follows an edit notes the nodes it enters.
    void NoteEntered(Tvertex* node);
    void StartJournal();
    void StopJournal() { journalOn_ = false; }

    // ---- reads of the push that follows an edit ----
    // An edit that has just recalculated the plan through the memory (or
    // by the full pass it keeps) pushes through the very network the memory
    // holds: from then until the edit is kept, the push reads the works
    // entering a node from the tables here instead of from the works and
    // their start nodes. Set by the edit, cleared with Forget and Keep.
    void HoldStructure(bool on) { holdsStructure_ = on && taken_; }
    bool HoldsStructure() const { return holdsStructure_ && taken_; }
    // The finish of the works entering the node as Tvertex::GetIncomingFinish
    // gives it with no work left out: every node is in the order, and the
    // works entering a node are kept in the order that walk meets them.
    // False when the memory cannot answer.
    bool IncomingFinish(const Tvertex* node, double& finish);
    // Asks the processor for the works leaving the node, their data and their
    // end nodes at once, before the push reads them one by one along its
    // chain.
    void PrefetchLeaving(const Tvertex* node);

private:
    // Whether the pass ran over every node of the plan once, in an order
    // each work points forward in, each work with its data; notes the sources.
    bool IsWholeOrder(const Tpertgra& plan, const std::vector<Work>& works,
                      const std::vector<std::uint32_t>& firstWork);
    bool holdsStructure_ = false;
    bool FullPass(Tpertgra& plan);
    void ClearTouched();
    void ClearChanges();
    int PlaceOf(const Tvertex* node) const;
    void BuildIncoming();

    bool taken_ = false;
    std::uint64_t passAtTake_ = 0;    // the count of passes when the pass was taken
    std::uint64_t networkAtTake_ = 0; // the network stamp when the pass was taken
    std::uint64_t stamp_ = 0;         // 0: not kept after an edit
    bool timesFollow_ = false;
    std::vector<Tvertex*> order_;
    std::vector<const Tvertex*> nodes_;
    std::vector<Work> works_;
    std::vector<std::uint32_t> firstWork_;
    std::vector<std::pair<Tvertex*, float>> sources_;
    double start_ = 0.0;
    double end_ = 0.0;
    // Built at the first incremental use: works entering order[i] are
    // incoming_[firstIncoming_[i], firstIncoming_[i + 1]) (indexes into
    // works_), and the place of each work's start node.
    std::vector<std::uint32_t> firstIncoming_;
    std::vector<std::uint32_t> incoming_;
    std::vector<std::int32_t> startPlace_;

    // What one edit changed: places whose earliest or latest time moved,
    // nodes the push entered, works whose timing may have moved.
    std::vector<std::int32_t> earlier_;
    std::vector<std::int32_t> later_;
    std::vector<Tvertex*> entered_;
    std::vector<std::uint32_t> touchedWorks_;
    bool journalOn_ = false;
    std::uint64_t incrementalCount_ = 0;
    bool allChanged_ = false; // the end moved: every latest time was recalculated
    int sp_ = -1;             // place of the edited work's start node
    std::vector<std::int32_t> markNodes_;
    std::vector<std::uint8_t> nodeMark_;
    std::vector<std::uint8_t> workMark_;
    // Scratch of the edits that move the end: latest times by place, and the
    // largest finish entering each place.
    std::vector<float> latest_;
    std::vector<double> largestFinish_;
};
