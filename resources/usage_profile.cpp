#include "resources/usage_profile.h"

#include <algorithm>
#include <array>
#include <iterator>

bool UsagePieceCovers(const TRecSource_dt& outer, const TRecSource_dt& inner)
{
    return outer.GetStartSeconds() <= inner.GetStartSeconds() && inner.GetEndSeconds() <= outer.GetEndSeconds();
}

std::unique_ptr<TRecSource_dt> SplitUsageOverlap(const TRecSource_dt& existing, const TRecSource_dt& added,
                                                 std::vector<std::unique_ptr<TRecSource_dt>>& parts)
{
    const std::int32_t existingEnd = existing.GetEndSeconds();
    if (added.GetStartSeconds() >= existingEnd) return nullptr;

    std::array<std::int32_t, 4> bounds{existing.GetStartSeconds(), existingEnd, added.GetStartSeconds(),
                                       added.GetEndSeconds()};
    std::sort(bounds.begin(), bounds.end());
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        const std::int32_t a = bounds[i];
        const std::int32_t b = bounds[i + 1];
        if (a >= b) continue;
        auto part = std::make_unique<TRecSource_dt>(a, b);
        part->SetRecSource(existing.GetRecSource());
        part->Kind = existing.Kind;
        part->SetPerDayAmount(0.0);
        if (UsagePieceCovers(existing, *part))
            part->SetPerDayAmount(part->GetPerDayAmount() + existing.GetPerDayAmount());
        if (UsagePieceCovers(added, *part)) part->SetPerDayAmount(part->GetPerDayAmount() + added.GetPerDayAmount());
        if (b > existingEnd) return part;
        parts.push_back(std::move(part));
    }
    return nullptr;
}

void AddToUsageProfile(const TRecSource_dt* piece, TUsageProfile* profile)
{
    // The part of the new piece beyond a split piece is added again. Every piece
    // before that point ends at or before the rest's start, so the walk goes on
    // right behind the parts that replaced the split piece instead of starting
    // over: the same result without a walk (or a call) per split.
    std::unique_ptr<TRecSource_dt> rest;
    const TRecSource_dt* added = piece;
    std::int32_t addedStart = added->GetStartSeconds();
    auto it = profile->begin();
    while (it != profile->end()) {
        // A piece that ends by the added start is left whole (the split would give no parts).
        if ((*it)->GetEndSeconds() <= addedStart) {
            ++it;
            continue;
        }
        std::vector<std::unique_ptr<TRecSource_dt>> parts;
        std::unique_ptr<TRecSource_dt> beyond = SplitUsageOverlap(**it, *added, parts);
        if (parts.empty()) {
            ++it;
            continue;
        }
        it = profile->erase(it);
        for (auto& part : parts) profile->insert(it, std::move(part));
        if (!beyond) return;
        rest = std::move(beyond);
        added = rest.get();
        addedStart = added->GetStartSeconds();
    }
    profile->push_back(std::make_unique<TRecSource_dt>(*added));
}
