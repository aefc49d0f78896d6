// The rules of the custom resource dialog "自定义资源输入": a resource the
// planner enters for a dragged span of days (a crane, site staff), with its
// number, name, amount per day and unit. On OK one custom use per calendar day
// of the span is filed in the plan's custom-resource table, the uses that
// already carry the number take the new name and unit, and the number joins
// the shown-resource list so that its band is drawn under the chart.
#pragma once

#include "platform/datetime.h"
#include "platform/types.h"

#include <cstdint>
#include <string>
#include <vector>

class Tpertgra;

class TzresourcefmCtr {
public:
    // The end point of the drag comes first; the points are in plan units,
    // truncated toward zero.
    TzresourcefmCtr(int endX, int endY, int startX, int startY, Tpertgra* plan);

    // The dates at the two points and the lists of existing custom numbers and
    // their units (one unit per number, repeats kept); the texts as a new
    // dialog has them.
    void InitControls();
    // The number text changed: an existing custom resource of that number
    // gives its name and unit.
    void NumberChanged();
    // The number is committed (the box is left, or OK is pressed on a number
    // not yet committed): a number that does not begin with "Z" gets it in
    // front, then as NumberChanged.
    void CompleteNumber();
    // The amount text changed: an empty text becomes "0" (true: the form
    // selects it); a text that is no decimal number is refused with a message
    // and becomes "0".
    bool AmountChanged();
    // Checks and stores; true when the dialog may close with OK. A refusal
    // shows its message and changes nothing.
    bool Ok();
    // Files the resource as the texts and dates give it (no checks).
    void StoreCustomResource();

    // Day indexes of the two dates, calendar days from the project start
    // (truncated toward zero, so a moment less than a day before the start is day 0).
    std::int64_t FirstDay() const;
    std::int64_t LastDay() const;

    TDateTime StartDate = 0.0;
    TDateTime EndDate = 0.0;
    std::vector<UnicodeString> NumberList;
    std::vector<UnicodeString> UnitList;
    UnicodeString Number;
    UnicodeString Name;
    UnicodeString Amount = u"0";
    UnicodeString Unit;

    int GetStartX() const { return startX_; }
    int GetEndX() const { return endX_; }

private:
    std::int64_t DayIndexOf(TDateTime moment) const;
    // Days the project has: the table's entries, at least the calendar length.
    std::int64_t ProjectDays() const;

    Tpertgra* plan_;
    int endX_;
    int endY_;
    int startX_;
    int startY_;
};
