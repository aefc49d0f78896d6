// Many pieces added to a usage profile at once. While they are added the
// profile is a vector of plain pieces (bounds, amount and the piece whose
// record and kind they carry), so that the piece where an added one starts to
// count is found by bisection over the ends and a split allocates nothing;
// the profile's own pieces are made once at the end. The splitting follows
// SplitUsageOverlap step by step (the tests compare the two ways).
#include "resources/usage_profile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace {

// A piece of the profile being built: [start, end), its per-day amount, and the
// piece whose record and drawing kind it carries.
struct TPlainPiece {
    std::int32_t start;
    std::int32_t end;
    double amount;
    const TRecSource_dt* origin;
};

TPlainPiece PlainOf(const TRecSource_dt& piece)
{
    return {piece.GetStartSeconds(), piece.GetEndSeconds(), piece.GetPerDayAmount(), &piece};
}

bool Covers(const TPlainPiece& outer, std::int32_t start, std::int32_t end)
{
    return outer.start <= start && end <= outer.end;
}

// SplitUsageOverlap on plain pieces: the parts up to the existing piece's end
// go into parts; true with 'beyond' set when a part reaches past that end.
bool SplitPlain(const TPlainPiece& existing, const TPlainPiece& added, std::vector<TPlainPiece>& parts,
                TPlainPiece& beyond)
{
    if (added.start >= existing.end) return false;
    std::array<std::int32_t, 4> bounds{existing.start, existing.end, added.start, added.end};
    std::sort(bounds.begin(), bounds.end());
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        const std::int32_t a = bounds[i];
        const std::int32_t b = bounds[i + 1];
        if (a >= b) continue;
        TPlainPiece part{a, b, 0.0, existing.origin};
        if (Covers(existing, a, b)) part.amount = part.amount + existing.amount;
        if (Covers(added, a, b)) part.amount = part.amount + added.amount;
        if (b > existing.end) {
            beyond = part;
            return true;
        }
        parts.push_back(part);
    }
    return false;
}

// True when no piece ends before the one in front of it.
bool EndsNeverDecrease(const std::vector<TPlainPiece>& held)
{
    for (std::size_t i = 1; i < held.size(); ++i)
        if (held[i].end < held[i - 1].end) return false;
    return true;
}

bool EndsInOrderAt(const std::vector<TPlainPiece>& held, std::size_t i)
{
    return i == 0 || i >= held.size() || held[i - 1].end <= held[i].end;
}

} // namespace

void AddPiecesToUsageProfile(const std::vector<TRecSource_dt>& pieces, TUsageProfile* profile)
{
    // The profile's own pieces stay alive as origins until the new ones are made.
    std::vector<std::unique_ptr<TRecSource_dt>> previous;
    previous.reserve(profile->size());
    std::move(profile->begin(), profile->end(), std::back_inserter(previous));
    profile->clear();
    std::vector<TPlainPiece> held;
    held.reserve(previous.size() + 2 * pieces.size());
    for (const auto& piece : previous) held.push_back(PlainOf(*piece));

    // A piece that ends before it starts (a work of no duration is dated from
    // the start of its day to the end of the day before) cuts the piece it
    // meets at its two bounds; a part of such a cut can end before the piece in
    // front of it. Once that happens every later search walks from the first
    // piece, as AddToUsageProfile does.
    bool bisect = EndsNeverDecrease(held);
    std::vector<TPlainPiece> parts;
    for (const TRecSource_dt& piece : pieces) {
        // The steps of AddToUsageProfile, over the vector.
        TPlainPiece added = PlainOf(piece);
        std::size_t i = 0;
        if (bisect)
            i = static_cast<std::size_t>(
                std::upper_bound(held.begin(), held.end(), added.start,
                                 [](std::int32_t s, const TPlainPiece& p) { return s < p.end; }) -
                held.begin());
        bool placed = false;
        while (i < held.size()) {
            // Every piece that ends by the added start is left whole.
            if (held[i].end <= added.start) {
                ++i;
                continue;
            }
            parts.clear();
            TPlainPiece beyond{};
            const bool reaches = SplitPlain(held[i], added, parts, beyond);
            if (parts.empty()) {
                ++i;
                continue;
            }
            // Mostly the added piece's bounds are bounds of the profile already,
            // and one part replaces one piece.
            held[i] = parts.front();
            if (parts.size() > 1)
                held.insert(held.begin() + static_cast<std::ptrdiff_t>(i) + 1, parts.begin() + 1, parts.end());
            // The parts end in ascending order and no later than the piece they
            // replace; only the first can end before the piece in front.
            bisect = bisect && EndsInOrderAt(held, i);
            i += parts.size();
            if (!reaches) {
                placed = true;
                break;
            }
            added = beyond;
        }
        if (!placed) {
            held.push_back(added);
            bisect = bisect && EndsInOrderAt(held, held.size() - 1);
        }
    }
    for (const TPlainPiece& p : held) {
        // A copy of the origin (its record and kind) over the piece's bounds, with its amount.
        auto made = std::make_unique<TRecSource_dt>(*p.origin);
        made->SetIntervalSeconds(p.start, p.end);
        made->SetPerDayAmount(p.amount);
        profile->push_back(std::move(made));
    }
}
