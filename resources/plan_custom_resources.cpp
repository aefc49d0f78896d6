// The plan's custom-resource table and what the plan knows about one resource:
// its usage profile from the works and from the custom uses, its record, and
// the amount the works use within a date range.
#include "plan/pertgra.h"

#include "calendar/project_calendar.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "resources/custom_resource_table.h"
#include "resources/dated_piece.h"
#include "resources/usage_profile.h"

#include <limits>

namespace {

constexpr std::int64_t kDaySeconds = 86400;

} // namespace

void Tpertgra::ResizeCustomResourceDays(std::int32_t first, std::int32_t end)
{
    GrowCustomResourceTable(customResources, end - first);
}

void Tpertgra::RemoveCustomResources(std::string number)
{
    RemoveResourceFromCustomTable(customResources, std::move(number));
}

void Tpertgra::RemoveResourceFromCustomTable(std::vector<std::unique_ptr<Trecsource>>& table, std::string number)
{
    for (std::unique_ptr<Trecsource>& head : table) {
        // A use is unlinked before it goes, so that it takes none of its chain along.
        while (head && head->GetNumber() == number) head = head->ReleaseNext();
        for (Trecsource* kept = head.get(); kept;) {
            Trecsource* next = kept->GetNext();
            if (next && next->GetNumber() == number) {
                std::unique_ptr<Trecsource> removed = kept->ReleaseNext();
                kept->SetNext(removed->ReleaseNext());
            } else {
                kept = next;
            }
        }
    }
}

std::vector<Trecsource*> Tpertgra::GetCustomResources() const
{
    std::vector<Trecsource*> heads;
    heads.reserve(customResources.size());
    for (const auto& head : customResources) heads.push_back(head.get());
    return heads;
}

std::vector<std::unique_ptr<Trecsource>> Tpertgra::CloneCustomResources() const
{
    return CloneCustomResourceTable(customResources);
}

void Tpertgra::SetCustomResources(std::vector<std::unique_ptr<Trecsource>> table)
{
    customResources = std::move(table);
}

void Tpertgra::FindCustomResourceUses(std::vector<Trecsource*>& uses, const std::string& number) const
{
    ::FindCustomResourceUses(customResources, uses, number);
}

void Tpertgra::GetCustomResourcePieces(std::vector<std::unique_ptr<TRecSource_dt>>& pieces) const
{
    for (std::size_t day = 0; day < customResources.size(); ++day) {
        // Entry i is calendar day i from the project start.
        const std::int64_t from = projectStart + static_cast<std::int64_t>(day) * kDaySeconds;
        if (from + kDaySeconds > std::numeric_limits<std::int32_t>::max()) break;
        for (const Trecsource* use = customResources[day].get(); use; use = use->GetNext()) {
            auto piece = std::make_unique<TRecSource_dt>();
            use->ToUsagePiece(*piece, 1.0);
            piece->SetPerDayAmount(use->DayAmount);
            piece->SetIntervalSeconds(static_cast<std::int32_t>(from), static_cast<std::int32_t>(from + kDaySeconds));
            pieces.push_back(std::move(piece));
        }
    }
}

void Tpertgra::AddCustomResourceUses(TUsageProfile& profile, const std::string& number) const
{
    std::vector<std::unique_ptr<TRecSource_dt>> pieces;
    GetCustomResourcePieces(pieces);
    for (const auto& piece : pieces)
        if (piece->GetRecSource().Number == number) AddToUsageProfile(piece.get(), &profile);
}

namespace {

// False only for a work without a child plan none of whose own uses has the
// number: dating such a work (two calendar conversions) would add nothing, and
// a band asks this of every work of the plan.
bool MayUseResource(const Tedge& work, const std::string& number)
{
    if (work.GetSubNetwork()) return true;
    const Tworkdata* data = work.GetWorkdata();
    if (!data) return false;
    for (const Trecsource& u : data->resourceUses)
        if (u.GetNumber() == number) return true;
    return false;
}

} // namespace

void Tpertgra::AddWorkResourceUses(const TPrjCalendar& calendar, TUsageProfile& profile, const std::string& number,
                                   double factor) const
{
    for (const auto& node : nodes)
        for (const Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork())
            if (MayUseResource(*w, number)) w->CollectDatedResourceUses(calendar, profile, number, factor);
}

bool Tpertgra::GetWorkResourceRecord(const std::string& number, TRecSource& record) const
{
    const TPrjCalendar calendar = GetCalendar();
    for (const auto& node : nodes) {
        for (const Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork()) {
            TRecSource_dt piece;
            if (w->GetWorkdata() && w->GetWorkdata()->GetDatedResourceUse(&piece, &calendar, number, 1.0)) {
                record.Assign(piece.GetRecSource());
                return true;
            }
        }
    }
    return false;
}

bool Tpertgra::GetCustomResourceRecord(const std::string& number, TRecSource& record) const
{
    const Trecsource* use = FindFirstCustomResourceUse(customResources, number);
    if (!use) return false;
    use->FillRecSource(record, 1.0);
    return true;
}

double Tpertgra::GetResourceAmountInRange(std::int32_t id, TDateTime start, TDateTime end)
{
    const TPrjCalendar calendar = GetCalendar();
    double total = 0.0;
    for (const auto& node : nodes)
        for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork())
            total += w->GetResourceAmountInRange(id, start, end, calendar);
    return total;
}
