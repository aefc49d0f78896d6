// What a work and its child plan demand of the resources: the uses for the
// lists of resources in use, and the dated pieces of one resource for its
// usage profile. Day 0 of a child plan is the first day of its parent work.
#include "model/edge.h"

#include "calendar/project_calendar.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "resources/usage_profile.h"

void Tedge::CollectResourceUses(std::vector<Trecsource*>& list) const
{
    if (Tworkdata* data = GetWorkdata()) data->CollectResourceUses(list);
    if (const Tpertgra* child = GetSubNetwork()) child->GetWorkResourceList(list);
}

void Tedge::CollectDatedResourceUses(const TPrjCalendar* calendar, TUsageProfile* profile, const std::string& number,
                                     double factor) const
{
    TRecSource_dt piece;
    if (GetWorkdata()->GetDatedResourceUse(&piece, calendar, number, factor)) AddToUsageProfile(&piece, profile);
    if (const Tpertgra* child = GetSubNetwork()) {
        TPrjCalendar childCalendar(*calendar);
        childCalendar.SetProjectStart(GetStartDate(*calendar));
        child->AddWorkResourceUses(&childCalendar, profile, number, factor);
    }
}
