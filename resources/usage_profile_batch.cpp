// Many pieces added to a usage profile at once: the profile is held in a vector
// while they are added, so that the piece where each added one starts to count
// is found by bisection over the ends.
#include "resources/usage_profile.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

using THeldPieces = std::vector<std::unique_ptr<TRecSource_dt>>;

// True when no piece ends before the one in front of it.
bool EndsNeverDecrease(const THeldPieces& held)
{
    for (std::size_t i = 1; i < held.size(); ++i)
        if (held[i]->GetEndSeconds() < held[i - 1]->GetEndSeconds()) return false;
    return true;
}

// Whether the piece at i ends no earlier than the one in front of it.
bool EndsInOrderAt(const THeldPieces& held, std::size_t i)
{
    return i == 0 || i >= held.size() || held[i - 1]->GetEndSeconds() <= held[i]->GetEndSeconds();
}

} // namespace

void AddPiecesToUsageProfile(const std::vector<TRecSource_dt>& pieces, TUsageProfile* profile)
{
    THeldPieces held;
    held.reserve(profile->size() + 2 * pieces.size());
    std::move(profile->begin(), profile->end(), std::back_inserter(held));
    profile->clear();
    // A piece that ends before it starts (a work of no duration is dated from
    // the start of its day to the end of the day before) cuts the piece it
    // meets at its two bounds; a part of such a cut can end before the piece in
    // front of it. Once that happens every later search walks from the first
    // piece, as AddToUsageProfile does.
    bool bisect = EndsNeverDecrease(held);

    THeldPieces parts;
    for (const TRecSource_dt& piece : pieces) {
        // The steps of AddToUsageProfile, over the vector.
        std::unique_ptr<TRecSource_dt> rest;
        const TRecSource_dt* added = &piece;
        std::int32_t addedStart = added->GetStartSeconds();
        // Every piece before the first that ends after the added start is left whole.
        std::size_t i = 0;
        if (bisect)
            i = static_cast<std::size_t>(std::upper_bound(held.begin(), held.end(), addedStart,
                                                          [](std::int32_t s, const std::unique_ptr<TRecSource_dt>& p) {
                                                              return s < p->GetEndSeconds();
                                                          }) -
                                         held.begin());
        bool placed = false;
        while (i < held.size()) {
            if (held[i]->GetEndSeconds() <= addedStart) {
                ++i;
                continue;
            }
            parts.clear();
            std::unique_ptr<TRecSource_dt> beyond = SplitUsageOverlap(*held[i], *added, parts);
            if (parts.empty()) {
                ++i;
                continue;
            }
            // Mostly the added piece's bounds are bounds of the profile already,
            // and one part replaces one piece.
            held[i] = std::move(parts.front());
            if (parts.size() > 1)
                held.insert(held.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::make_move_iterator(parts.begin() + 1),
                            std::make_move_iterator(parts.end()));
            // The parts end in ascending order and no later than the piece they
            // replace; only the first can end before the piece in front.
            bisect = bisect && EndsInOrderAt(held, i);
            i += parts.size();
            if (!beyond) {
                placed = true;
                break;
            }
            rest = std::move(beyond);
            added = rest.get();
            addedStart = added->GetStartSeconds();
        }
        if (!placed) {
            held.push_back(std::make_unique<TRecSource_dt>(*added));
            bisect = bisect && EndsInOrderAt(held, held.size() - 1);
        }
    }
    std::move(held.begin(), held.end(), std::back_inserter(*profile));
}
