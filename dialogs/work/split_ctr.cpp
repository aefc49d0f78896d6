/*
 * Turns a split point, held as whole days plus an hour, into the lengths of two parts of a work,
 * and applies the chosen split, move, merge or detachment to the plan. The constructors read the
 * work's times and fill the public fields; Change() must then run whenever ScrollPos or Hour is
 * altered, as it rewrites the part texts and the split date. Ok() takes the lengths from those
 * texts, not from the scroll position, and hands the first to Apply(), which edits the plan and
 * recalculates it.
 */
#include "dialogs/work/split_ctr.h"

#include "calendar/project_calendar.h"
#include "core/draw_mode.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "model/edge.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// A part at or below half a hundredth of a day shows as "0.00" and would be
// read back as nothing: such a part is refused like a zero one.
constexpr double kSmallestPart = 0.005;

UnicodeString PartText(double days) { return platform::Utf8ToUtf16(FormatNumber(days, 8, 2, false)); }

// Text that does not begin with a number reads as 0, which Ok() then refuses as an empty part.
double ReadPart(const UnicodeString& text) { return std::strtod(platform::Utf16ToUtf8(text).c_str(), nullptr); }

} // namespace

TFenduanfmCtr::TFenduanfmCtr(int x, int y, Tedge* work, Tpertgra* plan)
    : plan_(plan), work_(work), x_(x), y_(y), mode_('a')
{
    if (!work_ || !plan_) return;
    WorkName = platform::Utf8ToUtf16(work_->GetName());
    const double start = work_->GetStart();
    const double duration = work_->GetDuration();
    double xOffset = 0.0;
    const double time = plan_->XToTime(TPosition2D{static_cast<double>(x), static_cast<double>(y)}, xOffset);
    // A click at time 7.8 on a work starting at 3 gives 4 whole days; one before the start gives
    // 0, one past the end the whole days of the duration.
    double position = std::trunc(time - start);
    if (position < 0.0) position = 0.0;
    if (position > duration) position = std::trunc(duration);
    ScrollMax = static_cast<int>(std::trunc(duration));
    ScrollPos = static_cast<int>(position);
    Change();
    const TPrjCalendar calendar = plan_->GetCalendar();
    StartDate = calendar.OffsetToDate(start, 1);
    // The last day counts as part of the work: start 3 with duration 5 ends at offset 7.
    EndDate = calendar.OffsetToDate(start + duration - 1.0, 2);
    TotalDuration = duration;
    PerSegment = work_->GetShowPerSegment() != 0;
}

TFenduanfmCtr::TFenduanfmCtr(Tedge* work, Tpertgra* plan) : plan_(plan), work_(work), mode_('e')
{
    Tedge* next = work_ ? work_->GetNextSegment() : nullptr;
    if (!next || !plan_) return;
    const double start = work_->GetStart();
    const double d1 = work_->GetDuration();
    const double d2 = next->GetDuration();
    const TPrjCalendar calendar = plan_->GetCalendar();
    StartDate = calendar.OffsetToDate(start, 1);
    EndDate = calendar.OffsetToDate(start + d1 + d2 - 1.0, 2);
    TotalDuration = d1 + d2;
    PerSegment = work_->GetShowPerSegment() != 0;
    WorkName = platform::Utf8ToUtf16(next->GetName());
    // The hour starts at the time of day of the current split point.
    const TDateTime split = calendar.OffsetToDate(start + d1, 1);
    // Rounding can reach 24 just before midnight (0.99 of a day is 23.76 hours), and the remainder
    // turns that into hour 0.
    Hour = static_cast<int>(std::lround((split - std::floor(split)) * 24.0)) % 24;
    // The point may move across both segments, so the range is their joint length.
    ScrollMax = static_cast<int>(std::trunc(d1 + d2));
    ScrollPos = static_cast<int>(std::trunc(d1));
    Change();
}

double TFenduanfmCtr::Total() const
{
    if (!work_) return 0.0;
    double total = work_->GetDuration();
    if (mode_ == 'e' && work_->GetNextSegment()) total += work_->GetNextSegment()->GetDuration();
    return total;
}

void TFenduanfmCtr::Change()
{
    if (!work_ || !plan_) return;
    const double first = ScrollPos + Hour / 24.0;
    FirstText = PartText(first);
    // Subtracting the rounded text, not the exact value, keeps the shown parts adding up: of 10
    // days, 3 days 8 hours shows as 3.33 and leaves 6.67.
    SecondText = PartText(Total() - ReadPart(FirstText));
    SplitDate = plan_->GetCalendar().OffsetToDate(work_->GetStart() + first, 1);
}

bool TFenduanfmCtr::Ok()
{
    if (!work_ || !plan_) return false;
    if (mode_ == 'e' && !work_->GetNextSegment()) return false;
    const double first = ReadPart(FirstText);
    if (first <= kSmallestPart) {
        MessageBox(msg::SplitFirstPartZero, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return false;
    }
    // These checks come before Selected is looked at, so they apply to a merge or detachment too.
    if (ReadPart(SecondText) <= kSmallestPart || Total() - first <= kSmallestPart) {
        MessageBox(msg::SplitSecondPartZero, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return false;
    }
    Apply(first);
    return true;
}

void TFenduanfmCtr::Apply(double first)
{
    if (mode_ == 'a') {
        work_->SplitAt(first, plan_);
    } else {
        Tedge* next = work_->GetNextSegment();
        if (Selected == Choice::Merge) {
            // Both lengths are read before the deletion; next must not be used after it.
            float d1 = static_cast<float>(work_->GetDuration());
            const float start = static_cast<float>(work_->GetStart());
            d1 += static_cast<float>(next->GetDuration());
            plan_->DeleteWork(next);
            // The renumbering and recalculation below serve the merge too.
            plan_->SetWorkTiming(work_, start, d1);
        } else if (Selected == Choice::Detach) {
            work_->UnlinkNextSegment();
        } else {
            // The total is taken before the first timing changes: 4 and 6 days with the point
            // moved to 7 become 7 and 3.
            const double total = work_->GetDuration() + next->GetDuration();
            plan_->SetWorkTiming(work_, static_cast<float>(work_->GetStart()), static_cast<float>(first));
            plan_->SetWorkTiming(next, static_cast<float>(next->GetStart()), static_cast<float>(total - first));
        }
    }
    // The flag is kept on the segment before this one if there is one, otherwise on the work
    // itself.
    Tedge* previous = plan_->FindPreviousSegment(work_);
    (previous ? previous : work_)->SetShowPerSegment(PerSegment ? 1 : 0);
    plan_->RenumberRecalculateAndRefresh(TPertDrawMode());
}
