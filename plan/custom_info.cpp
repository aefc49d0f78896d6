// Custom information items of a plan's works, down through the child plans,
// and the groups the works are gathered into for the Gantt chart.
#include "plan/pertgra.h"

#include "core/record_io.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/gantt_state.h"
#include "platform/text.h"
#include "styles/show_data.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

void Tpertgra::RemoveCustomInfo(std::int32_t index)
{
    GanttState(*ganttChart).RemoveCustomInfo(index);
    for (const auto& v : nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) w->RemoveCustomInfo(index);
}

std::vector<UnicodeString> Tpertgra::GetGroups() const
{
    std::vector<Tedge*> works;
    GetWorks(works);
    // A group number is recorded by the first work walked that gives it a
    // non-blank name; the map keeps the numbers ascending.
    std::map<std::int32_t, UnicodeString> named;
    for (const Tedge* w : works) {
        const Tworkdata* data = w->GetWorkdata();
        // Most works of a large plan are in no group: nothing to convert.
        if (!data || data->groupName.str().empty() || named.count(data->groupNumber)) continue;
        UnicodeString name = ConvertToUnicodeString(data->groupName);
        if (platform::Trim(name).empty()) continue;
        named.emplace(data->groupNumber, std::move(name));
    }
    std::vector<UnicodeString> names;
    names.reserve(named.size());
    for (auto& [number, name] : named) names.push_back(std::move(name));
    return names;
}

void Tpertgra::GetCustomInfoValues(std::vector<UnicodeString>& values, int index) const
{
    std::vector<Tedge*> works;
    GetWorks(works);
    std::unordered_set<UnicodeString> found(values.begin(), values.end());
    for (const Tedge* w : works) {
        if (!IsListedWork(w) || !w->GetWorkdata()) continue;
        // The work's own item is read in place (GetCustomInfo copies it); a
        // work without the item has the empty value.
        const TShowDataList& items = w->GetWorkdata()->customInfo;
        const auto item = std::find_if(items.begin(), items.end(),
                                       [&](const TGanttShowData& i) { return i.Index == index && i.DataKind == -1; });
        UnicodeString value = item == items.end() ? UnicodeString() : platform::Trim(item->GetText());
        if (found.insert(value).second) values.push_back(std::move(value));
    }
}

void Tpertgra::GroupWorksByCustomInfo(int index, const std::vector<UnicodeString>& values, int withChildPlans)
{
    // The work's value is looked up among the trimmed entries, the first equal
    // entry giving the group; one map serves every work of a large plan.
    std::unordered_map<UnicodeString, std::int32_t> groupOf;
    for (std::size_t i = 0; i < values.size(); ++i)
        groupOf.emplace(platform::Trim(values[i]), static_cast<std::int32_t>(i + 1));
    std::vector<Tedge*> works;
    GetWorks(works);
    for (Tedge* w : works) {
        if (!w->GetWorkdata()) continue;
        const auto it = groupOf.find(platform::Trim(w->GetWorkdata()->GetCustomInfo(index).GetText()));
        if (it != groupOf.end()) w->SetGroup(it->second, std::string(), withChildPlans != 0);
    }
}
