// The usage profiles of the resource bands. Every band used to walk all works
// of the plan for its own number; here one walk serves every shown number, and
// each profile is built from its pieces at once. Each profile comes out as the
// Part's way makes it: a seed piece over the project, then the works' dated
// uses in plan order (child plans right behind their parent work), or the
// custom uses day by day.
#include "plan/pertgra.h"

#include "calendar/project_calendar.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "resources/dated_piece.h"
#include "resources/usage_profile.h"

#include <unordered_map>

namespace {

using TBandIndex = std::unordered_map<std::string, std::size_t>;

// The pieces gathered for one band, and the record of the first work of the
// plan itself (not of a child plan) that uses its number.
struct TBandPieces {
    std::vector<TRecSource_dt> pieces;
    bool hasRecord = false;
    TRecSource record;
};

// Index of each number's first place in the list.
TBandIndex IndexNumbers(const std::vector<std::string>& numbers)
{
    TBandIndex index;
    for (std::size_t i = 0; i < numbers.size(); ++i) index.emplace(numbers[i], i);
    return index;
}

// The walk of Tpertgra::AddWorkResourceUses and Tedge::CollectDatedResourceUses
// for every number at once: for each work its dated use of each number (the
// first use of that number, as Tworkdata::GetDatedResourceUse takes it), then
// its child plan on a calendar that starts at the work's start. Child plans
// nest at most 64 deep.
void CollectWorkPieces(const Tpertgra& plan, const TPrjCalendar& calendar, const TBandIndex& index, bool topLevel,
                       std::vector<TBandPieces>& bands, std::vector<const Tedge*>& lastWork)
{
    for (const auto& node : plan.nodes) {
        for (const Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork()) {
            if (const Tworkdata* data = w->GetWorkdata()) {
                for (const Trecsource& use : data->resourceUses) {
                    const auto found = index.find(use.Number);
                    if (found == index.end() || lastWork[found->second] == w) continue;
                    lastWork[found->second] = w;
                    TBandPieces& band = bands[found->second];
                    band.pieces.emplace_back();
                    data->GetDatedResourceUse(&band.pieces.back(), &calendar, use.Number, 1.0);
                    if (topLevel && !band.hasRecord) {
                        band.record.Assign(band.pieces.back().GetRecSource());
                        band.hasRecord = true;
                    }
                }
            }
            if (const Tpertgra* child = w->GetSubNetwork()) {
                TPrjCalendar childCalendar = calendar;
                childCalendar.SetProjectStart(w->GetStartDate(calendar));
                CollectWorkPieces(*child, childCalendar, index, false, bands, lastWork);
            }
        }
    }
}

} // namespace

TUsageProfile Tpertgra::SeedUsageProfile(const TRecSource& record) const
{
    TRecSource r = record;
    r.Amount = 0;
    auto seed = std::make_unique<TRecSource_dt>();
    seed->SetInterval(GetProjectStartDate(), GetProjectFinishDate());
    seed->SetRecSource(r);
    seed->Kind = resources.DrawKind;
    TUsageProfile profile;
    profile.push_back(std::move(seed));
    return profile;
}

void Tpertgra::BuildWorkResourceProfiles(const std::vector<std::string>& numbers,
                                         std::vector<TUsageProfile>& profiles) const
{
    const TBandIndex index = IndexNumbers(numbers);
    std::vector<TBandPieces> bands(numbers.size());
    std::vector<const Tedge*> lastWork(numbers.size(), nullptr);
    CollectWorkPieces(*this, GetCalendar(), index, true, bands, lastWork);
    profiles.clear();
    for (const std::string& number : numbers) {
        // A number listed twice has its pieces in its first place.
        const TBandPieces& band = bands[index.at(number)];
        profiles.push_back(SeedUsageProfile(band.hasRecord ? band.record : TRecSource()));
        AddPiecesToUsageProfile(band.pieces, &profiles.back());
    }
}

void Tpertgra::BuildCustomResourceProfiles(const std::vector<std::string>& numbers,
                                           std::vector<TUsageProfile>& profiles) const
{
    const TBandIndex index = IndexNumbers(numbers);
    std::vector<std::vector<TRecSource_dt>> bands(numbers.size());
    // Entry i of the table is calendar day i; days beyond the project are not drawn.
    const std::int32_t finish = GetProjectFinishSeconds();
    std::vector<std::unique_ptr<TRecSource_dt>> pieces;
    GetCustomResourcePieces(pieces);
    for (const auto& piece : pieces) {
        const auto found = index.find(piece->GetRecSource().Number);
        if (found != index.end() && piece->GetStartSeconds() < finish) bands[found->second].push_back(*piece);
    }
    profiles.clear();
    for (const std::string& number : numbers) {
        TRecSource record;
        GetCustomResourceRecord(number, record);
        profiles.push_back(SeedUsageProfile(record));
        AddPiecesToUsageProfile(bands[index.at(number)], &profiles.back());
    }
}
