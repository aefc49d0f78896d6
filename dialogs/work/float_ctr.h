// The rules of the float dialog "时差调整": one work slides inside its float,
// from its start node's time up to its latest start, in whole days; each move
// is applied to the plan at once while the dialog shows the work's dates. OK
// keeps the last move; Cancel or closing puts the plan back as it was when the
// dialog opened.
#pragma once

#include "calendar/project_calendar.h"
#include "platform/datetime.h"
#include "platform/types.h"

#include <cstdint>
#include <functional>
#include <vector>

class Tedge;
class Tpertgra;
class Tvertex;

class TtimedicfmCtr {
public:
    // The work of `holder` (the plan itself, or in the Gantt chart the child
    // plan that holds the work's row); `plan` is the plan of the window.
    TtimedicfmCtr(Tpertgra* plan, Tpertgra* holder, Tedge* work);

    // The form became active. Only the first activation of a showing loads:
    // a dialog activated again after another window must not take the moved
    // work for the one it opened with.
    void Activate();
    // The scroll bar moved to the position: the up-down follows and the
    // position is applied.
    void ScrollBarChanged(int position);
    // The up-down's arrows changed its position: the delay edit shows it.
    void UpDownChanged(int position);
    // The mouse left the up-down: its position goes to the scroll bar and is applied.
    void UpDownReleased();
    void Ok() { Accepted = true; }
    void Cancel() { Accepted = false; }
    // The form closes. Unless OK was pressed, the plan is put back as it was
    // at opening, then recalculated and laid out anew. The next activation
    // starts a new showing.
    void Close();

    // True when the plan's timing differs from what it was at opening.
    bool HasMovedPlan() const;

    // Called after every change the dialog made to the plan (a move, the
    // restoring close), so that the window draws the plan again.
    std::function<void()> PlanChanged;

    // What the form shows.
    UnicodeString WorkName;
    UnicodeString LeftText = u"0";  // the delay after the start node
    UnicodeString RightText = u"0"; // the float left after the start
    UnicodeString DurationText = u"0";
    TDateTime WorkStart = 0.0;
    TDateTime WorkFinish = 0.0;
    TDateTime EarliestStart = 0.0;
    TDateTime EarliestFinish = 0.0;
    TDateTime LatestStart = 0.0;
    TDateTime LatestFinish = 0.0;
    int ScrollMax = 0;
    int ScrollPosition = 0;
    int UpDownMax = 0;
    int UpDownPosition = 0;
    bool Accepted = false;

    Tpertgra* GetPlan() const { return plan_; }
    Tpertgra* GetHolder() const { return holder_; }
    Tedge* GetWork() const { return work_; }

private:
    // The timing of the plans a move can reach (the holder and the plans
    // above it): each plan's project start, every node's times, number, row,
    // offset and mark, every work's start, duration, float, row and mark.
    struct TNodeTiming {
        Tvertex* node;
        double time, earliest, latest, xOffset;
        std::int32_t number, displayNumber, row;
        bool critical;
    };
    struct TWorkTiming {
        Tedge* work;
        double start, duration, earliestStart, latestStart, row;
        bool critical;
    };
    struct TPlanTiming {
        Tpertgra* plan;
        std::int32_t projectStart;
    };

    void Load();
    void SaveTiming();
    void RestoreTiming();
    void ShowWork();
    void SetScrollPosition(int position);
    void SetUpDownPosition(int position);
    void Apply(int position);

    Tpertgra* plan_;
    Tpertgra* holder_;
    Tedge* work_;
    bool loaded_ = false;
    bool applied_ = false;
    // The node time and the calendar at loading: whole-day positions count
    // from them, even after a move has moved the node or the project start.
    double nodeTime_ = 0.0;
    TPrjCalendar calendar_;
    std::vector<TPlanTiming> plans_;
    std::vector<TNodeTiming> nodes_;
    std::vector<TWorkTiming> works_;
    // The schedule stamp (model/schedule_stamp.h) right after this dialog's
    // last whole pass over the holder, while the holder's schedule memory
    // keeps that pass; 0 when there is none. Any later change to what the
    // pass reads moves the stamp, and the next move takes the whole pass
    // again. tests/dialogs/float_ctr_test.cpp compares every step with the
    // whole pass.
    std::uint64_t passStamp_ = 0;
};
