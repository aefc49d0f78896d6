// The count that moves whenever anything a layout writes may have changed: a
// node's drawn position, row or number, a work's drawn line or row, a node or
// a work made or destroyed, a chain of works relinked, a plan's node list
// refilled. Indexes built over the positions of a layout (the hit index of a plan,
// netview/hit_index.h) are rebuilt when it has moved.
#pragma once

#include "core/program_stamp.h"

namespace layoutstamp {

inline TProgramStamp stamp;

inline std::uint64_t Current() { return stamp.Current(); }
inline void Bump() { stamp.Bump(); }

} // namespace layoutstamp
