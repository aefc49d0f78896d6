// The layout of the logical network view: every real work spans a fixed step
// of columns, dummy works none, and nodes that would stand too close are pushed
// apart. Made on the stack for one layout.
#pragma once

#include <vector>

class Tpertgra;
class Tvertex;
struct TNodebacknode;

// The spacing core reads x from a table of running record widths per column;
// with false it reads every x through the plan as the definition does (and
// the layout reads the nodes as UseLayoutTables(false) has it). The
// comparison test switches it; the program leaves it on.
void UseColumnTable(bool on);
// While the network gathered for the schedule is the plan's, the layout reads
// the nodes and works into tables once and works on them; with false it walks
// the nodes and works at every step. The comparison test switches it; the
// program leaves it on.
void UseLayoutTables(bool on);

// The partner of the first pair whose node is the given node; none without one.
Tvertex* FindPairedNode(const std::vector<TNodebacknode>& pairs, const Tvertex* node);

class Tlogicpert {
public:
    explicit Tlogicpert(int columnStep = 10) : step(columnStep) {}

    // Lays the plan out for the logical view at the x scale.
    void Arrange(Tpertgra& plan, double xScale) const;
    // The largest drawn x of the plan's nodes, truncated, and at least 0.
    static double GetMaxX(const Tpertgra& plan);

    int step = 10;

private:
    // The layout through the plan's nodes, in the numbered order given.
    void ArrangeThroughNodes(Tpertgra& plan, const std::vector<Tvertex*>& order, double xScale) const;
};
