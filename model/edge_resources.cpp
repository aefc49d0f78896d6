// What a work and its child plan demand of the resources: the uses for the
// lists of resources in use, and the dated pieces of one resource for its
// usage profile. Day 0 of a child plan is the first day of its parent work,
// on the parent's calendar.
#include "model/edge.h"

#include "calendar/project_calendar.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "resources/dated_piece.h"
#include "resources/usage_profile.h"

namespace {

TPrjCalendar CalendarFromWork(const Tedge& work, const TPrjCalendar& calendar)
{
    TPrjCalendar copy = calendar;
    copy.SetProjectStart(work.GetStartDate(calendar));
    return copy;
}

} // namespace

void Tedge::CollectResourceUses(std::vector<Trecsource*>& list) const
{
    if (Tworkdata* data = GetWorkdata()) data->CollectResourceUses(list);
    if (const Tpertgra* child = GetSubNetwork()) child->GetWorkResourceList(list);
}

void Tedge::CollectDatedResourceUses(const TPrjCalendar& calendar, TUsageProfile& profile, const std::string& number,
                                     double factor) const
{
    if (workdata_) {
        TRecSource_dt piece;
        if (workdata_->GetDatedResourceUse(&piece, &calendar, number, factor)) AddToUsageProfile(&piece, &profile);
    }
    if (const Tpertgra* child = GetSubNetwork())
        child->AddWorkResourceUses(CalendarFromWork(*this, calendar), profile, number, factor);
}

double Tedge::GetResourceAmountInRange(std::int32_t id, TDateTime start, TDateTime end, const TPrjCalendar& calendar)
{
    const double offset = calendar.DateToOffset(start, false);
    const double length = calendar.GetWorkingDuration(start, end);
    double amount = workdata_ ? workdata_->GetResourceAmountInPeriod(id, offset, length) : 0.0;
    if (Tpertgra* child = GetSubNetwork()) {
        // The child plan keeps the start it gets here.
        child->SetCalendar(CalendarFromWork(*this, calendar));
        amount += child->GetResourceAmountInRange(id, start, end);
    }
    return amount;
}
