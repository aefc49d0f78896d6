// Space inserted into the time axis of the network views at one node time: the
// widest x offset of a node at that time (width) and the smallest one.
#pragma once

struct Tdisplace {
    double time = 0.0;
    double width = 0.0;
    double smallestOffset = 0.0;
};
