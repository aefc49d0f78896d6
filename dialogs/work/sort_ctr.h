// The rules of the sort dialog "排序": the works of a plan get new work
// numbers, by start, or group by group (by start within a group). The two
// group modes first clear the selection so that a grouping step that follows
// assigns no work and only orders the groups.
#pragma once

class Tpertgra;

class TpaixufmCtr {
public:
    enum TMode { ByStart = 0, ByCustomInfo = 1, ByGroup = 2 };

    explicit TpaixufmCtr(Tpertgra* plan) : plan_(plan) {}

    int GetMode() const { return mode_; }
    // The radio item chosen: the two group modes clear the plan's selection.
    void ChooseMode(int mode);
    // Numbers the works by the chosen mode; the works of child plans are
    // numbered by start within their own plan in every mode.
    void Ok();

private:
    Tpertgra* plan_;
    int mode_ = ByStart;
};
