/*
 * Edits a copy of the plan's scale list and hands it over on OK. Adding, deleting and show-all
 * touch only the copy, while a stretch or compress must go through the plan and bring its list
 * back. A second copy, taken at construction and left unchanged, lets Cancel undo such a step.
 * Display days are inclusive for the user, but the plan's range ends at the start of the following
 * day, hence the day taken off in GetDisplayDays and added in Ok.
 */
#include "dialogs/calendar/ruler_scale_ctr.h"

#include "core/messages.h"
#include "core/zktime.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"

namespace {

constexpr double kNewRangeScale = 10.0;
constexpr double kStretchStep = 50.0;

void Warn(const char16_t* text) { MessageBox(text, msg::CaptionWarning, MB_OK | MB_ICONWARNING); }

UnicodeString DayValueText(TDateTime d)
{
    // The short date alone for a whole day, the time alone below one day,
    // otherwise both.
    const double whole = static_cast<double>(static_cast<long long>(d));
    // A whole number is tested first, so 0 shows as a date, while 0.5 shows as 12:00:00.
    if (d == whole) return FormatDateTime(u"yyyy-mm-dd", d);
    if (d < 1.0 && d >= 0.0) return FormatDateTime(u"hh:nn:ss", d);
    return FormatDateTime(u"yyyy-mm-dd hh:nn:ss", d);
}

} // namespace

TRulerScaleCtr::TRulerScaleCtr(Tpertgra& plan, TRefresh refresh)
    : plan_(plan), refresh_(std::move(refresh)), scalelist_(plan.GetScaleIntervals()),
      oldscalelist_(plan.GetScaleIntervals())
{
}

std::vector<std::pair<UnicodeString, UnicodeString>> TRulerScaleCtr::GetRowTexts() const
{
    std::vector<std::pair<UnicodeString, UnicodeString>> rows;
    rows.reserve(scalelist_.intervals.size());
    for (const Tdurinterval_x& r : scalelist_.intervals)
        rows.emplace_back(DayValueText(plan_.OffsetToDate(r.start)), DayValueText(plan_.OffsetToDate(r.end)));
    return rows;
}

void TRulerScaleCtr::GetDisplayDays(TDateTime& first, TDateTime& last) const
{
    first = SecondsToDateTime(plan_.GetDisplayRangeStart());
    last = SecondsToDateTime(plan_.GetDisplayRangeEnd()) - 1.0;
}

bool TRulerScaleCtr::AddRange(TDateTime firstDay, TDateTime lastDay)
{
    int s = DateToSeconds(firstDay);
    // A first day whose midnight lies after the project start begins at 00:00:01; otherwise the
    // range begins at 00:00:00.
    if (s > plan_.GetProjectStart()) s += 1;
    const double t1 = plan_.DateToDayOffset(SecondsToDateTime(s));
    const double t2 = plan_.DateToDayOffset(SecondsToDateTime(DateToDayEndSeconds(lastDay)));
    if (t2 <= t1) {
        Warn(msg::EndAfterStart);
        return false;
    }
    scalelist_.SetScale(t1, t2, kNewRangeScale);
    return true;
}

bool TRulerScaleCtr::CheckRow(int row) const
{
    // Negative rows, such as the -1 of an empty selection, are refused too.
    if (row >= 0 && row < static_cast<int>(scalelist_.intervals.size())) return true;
    Warn(msg::ChooseRangeFirst);
    return false;
}

bool TRulerScaleCtr::DeleteRange(int row)
{
    if (!CheckRow(row)) return false;
    scalelist_.RemoveAt(row);
    return true;
}

bool TRulerScaleCtr::StretchRange(int row, bool stretch)
{
    if (!CheckRow(row)) return false;
    const Tdurinterval_x range = scalelist_.intervals[static_cast<std::size_t>(row)];
    // The plan must first receive the working list, or it would lack the ranges added here and not
    // yet stored.
    plan_.SetScaleIntervals(scalelist_);
    if (stretch) plan_.IncreaseRangeScale(range.start, range.end, kStretchStep);
    else plan_.DecreaseRangeScale(range.start, range.end, kStretchStep);
    planChanged_ = true;
    if (refresh_) refresh_();
    // Without reading the list back, the next step or OK would overwrite the new scale with the
    // old one.
    scalelist_ = plan_.GetScaleIntervals();
    return true;
}

void TRulerScaleCtr::ShowAll(TDateTime& first, TDateTime& last)
{
    scalelist_.SetIntervals({});
    first = SecondsToDateTime(plan_.GetProjectStart());
    // A last day one before the first makes both bounds in Ok equal, which selects its branch for
    // an empty range.
    last = first - 1.0;
}

void TRulerScaleCtr::Ok(TDateTime firstShown, TDateTime lastShown)
{
    const int a = DateToSeconds(firstShown);
    // Showing 1 to 10 June gives 1 June 00:00 and 11 June 00:00, so the last day is shown whole.
    const int b = DateToSeconds(lastShown + 1.0);
    if (a >= b) {
        plan_.SetDisplayRange(a, b);
        scalelist_.RemoveMarked();
        plan_.SetScaleIntervals(scalelist_);
    } else {
        // The hidden ranges before and after the display range are laid over
        // the working list, so the ranges set in this dialog and its default
        // scale stay.
        plan_.SetDisplayRange(a, b, scalelist_);
    }
    plan_.SetModified(true);
}

void TRulerScaleCtr::Cancel()
{
    // The display range needs no undoing, as only Ok stores it.
    plan_.SetScaleIntervals(oldscalelist_);
    // The window showed the stretched scale: it must show the plan's again.
    if (planChanged_ && refresh_) refresh_();
}
