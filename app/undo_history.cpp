#include "app/undo_history.h"

#include "core/messages.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

std::int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

TTempCopyThrottle::TTempCopyThrottle(Clock clock) : clock_(clock ? std::move(clock) : Clock(SteadyMs))
{
    lastAttempt_ = clock_();
}

bool TTempCopyThrottle::IsWaiting() const { return held_ || clock_() - lastAttempt_ < kIntervalMs; }

bool TTempCopyThrottle::Offer(Tpertgra& plan)
{
    if (IsWaiting()) return false;
    const bool ok = plan.SaveTempCopy();
    if (!ok) MessageBox(msg::TempCopySaveFailed, u"", MB_OK);
    lastAttempt_ = clock_();
    return ok;
}

void TUndoHistory::Start(const Tpertgra& plan)
{
    std::unique_ptr<Tpertgra> copy(plan.CloneUnnumbered());
    DropReadyClones();
    snapshots_.clear();
    dropped_.clear();
    snapshots_.push_back({std::move(copy), false, ++lastSerial_});
    position_ = 0;
}

void TUndoHistory::Push(const Tpertgra& plan)
{
    // What an earlier push let go and no idle moment took goes now, so that
    // the copy finds its memory ready.
    dropped_.clear();
    // The clone comes first: when it fails, the history stays as it was.
    PushClone(std::unique_ptr<Tpertgra>(plan.CloneUnnumbered()), false);
}

void TUndoHistory::PushClone(std::unique_ptr<Tpertgra> copy, bool numbered)
{
    DropReadyClones();
    auto letGo = [this](TEntry& entry) { dropped_.push_back(std::move(entry.plan)); };
    if (static_cast<int>(snapshots_.size()) > kMaxEarlier) {
        letGo(snapshots_.back());
        snapshots_.pop_back();
    }
    for (int i = 0; i < position_ && !snapshots_.empty(); ++i) {
        letGo(snapshots_.front());
        snapshots_.pop_front();
    }
    snapshots_.push_front({std::move(copy), numbered, ++lastSerial_});
    position_ = 0;
    // The copy written is the plan's clone: numbered first, when it is written.
    if (tempCopy_ && !tempCopy_->IsWaiting()) tempCopy_->Offer(Numbered(0));
}

Tpertgra& TUndoHistory::Numbered(int index) const
{
    TEntry& entry = snapshots_[static_cast<std::size_t>(index)];
    if (!entry.numbered) {
        entry.plan->RenumberAndRecalculate();
        entry.numbered = true;
    }
    return *entry.plan;
}

void TUndoHistory::Retire(std::unique_ptr<Tpertgra> plan)
{
    // At most one step's leftovers wait: those of a step before go now.
    dropped_.clear();
    if (plan) dropped_.push_back(std::move(plan));
}

void TUndoHistory::DropReadyClones()
{
    for (TReadyClone* ready : {&readyUndo_, &readyRedo_}) {
        if (ready->plan) dropped_.push_back(std::move(ready->plan));
        ready->source = nullptr;
    }
}

bool TUndoHistory::IsReady(const TReadyClone& ready, int index) const
{
    return ready.plan && Count() >= 2 && ready.source == snapshots_[static_cast<std::size_t>(index)].plan.get();
}

void TUndoHistory::MakeReady(TReadyClone& ready, int index)
{
    if (IsReady(ready, index)) return;
    ready.plan.reset();
    const Tpertgra& source = *snapshots_[static_cast<std::size_t>(index)].plan;
    ready.plan.reset(source.CloneScheduled());
    ready.source = &source;
}

void TUndoHistory::FinishPending()
{
    dropped_.clear();
    for (int i = 0; i < Count(); ++i) (void)Numbered(i);
    if (Count() < 2) return;
    MakeReady(readyUndo_, UndoTarget());
    // At the newest snapshot a redo hands out the plan shown: no clone waits for it.
    if (position_ > 0) MakeReady(readyRedo_, RedoTarget());
}

bool TUndoHistory::HasPending() const
{
    return !dropped_.empty() || (Count() >= 2 && !IsReady(readyUndo_, UndoTarget())) ||
           (Count() >= 2 && position_ > 0 && !IsReady(readyRedo_, RedoTarget())) ||
           std::ranges::any_of(snapshots_, [](const TEntry& entry) { return !entry.numbered; });
}

std::unique_ptr<Tpertgra> TUndoHistory::CloneAt(int index, const Tpertgra& shown) const
{
    // A snapshot is a clone that nothing changes afterwards: its schedule is
    // the one a fresh numbering and recalculation would give, so it is copied.
    std::unique_ptr<Tpertgra> plan(Numbered(index).CloneScheduled());
    // The view is a setting of the display, and the document's place on disk
    // is the window's: neither is part of the history.
    plan->SetViewKind(shown.GetViewKind());
    plan->SetDocumentState(shown.GetDocumentState());
    return plan;
}

std::unique_ptr<Tpertgra> TUndoHistory::StepTo(int index, TReadyClone& ready, const Tpertgra& shown)
{
    std::unique_ptr<Tpertgra> plan;
    if (IsReady(ready, index)) {
        // The clone made ready, in the view and document state of the shown
        // plan, as CloneAt gives them.
        plan = std::move(ready.plan);
        ready.source = nullptr;
        plan->SetViewKind(shown.GetViewKind());
        plan->SetDocumentState(shown.GetDocumentState());
    } else {
        plan = CloneAt(index, shown);
    }
    position_ = index;
    return plan;
}

std::unique_ptr<Tpertgra> TUndoHistory::Undo(const Tpertgra& shown)
{
    if (Count() < 2 || position_ >= Count()) return nullptr;
    return StepTo(UndoTarget(), readyUndo_, shown);
}

std::unique_ptr<Tpertgra> TUndoHistory::Redo(const Tpertgra& shown)
{
    if (Count() < 2 || position_ < 0) return nullptr;
    return StepTo(RedoTarget(), readyRedo_, shown);
}

bool TUndoHistory::HoldsStateAt(Tpertgra& copy, int index) const
{
    const Tpertgra& snapshot = Numbered(index);
    // The document's name takes part in the plan's comparison; here it is left
    // out by comparing under the snapshot's, and the copy keeps its own.
    Tpertgra::TDocumentState own = copy.GetDocumentState();
    copy.SetDocumentState(snapshot.GetDocumentState());
    const bool same = copy.IsEqual(&snapshot);
    copy.SetDocumentState(std::move(own));
    return same;
}

// The plan is compared as a snapshot of it would be: a clone is numbered and
// recalculated afresh, while a live plan may carry the numbering of a layout
// (the logical view numbers its nodes by column), which alone is no change.
bool TUndoHistory::PushIfChanged(const Tpertgra& plan)
{
    dropped_.clear();
    std::unique_ptr<Tpertgra> copy(plan.Clone());
    if (!snapshots_.empty() && HoldsStateAt(*copy, 0)) return false;
    PushClone(std::move(copy), true);
    return true;
}

bool TUndoHistory::EqualsNewest(const Tpertgra& plan) const
{
    if (snapshots_.empty()) return false;
    const std::unique_ptr<Tpertgra> copy(plan.Clone());
    return HoldsStateAt(*copy, 0);
}

bool TUndoHistory::EqualsCurrent(const Tpertgra& plan) const
{
    if (position_ < 0 || position_ >= Count()) return false;
    const std::unique_ptr<Tpertgra> copy(plan.Clone());
    return HoldsStateAt(*copy, position_);
}

std::uint64_t TUndoHistory::PositionSerial() const
{
    if (position_ < 0 || position_ >= Count()) return 0;
    return snapshots_[static_cast<std::size_t>(position_)].serial;
}

void TUndoHistory::Clear()
{
    readyUndo_ = {};
    readyRedo_ = {};
    snapshots_.clear();
    dropped_.clear();
    position_ = 0;
}
