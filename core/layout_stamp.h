// The count that moves whenever anything a layout writes may have changed: a
// node's drawn position, row or number, a work's drawn line or row, a node or
// a work made or destroyed, a chain of works relinked or a work given another
// end node, a plan's node list refilled. Indexes built over the positions of a
// layout (the hit index of a plan, netview/hit_index.h) are rebuilt when it has
// moved.
//
// A second count moves with it for everything but the drawn positions and
// lines: what is read from the rows and links of nodes and works alone (the
// spacing pass keeps each node's works that way) stays good across the
// placement that follows every spread.
#pragma once

#include "core/program_stamp.h"

namespace layoutstamp {

inline TProgramStamp stamp;
inline TProgramStamp shapeStamp;

inline std::uint64_t Current() { return stamp.Current(); }
inline std::uint64_t ShapeCurrent() { return shapeStamp.Current(); }
inline void Bump()
{
    stamp.Bump();
    shapeStamp.Bump();
}
// A drawn position or line written, nothing else.
inline void BumpDrawn() { stamp.Bump(); }

} // namespace layoutstamp
