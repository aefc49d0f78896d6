// What the ruler-scale dialog "标尺比例设置" decides: a working copy of the
// plan's active scale list and the list of the opening, adding and deleting
// ranges, stretching and compressing one at once on the plan, the display
// range and show-all, and OK and Cancel.
#pragma once

#include "calendar/ruler_scale.h"
#include "platform/datetime.h"
#include "platform/types.h"

#include <functional>
#include <utility>
#include <vector>

class Tpertgra;

class TRulerScaleCtr {
public:
    // Recomputes the plan and redraws its window: run after a stretch or a
    // compress and after a cancel that follows one.
    using TRefresh = std::function<void()>;

    TRulerScaleCtr(Tpertgra& plan, TRefresh refresh);

    const Tlistdurinterval_x& GetScaleList() const { return scalelist_; }
    // The first and last date of each range, as the list shows them.
    std::vector<std::pair<UnicodeString, UnicodeString>> GetRowTexts() const;
    // The display pickers' days at the opening: the first day shown and the
    // last (the day before the first day after the range).
    void GetDisplayDays(TDateTime& first, TDateTime& last) const;

    // A range from the first day's start to the last day's last second at 10
    // units a day; "结束时间要大于开始时间！" and no change when it would be empty.
    bool AddRange(TDateTime firstDay, TDateTime lastDay);
    // "请先选择一组时间！" for a row outside the list.
    bool DeleteRange(int row);
    // Hands the working list to the plan, changes the row's range there by
    // 50 units over the plan's length, recomputes and takes the plan's list back.
    bool StretchRange(int row, bool stretch);
    // Every range goes; the default scale stays. The display days become the
    // project start and the day before.
    void ShowAll(TDateTime& first, TDateTime& last);
    // Stores the display range and the scale list in the plan, which is marked modified.
    void Ok(TDateTime firstShown, TDateTime lastShown);
    // Puts the list of the opening back; recomputes when a stretch changed the plan.
    void Cancel();

private:
    bool CheckRow(int row) const;

    Tpertgra& plan_;
    TRefresh refresh_;
    Tlistdurinterval_x scalelist_;
    Tlistdurinterval_x oldscalelist_;
    bool planChanged_ = false;
};
