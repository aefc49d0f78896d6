/*
 * Holds a node of the network: its own values, the works that leave it, and the questions asked of
 * the graph from there. The node owns its first leaving work and each work owns the next, while
 * the works that end here are merely pointed to. Changing the chain moves the layout and schedule
 * counts, so that results remembered from before are not used again. The searches follow the
 * chains from node to node and trust the node times to cut them short. The record keeps a marker
 * in place of the chain.
 */
#include "model/vertex.h"

#include "core/number_format.h"
#include "core/record_io.h"
#include "model/edge.h"
#include "platform/object_pool.h"

#include <unordered_set>

namespace {

// Never destroyed: nodes may still be freed while the program ends.
TObjectPool& NodePool()
{
    static TObjectPool* pool = new TObjectPool(sizeof(Tvertex));
    return *pool;
}

} // namespace

void* Tvertex::operator new(std::size_t size)
{
    // An object of another size, such as one of a derived class, does not fit the pool's blocks
    // and comes from the global heap; operator delete has to make the same test.
    return size == sizeof(Tvertex) ? NodePool().Allocate() : ::operator new(size);
}

void Tvertex::operator delete(void* node, std::size_t size) noexcept
{
    if (size == sizeof(Tvertex)) NodePool().Free(node);
    else ::operator delete(node);
}

// Made and destroyed nodes change what the hit tests may find.
Tvertex::Tvertex()
{
    Clear();
    layoutstamp::Bump();
}

Tvertex::~Tvertex()
{
    // Works elsewhere may still end at this node; their end pointer is cleared here, or it would
    // point at freed memory.
    ForgetIncomingWorks();
    layoutstamp::Bump();
}

void Tvertex::Clear()
{
    displayNumber_ = 0;
    earliest_ = 0.0f;
    latest_ = 0.0f;
    time_ = 0.0f;
    xOffset_ = 0.0;
    critical_ = 0;
    number_ = 0;
    SetRow(0);
    inDegree_ = 0;
    outDegree_ = 0;
    // Destroys the whole chain of leaving works. The incoming list stays as it is.
    firstWork_.reset();
    firstWorkMarker_ = 0;
    segmentJoint_ = 0;
}

// Copies the node's own values, not its links: the chain, the incoming list and the earliest and
// latest times stay those of the target.
void Tvertex::Assign(const Tvertex& other)
{
    displayNumber_ = other.displayNumber_;
    number_ = other.number_;
    time_ = other.time_;
    SetRow(other.row_);
    xOffset_ = other.xOffset_;
    inDegree_ = other.inDegree_;
    outDegree_ = other.outDegree_;
    critical_ = other.critical_;
    segmentJoint_ = other.segmentJoint_;
}

std::unique_ptr<Tvertex> Tvertex::Clone() const
{
    auto node = std::make_unique<Tvertex>();
    node->Assign(*this);
    // A copy of a plan links as many works to the copy as end here: its list
    // then grows once instead of doubling its way there.
    node->incoming_.reserve(incoming_.size());
    return node;
}

bool Tvertex::IsEqual(const Tvertex& other) const
{
    if (number_ != other.number_) return false;
    if (!IsSameValue(GetTime(), other.GetTime(), 8)) return false;
    if (row_ != other.row_) return false;
    if (xOffset_ != other.xOffset_) return false;
    if (inDegree_ != other.inDegree_) return false;
    if (outDegree_ != other.outDegree_) return false;
    if (critical_ != other.critical_) return false;
    if (firstWork_ || other.firstWork_) {
        if (!firstWork_ || !other.firstWork_) return false;
        if (!firstWork_->IsEqual(other.firstWork_.get())) return false;
    }
    return segmentJoint_ == other.segmentJoint_;
}

void Tvertex::SetTimeRowOffset(float time, std::int32_t row, std::int32_t xOffset)
{
    time_ = time;
    SetRow(row);
    xOffset_ = static_cast<double>(xOffset);
}

bool Tvertex::IsAt(double x, std::int32_t row) const { return row == row_ && IsSameValue(position_.x, x, 8); }

// The caller gets the old chain, and dropping the result destroys those works. The start nodes of
// the new chain are not set here, unlike in AppendWork.
std::unique_ptr<Tedge> Tvertex::SetFirstWork(std::unique_ptr<Tedge> chain)
{
    std::unique_ptr<Tedge> old = std::move(firstWork_);
    firstWork_ = std::move(chain);
    layoutstamp::Bump();
    schedulestamp::Bump();
    return old;
}

Tedge* Tvertex::AppendWork(std::unique_ptr<Tedge> work)
{
    Tedge* added = work.get();
    if (!added) return nullptr;
    layoutstamp::Bump();
    schedulestamp::Bump();
    added->SetStartNode(this);
    if (!firstWork_) {
        firstWork_ = std::move(work);
        return added;
    }
    Tedge* last = firstWork_.get();
    while (last->GetNextWork()) last = last->GetNextWork();
    (void)last->SetNextWork(std::move(work));
    return added;
}

std::unique_ptr<Tedge> Tvertex::DetachWork(Tedge* work)
{
    if (!work || !firstWork_) return nullptr;
    layoutstamp::Bump();
    schedulestamp::Bump();
    std::unique_ptr<Tedge> taken;
    if (firstWork_.get() == work) {
        taken = std::move(firstWork_);
        firstWork_ = taken->ReleaseNextWork();
        return taken;
    }
    // Stops one work early, since the link to change belongs to the predecessor. In a chain A, B,
    // C, taking B out makes A release B and receive C, and B leaves with no next work.
    for (Tedge* e = firstWork_.get(); e->GetNextWork(); e = e->GetNextWork()) {
        if (e->GetNextWork() == work) {
            taken = e->ReleaseNextWork();
            (void)e->SetNextWork(taken->ReleaseNextWork());
            return taken;
        }
    }
    return nullptr;
}

bool Tvertex::IsContainedIn(const std::vector<Tvertex*>& nodes) const
{
    for (const Tvertex* n : nodes)
        if (n == this) return true;
    return false;
}

// ---- graph queries ----

bool Tvertex::HasWorkTo(const Tvertex* other) const
{
    // Relies on times not falling along a work, so that a node later than the other cannot lead to
    // it; the times have to be up to date.
    if (GetTime() > other->GetTime()) return false;
    for (const Tedge* e = firstWork_.get(); e; e = e->GetNextWork())
        if (e->GetEndNode() == other) return true;
    return false;
}

bool Tvertex::CanReach(const Tvertex* target, const Tedge* excluded) const
{
    // Whether a node reaches the target does not depend on the path to it, so
    // every node is searched once.
    std::unordered_set<const Tvertex*> visited;
    std::vector<const Tvertex*> pending{this};
    visited.insert(this);
    while (!pending.empty()) {
        const Tvertex* node = pending.back();
        pending.pop_back();
        // The same rule on times cuts the search; nodes at the target's own time are still
        // followed, since a work of no length joins nodes of equal time.
        if (node->GetTime() > target->GetTime()) continue;
        for (const Tedge* e = node->firstWork_.get(); e; e = e->GetNextWork()) {
            if (e == excluded) continue;
            const Tvertex* end = e->GetEndNode();
            if (end == target) return true;
            if (end && visited.insert(end).second) pending.push_back(end);
        }
    }
    return false;
}

void Tvertex::CollectRedundantDummies(std::vector<Tedge*>& out) const
{
    for (Tedge* e = firstWork_.get(); e; e = e->GetNextWork()) {
        if (!e->IsDummy()) continue;
        const Tvertex* s = e->GetStartNode();
        const Tvertex* t = e->GetEndNode();
        if (!s || !t) continue;
        // The stored degree counts come first because the search is dearer. Each dummy is judged
        // with the others still in place: of two parallel dummies that alone join s and t, both
        // are listed, though the link needs one.
        if (s->GetOutDegree() == 1 || t->GetInDegree() == 1 || s->CanReach(t, e)) out.push_back(e);
    }
}

// Looks through dummies to the works behind them. A work reached along two dummy paths is listed
// twice, and dummies must not form a loop, since nothing records the nodes passed.
void Tvertex::CollectSuccessorWorks(std::vector<Tedge*>& out) const
{
    for (Tedge* e = firstWork_.get(); e; e = e->GetNextWork()) {
        if (e->IsDummy()) {
            if (e->GetEndNode()) e->GetEndNode()->CollectSuccessorWorks(out);
        } else {
            out.push_back(e);
        }
    }
}

bool Tvertex::HasSameSuccessorsAs(std::vector<Tvertex*> others) const
{
    std::vector<Tedge*> a;
    CollectSuccessorWorks(a);
    std::vector<Tedge*> b;
    for (const Tvertex* n : others) n->CollectSuccessorWorks(b);
    if (a.size() != b.size()) return false;
    // When neither list repeats a work, equal sizes and every own work found among the others'
    // mean the same set, whatever the order.
    const std::unordered_set<const Tedge*> inB(b.begin(), b.end());
    for (const Tedge* e : a)
        if (!inB.count(e)) return false;
    return true;
}

// The first pass finds the smallest latest start, the second gathers the works that match it
// within rounding: latest starts 4, 2 and 2 give the last two.
void Tvertex::GetWorksWithMinLatestStart(std::vector<Tedge*>& out) const
{
    bool found = false;
    double m = 0.0;
    for (const Tedge* e = firstWork_.get(); e; e = e->GetNextWork()) {
        if (!e->IsOrdinaryWork()) continue;
        if (!found || e->GetLatestStart() < m) m = e->GetLatestStart();
        found = true;
    }
    if (!found) return;
    for (Tedge* e = firstWork_.get(); e; e = e->GetNextWork())
        if (e->IsOrdinaryWork() && IsSameValue(e->GetLatestStart(), m, 8)) out.push_back(e);
}

Tedge* Tvertex::GetLatestFinishingIncomingWork() const
{
    Tedge* best = nullptr;
    for (Tedge* e : incoming_)
        if (!best || e->GetFinish() > best->GetFinish()) best = e;
    return best;
}

double Tvertex::GetIncomingFinish(const std::vector<Tvertex*>& orderedNodes, std::int32_t nodeCount,
                                  const Tedge* excluded) const
{
    if (inDegree_ == 0) return GetTime();
    const std::size_t n = nodeCount > 0 ? std::min(orderedNodes.size(), static_cast<std::size_t>(nodeCount)) : 0;
    // The walk meets the works in the order of their start nodes, then in chain
    // order: only works whose start node it reaches count, and of the critical
    // ones the first it would meet decides.
    double result = 0.0;
    const Tedge* critical = nullptr;
    std::int32_t criticalPlace = -1;
    for (const Tedge* e : incoming_) {
        if (e == excluded) continue;
        const std::int32_t place = PlaceInOrder(orderedNodes, n, e->GetStartNode());
        if (place < 0) continue;
        // A critical work outweighs the others: finishes 7 and 9 beside a critical work with
        // earliest finish 8 give 8.
        if (!e->IsCritical()) {
            if (e->GetFinish() > result) result = e->GetFinish();
            continue;
        }
        bool first = !critical || place < criticalPlace;
        if (critical && place == criticalPlace) {
            // Both leave the same node, so the chain decides: meeting e before the present choice
            // makes e the first.
            for (const Tedge* w = e->GetStartNode()->GetFirstWork(); w && w != critical; w = w->GetNextWork())
                if (w == e) first = true;
        }
        if (first) {
            critical = e;
            criticalPlace = place;
        }
    }
    return critical ? critical->GetEarliestFinish() : result;
}

// ---- node record ----

void Tvertex::SaveToFile(int handle) const
{
    // The number is the record's version. The earliest and latest times and the critical mark are
    // not written.
    WriteInt32(handle, 4);
    WriteInt32(handle, number_);
    WriteField(handle, time_);
    WriteInt32(handle, row_);
    WriteInt32(handle, inDegree_);
    WriteInt32(handle, outDegree_);
    WriteInt32(handle, firstWork_ ? 1 : 0);
    WriteField(handle, segmentJoint_);
    WriteDouble(handle, xOffset_);
}

void Tvertex::LoadLayoutV2(int handle)
{
    ReadField(handle, number_);
    ReadField(handle, earliest_);
    ReadField(handle, latest_);
    ReadField(handle, time_);
    ReadField(handle, row_);
    layoutstamp::Bump();
    std::int32_t offset = static_cast<std::int32_t>(xOffset_);
    ReadField(handle, offset);
    xOffset_ = offset;
    ReadField(handle, inDegree_);
    ReadField(handle, outDegree_);
    ReadField(handle, critical_);
    // Read and dropped, to bring the reader to the fields behind it.
    std::uint64_t unused = 0;
    ReadField(handle, unused);
    ReadField(handle, firstWorkMarker_);
    ReadField(handle, segmentJoint_);
}

void Tvertex::LoadFromFile(int handle)
{
    // Versions 0 and 1 leave the node as it is; version 3 lacks xOffset_, which version 4 has at
    // its end.
    const auto version = static_cast<std::uint32_t>(ReadInt32(handle));
    if (version < 2) return;
    if (version == 2) {
        LoadLayoutV2(handle);
        return;
    }
    ReadField(handle, number_);
    ReadField(handle, time_);
    ReadField(handle, row_);
    layoutstamp::Bump();
    ReadField(handle, inDegree_);
    ReadField(handle, outDegree_);
    ReadField(handle, firstWorkMarker_);
    ReadField(handle, segmentJoint_);
    if (version >= 4) ReadField(handle, xOffset_);
}

void Tvertex::LoadFromFileOld(int handle) { LoadLayoutV2(handle); }
