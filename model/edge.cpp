/*
 * Implements the life, copying, comparison and derived times of a work, which owns its data, its
 * child plan and the rest of its chain, while nodes, segments and parent are plain links.
 * Construction clears the links first and then creates the data or copies it from a source. Chain
 * operations walk the works in loops and leave each work's own fields to AssignOwn and IsEqualOwn.
 * The time getters build on start, duration and the earliest and latest starts held in the data.
 * Changes to chain, row or data move the layout or schedule stamp, so that results kept elsewhere
 * are worked out again.
 */
#include "model/edge.h"

#include "core/number_format.h"
#include "core/zktime.h"
#include "model/vertex.h"
#include "model/work_kinds.h"
#include "model/workdata.h"
#include "platform/object_pool.h"

#include <cmath>
#include <string_view>

namespace {

constexpr double OneSecond = 1.1574074074074073e-05; // one second in days

// Never destroyed: works may still be freed while the program ends.
TObjectPool& WorkPool()
{
    // Made at the first allocation, so a work created during static initialization already finds
    // its pool.
    static TObjectPool* pool = new TObjectPool(sizeof(Tedge));
    return *pool;
}

} // namespace

void* Tedge::operator new(std::size_t size)
{
    // The pool hands out blocks of exactly one work; a request of another size goes to the global
    // heap. The delete below must choose by the same test, or a block would return to the wrong
    // allocator.
    return size == sizeof(Tedge) ? WorkPool().Allocate() : ::operator new(size);
}

void Tedge::operator delete(void* work, std::size_t size) noexcept
{
    if (size == sizeof(Tedge)) WorkPool().Free(work);
    else ::operator delete(work);
}

// Made and destroyed works change what the hit tests may find; InitLinks
// relinks the chain, which tells them.
Tedge::Tedge() { Init(); }

Tedge::Tedge(const Tedge& source, CopyTag)
{
    // The links are cleared before the copy. As no work data exists yet, AssignOwn takes its
    // cloning branch and no default data is built only to be overwritten.
    InitLinks();
    AssignOwn(source);
}

Tedge::~Tedge()
{
    layoutstamp::Bump();
    // Takes the work out of its end node's incoming list, which would otherwise keep a pointer to
    // a destroyed work.
    SetEndNode(nullptr);
    // The rest of the chain goes one work at a time, so that a long chain never
    // recurses once per work.
    std::unique_ptr<Tedge> rest = std::move(nextWork_);
    while (rest) {
        // The successor is detached before its holder is destroyed by the next assignment, so each
        // destructor started here finds an empty chain and its own loop ends at once.
        std::unique_ptr<Tedge> after = std::move(rest->nextWork_);
        rest = std::move(after);
    }
}

void Tedge::Init()
{
    workdata_ = std::make_unique<Tworkdata>();
    workdata_->SetHeldByWork();
    InitLinks();
}

// Besides clearing links, this destroys what the work owned: the result of SetNextWork is
// discarded, which frees the old chain, and the child plan is reset. Row, record markers and time
// label are not reset here.
void Tedge::InitLinks()
{
    SetEndNode(nullptr);
    startNode_ = nullptr;
    (void)SetNextWork(nullptr);
    nextSegment_ = nullptr;
    childPlan_.reset();
    parentWork_ = nullptr;
    laterSegment_ = 0;
    expanded_ = 1;
    labelOffsetX_ = 0;
    labelOffsetY_ = 0;
    perSegmentDisplay_ = 0;
}

// The old chain is handed back, not appended to the new one. To insert X between A and B, give X
// to A and then give the returned chain, starting at B, to X.
std::unique_ptr<Tedge> Tedge::SetNextWork(std::unique_ptr<Tedge> next)
{
    std::unique_ptr<Tedge> old = std::move(nextWork_);
    nextWork_ = std::move(next);
    layoutstamp::Bump();
    schedulestamp::Bump();
    return old;
}

void Tedge::SetSubNetwork(std::unique_ptr<Tpertgra> plan) { childPlan_ = std::move(plan); }

std::int32_t Tedge::GetEndNodeNumber() const
{
    // While linked, the node's number wins and is stored. After unlinking, the last stored number
    // still answers, as it does for a record whose nodes are not linked yet.
    if (endNode_) endNodeNumber_ = endNode_->GetNumber();
    return endNodeNumber_;
}

// ---- copying and comparing ----

void Tedge::AssignOwn(const Tedge& s)
{
    // Only the number of the end node is taken over, not the link, so the copy does not enter the
    // node's incoming list.
    endNodeNumber_ = s.GetEndNodeNumber();
    SetRow(s.row_);
    // The work data is copied into the data this work already has: a new work
    // is not made twice.
    if (!s.workdata_) workdata_.reset();
    else if (workdata_) workdata_->Assign(*s.workdata_);
    else {
        workdata_ = s.workdata_->Clone();
        workdata_->SetHeldByWork();
    }
    labelOffsetX_ = s.labelOffsetX_;
    labelOffsetY_ = s.labelOffsetY_;
    timeData_.Assign(s.timeData_);
    childPlan_ = s.childPlan_ ? CloneChildPlan(*s.childPlan_) : nullptr;
    expanded_ = s.expanded_;
    nextSegment_ = s.nextSegment_;
    laterSegment_ = s.laterSegment_;
    perSegmentDisplay_ = s.perSegmentDisplay_;
}

void Tedge::Assign(const Tedge& source)
{
    if (this != &source) AssignOwn(source);
}

void Tedge::AssignWithChain(const Tedge& source)
{
    Assign(source);
    // The old chain is destroyed before the source's is read, so the source must not be this work
    // or one of its chain.
    nextWork_.reset();
    Tedge* last = this;
    for (const Tedge* s = source.nextWork_.get(); s; s = s->nextWork_.get()) {
        last->nextWork_ = s->Clone();
        last = last->nextWork_.get();
    }
}

std::unique_ptr<Tedge> Tedge::Clone() const { return std::unique_ptr<Tedge>(new Tedge(*this, CopyTag{})); }

std::unique_ptr<Tedge> Tedge::CloneWithChain() const
{
    std::unique_ptr<Tedge> copy = Clone();
    Tedge* last = copy.get();
    for (const Tedge* s = nextWork_.get(); s; s = s->nextWork_.get()) {
        last->nextWork_ = s->Clone();
        last = last->nextWork_.get();
    }
    return copy;
}

bool Tedge::IsEqualOwn(const Tedge& o) const
{
    if (GetEndNodeNumber() != o.GetEndNodeNumber()) return false;
    if (row_ != o.row_) return false;
    if (laterSegment_ != o.laterSegment_) return false;
    if (workdata_ || o.workdata_) {
        if (!workdata_ || !workdata_->IsEqual(o.workdata_.get())) return false;
    }
    if (labelOffsetX_ != o.labelOffsetX_ || labelOffsetY_ != o.labelOffsetY_) return false;
    if (!timeData_.IsEqual(o.timeData_)) return false;
    return true;
}

bool Tedge::IsEqual(const Tedge* other) const
{
    // The chain is compared work by work; each work's own fields come first, then
    // the rest of the chain, then the fields that follow the chain.
    std::vector<std::pair<const Tedge*, const Tedge*>> pairs;
    const Tedge* a = this;
    const Tedge* b = other;
    while (a) {
        if (!b) return false;
        if (!a->IsEqualOwn(*b)) return false;
        pairs.emplace_back(a, b);
        a = a->nextWork_.get();
        b = b->nextWork_.get();
    }
    // The other chain going on past this one's end is a difference too.
    if (b) return false;
    // Reached only when both chains have equal length and equal own fields, so the costly child
    // plan comparison comes last. It runs from the chain's end back to its first work.
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        const Tedge& x = *it->first;
        const Tedge& y = *it->second;
        if (x.childPlan_ || y.childPlan_) {
            if (!x.childPlan_ || !y.childPlan_ || !IsEqualChildPlan(*x.childPlan_, *y.childPlan_)) return false;
        }
        if (x.expanded_ != y.expanded_) return false;
        // Segment links of two plans point to different objects, so only their presence can be
        // compared.
        if ((x.nextSegment_ == nullptr) != (y.nextSegment_ == nullptr)) return false;
        if (x.perSegmentDisplay_ != y.perSegmentDisplay_) return false;
    }
    return true;
}

// ---- accessors ----

void Tedge::SetWorkdata(const Tworkdata& data)
{
    if (!workdata_) {
        workdata_ = std::make_unique<Tworkdata>();
        workdata_->SetHeldByWork();
    }
    workdata_->Assign(data);
    schedulestamp::Bump();
}

// Getters without a null test need a work that has data. Those with the test give 0 without data,
// and their setters then do nothing.
std::int32_t Tedge::GetNamePosition() const { return workdata_->namePosition; }
std::int32_t Tedge::GetPlacement() const { return workdata_->placement; }
std::int32_t Tedge::GetWorkNumber() const { return workdata_ ? workdata_->workNumber : 0; }
void Tedge::SetWorkNumber(std::int32_t n)
{
    if (workdata_) workdata_->workNumber = n;
}
bool Tedge::IsCritical() const { return workdata_->critical; }
double Tedge::GetStart() const { return workdata_ ? workdata_->GetStart() : 0.0; }
void Tedge::SetStart(double s)
{
    if (workdata_) workdata_->SetStart(s);
}
double Tedge::GetDuration() const { return workdata_ ? workdata_->GetDuration() : 0.0; }
void Tedge::SetDuration(double d)
{
    if (workdata_) workdata_->SetDuration(d);
}
double Tedge::GetFinish() const { return workdata_ ? workdata_->GetFinish() : 0.0; }
std::string Tedge::GetName() const { return workdata_->name; }
void Tedge::SetName(const std::string& name) { workdata_->name = name; }
std::string Tedge::GetType() const { return workdata_->type; }
std::string Tedge::GetQuantityUnit() const { return workdata_->quantityUnit; }

void Tedge::SetLineStartX(double value, double scale)
{
    lineStart_.x = value;
    // The cast cuts toward zero: 2.5 at scale 3 gives 7, and -2.5 gives -7.
    lineStartDevice_.x = static_cast<int>(value * scale);
}
void Tedge::SetLineStartY(double value, double scale)
{
    lineStart_.y = value;
    lineStartDevice_.y = static_cast<int>(value * scale);
}
void Tedge::SetLineEndX(double value, double scale)
{
    lineEnd_.x = value;
    lineEndDevice_.x = static_cast<int>(value * scale);
}
void Tedge::SetLineEndY(double value, double scale)
{
    lineEnd_.y = value;
    lineEndDevice_.y = static_cast<int>(value * scale);
}

// ---- kinds ----

namespace {
// Compared as views, which look at the lengths first: the passes ask every
// work its kind, and most type texts differ in length from the kind asked.
bool HasType(const Tworkdata& data, std::string_view kind) { return std::string_view(data.type) == kind; }
} // namespace

bool Tedge::IsDummy() const { return HasType(*workdata_, workkind::Dummy); }
bool Tedge::IsMilestone() const { return HasType(*workdata_, workkind::Milestone); }
bool Tedge::IsAuxiliary() const { return HasType(*workdata_, workkind::Auxiliary); }
bool Tedge::IsSuspended() const { return HasType(*workdata_, workkind::Suspended); }
bool Tedge::IsWorkGap() const { return HasType(*workdata_, workkind::WorkGap); }
// Suspended works and work gaps count as ordinary here.
bool Tedge::IsOrdinaryWork() const { return !IsMilestone() && !IsDummy() && !IsAuxiliary(); }

// ---- time parameters ----

double Tedge::GetEarliestStart() const { return workdata_->earliestStart; }
double Tedge::GetLatestStart() const { return workdata_->latestStart; }
double Tedge::GetEarliestFinish() const { return GetDuration() + GetEarliestStart(); }
double Tedge::GetLatestFinish() const { return GetDuration() + GetLatestStart(); }
// With earliest start 2, latest start 5 and duration 4, the finishes are 6 and 9 and the float is
// 3.
double Tedge::GetTotalFloat() const { return GetLatestStart() - GetEarliestStart(); }

// The gap between this work's earliest finish and what follows: the earliest start of the first
// work leaving the end node, or the node's own time when none leaves it. Earliest start 2,
// duration 3 and a follower at 7 give 2.
double Tedge::GetFreeFloat() const
{
    long double after = 0.0L;
    if (endNode_) {
        const Tedge* next = endNode_->GetFirstWork();
        after = next ? next->GetEarliestStart() : endNode_->GetTime();
    }
    return static_cast<double>(after - GetEarliestStart() - GetDuration());
}

double Tedge::GetSegmentedDuration(bool withSegments) const
{
    double d = GetDuration();
    if (!withSegments) return d;
    // Adds the segments after this one, not those before it. Their starts are not read, so a pause
    // between segments is not counted.
    for (const Tedge* s = nextSegment_; s; s = s->nextSegment_) d += s->GetDuration();
    return d;
}

double Tedge::GetSegmentedFinish(bool withSegments) const { return GetStart() + GetSegmentedDuration(withSegments); }

double Tedge::GetFinishPoint(bool withSegments) const
{
    double f = GetSegmentedFinish(withSegments);
    // Start 3 and duration 2 end at 5.0, which becomes one second before day 5. With duration 0
    // the shifted finish would fall before 3, so the start is returned instead.
    if (IsSameValue(f, std::floor(f), 8)) f -= OneSecond;
    return GetStart() < f ? f : GetStart();
}

std::int32_t Tedge::CompareStart(const Tedge& other) const
{
    // Near-equal starts are settled first, so that rounding noise does not put one work before the
    // other.
    if (IsSameValue(GetStart(), other.GetStart(), 8)) return 0;
    return GetStart() > other.GetStart() ? 1 : -1;
}
