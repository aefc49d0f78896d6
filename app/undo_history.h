// The history of a document window's plan as whole copies, and the throttle of
// the temporary copy "~TMP" that every recorded change offers to write.
//
// The history keeps clones of the plan, newest at index 0. It holds the state
// after the newest change and at most 12 earlier ones; a window starts it with
// the plan as opened, which is then the first earlier state. The live plan is
// never one of them: a push stores a clone, undo and redo hand out a fresh
// clone that the window then puts in place of its live plan (a snapshot is
// never changed, so that clone takes the snapshot's schedule as it stands
// instead of recalculating it). Cloning happens
// before anything changes, so a failing clone leaves history and window as
// they were.
//
// A push copies the plan and leaves the rest for later, so that an edit's
// picture comes first: the copy's numbering and recalculation (what makes it
// the plan's clone), and the destruction of the snapshot that the push lets
// go. FinishPending does both; the window calls it once it is idle, and
// whatever reads a snapshot numbers that one first. Only the history ever
// sees its copies, so numbering one later gives what numbering it at once
// would have. FinishPending also makes ready the clones the next undo and redo
// hand out, so that neither waits for a copy; each is of a snapshot that
// nothing changes, so it is the clone the step would make.
//
// What the window shows and where its document lives are not states of the
// plan: the clone handed out takes the view kind and the document state (file
// name, saved and modified flags) of the plan shown, so undo and redo never
// change where a save goes, and a comparison with a snapshot leaves the
// document state out, so a plan saved under another name is no change.
#pragma once

#include "model/child_plan.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// Writes "~TMP" at most once per interval (120 s), counted from the last
// attempt and, before the first one, from the throttle's creation (the main
// window's), so no copy is written in the first interval of a run.
class TTempCopyThrottle {
public:
    // Milliseconds of a steady clock.
    using Clock = std::function<std::int64_t()>;
    static constexpr std::int64_t kIntervalMs = 120000;

    // Without a clock, the steady clock of the system.
    explicit TTempCopyThrottle(Clock clock = {});

    // Writes the plan as the temporary copy unless the interval since the last
    // attempt is still running; a failed write shows "保存临时文件出错！". Every
    // attempt, failed or not, starts the interval again. True when it wrote.
    bool Offer(Tpertgra& plan);
    // True while writes are held back.
    bool IsWaiting() const;
    // Holds writes back (while the main window deletes "~TMP" at its close).
    void Hold() { held_ = true; }

private:
    Clock clock_;
    std::int64_t lastAttempt_;
    bool held_ = false;
};

class TUndoHistory {
public:
    static constexpr int kMaxEarlier = 12;

    // The throttle, when given, is offered every pushed snapshot; it must
    // outlive the history.
    explicit TUndoHistory(TTempCopyThrottle* tempCopy = nullptr) : tempCopy_(tempCopy) {}
    TUndoHistory(const TUndoHistory&) = delete;
    TUndoHistory& operator=(const TUndoHistory&) = delete;

    // Makes the plan as opened the first state: the history holds its clone
    // alone. Opening is no change, so nothing is offered to the temporary copy.
    void Start(const Tpertgra& plan);
    // Records a clone of the live plan: drops the oldest snapshot when 13 are
    // held, drops every redo snapshot, puts the clone in front and offers it
    // to the temporary copy.
    void Push(const Tpertgra& plan);
    // The plan to put in place of the plan shown one step back (or forward),
    // in the shown plan's view kind and document state; null when there is no
    // history to step (fewer than 2 snapshots). At the oldest snapshot undo
    // hands it out again; at the newest redo does.
    std::unique_ptr<Tpertgra> Undo(const Tpertgra& shown);
    std::unique_ptr<Tpertgra> Redo(const Tpertgra& shown);
    // The recording step of a recompute: pushes the plan unless it equals the
    // newest snapshot (not the one at the position: after an undo, a plan still
    // equal to the older snapshot is pushed again and drops the redo
    // snapshots). True when it pushed.
    bool PushIfChanged(const Tpertgra& plan);
    // The comparisons take a snapshot of the plan (a clone) and compare it.
    // True when there is a snapshot and the plan equals the newest one.
    bool EqualsNewest(const Tpertgra& plan) const;
    // True when there is a snapshot at the current position and the plan equals it.
    bool EqualsCurrent(const Tpertgra& plan) const;

    int Count() const { return static_cast<int>(snapshots_.size()); }
    int Position() const { return position_; }
    // A number of the snapshot at the position that no other snapshot of the
    // history ever had, 0 when there is none: the plan an undo or redo hands
    // out is the same for the same number.
    std::uint64_t PositionSerial() const;
    const Tpertgra* Snapshot(int index) const { return &Numbered(index); }
    void Clear();

    // Takes a plan that the window has just replaced, to be destroyed with
    // the snapshots let go.
    void Retire(std::unique_ptr<Tpertgra> plan);
    // Numbers and recalculates every snapshot still waiting for it, and
    // destroys the snapshots let go and the plans retired.
    void FinishPending();
    // True while FinishPending has something to do.
    bool HasPending() const;

private:
    struct TEntry {
        std::unique_ptr<Tpertgra> plan;
        bool numbered = false;
        std::uint64_t serial = 0;
    };
    // Adds the copy in front; unless it is numbered, FinishPending numbers it.
    void PushClone(std::unique_ptr<Tpertgra> copy, bool numbered);
    // A clone of the snapshot `source`, made ready for a step. Whatever lets a
    // snapshot go drops it first, so its source is always held.
    struct TReadyClone {
        std::unique_ptr<Tpertgra> plan;
        const Tpertgra* source = nullptr;
    };
    // The indexes an undo and a redo step to.
    int UndoTarget() const { return position_ < Count() - 1 ? position_ + 1 : position_; }
    int RedoTarget() const { return position_ > 0 ? position_ - 1 : 0; }
    // Whether the clone made ready is of the snapshot at the index.
    bool IsReady(const TReadyClone& ready, int index) const;
    // Makes ready a clone of the snapshot at the index unless it is.
    void MakeReady(TReadyClone& ready, int index);
    // The clones made ready go with the next destruction.
    void DropReadyClones();
    // The plan a step to the index hands out: the clone made ready when it is
    // of that snapshot, else a fresh one; the position moves to the index.
    std::unique_ptr<Tpertgra> StepTo(int index, TReadyClone& ready, const Tpertgra& shown);
    // The snapshot at the index, numbered and recalculated first if it waits for it.
    Tpertgra& Numbered(int index) const;
    std::unique_ptr<Tpertgra> CloneAt(int index, const Tpertgra& shown) const;
    // Whether the clone of a live plan holds the state of the snapshot at the index.
    bool HoldsStateAt(Tpertgra& copy, int index) const;

    TTempCopyThrottle* tempCopy_;
    // Numbering a waiting snapshot changes nothing it holds: it makes the
    // snapshot what the push meant it to be, so a reader may do it.
    mutable std::deque<TEntry> snapshots_;
    std::vector<std::unique_ptr<Tpertgra>> dropped_;
    TReadyClone readyUndo_;
    TReadyClone readyRedo_;
    int position_ = 0;
    std::uint64_t lastSerial_ = 0;
};
