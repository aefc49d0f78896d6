// The use of one resource over time: usage pieces in ascending order of time
// without overlaps, each carrying the summed per-day amount of every use that
// covers it.
#pragma once

#include "resources/dated_piece.h"

#include <list>
#include <memory>
#include <vector>

// The profile owns its pieces.
using TUsageProfile = std::list<std::unique_ptr<TRecSource_dt>>;

// Adds a copy of the use of piece to the profile: where it overlaps pieces of the
// profile, both are cut at all their bounds and every part carries the sum of
// the per-day amounts of the pieces that contain it. The caller keeps piece.
void AddToUsageProfile(const TRecSource_dt* piece, TUsageProfile* profile);

// Cuts an existing piece and a new piece that starts before the existing one
// ends: parts from the earlier start up to the existing piece's end go into
// parts; the part of the new piece after that end is returned (or null). Every
// part carries the existing piece's record and kind, with the per-day amounts of
// the pieces that cover it.
std::unique_ptr<TRecSource_dt> SplitUsageOverlap(const TRecSource_dt& existing, const TRecSource_dt& added,
                                                 std::vector<std::unique_ptr<TRecSource_dt>>& parts);

// True when outer.start <= inner.start and inner.end <= outer.end.
bool UsagePieceCovers(const TRecSource_dt& outer, const TRecSource_dt& inner);

// ---- building a profile from many pieces ----
// Adds copies of the pieces in order: the same profile as AddToUsageProfile
// called for each in turn, found faster. An added piece starts to count at the
// first piece of the profile that ends after its start; while the ends of the
// profile's pieces never decrease (they do not only after a piece that ends
// before it starts has cut one), that piece is found by bisection instead of a
// walk from the first piece. The caller keeps the pieces.
void AddPiecesToUsageProfile(const std::vector<TRecSource_dt>& pieces, TUsageProfile* profile);
