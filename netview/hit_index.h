// Where the nodes and the work lines of a plan's last layout stand, sorted so
// that the mouse's hit tests look at a handful of candidates instead of every
// node and work of the plan.
//
// What it keeps: for every node of the plan's list, its grid cell of 16 by 16
// plan units and its place in the list; for every work (nodes in list order,
// each node's chain of leaving works in order), the y and the x range of its
// horizontal line (the second and third drawn points) and its place in that
// walk, grouped by the line's y and sorted by the left end.
//
// What invalidates it: the program-wide layout count (core/layout_stamp.h),
// which moves whenever a node's position, a work's drawn line, or the set and
// order of nodes and works changes. The plan keeps one index and rebuilds it at
// the first hit test after the count moved. Everything else a hit test reads
// (whether a node is drawn, the view kind, the row lines) is read live from the
// plan for the few candidates the index gives.
//
// How it is checked: tests/netview/hit_test_test.cpp walks the plan as the
// plain scan does (every node, every chain) and compares the node, the work and
// the kind under a table of random points on generated plans.
#pragma once

#include "core/draw_mode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Tedge;
class Tpertgra;
class Tvertex;

class TPlanHitIndex {
public:
    // Built from the plan's nodes and works as they stand now. The count of
    // works expected (an earlier index's, say) spares the growing of the table.
    explicit TPlanHitIndex(const Tpertgra& plan, std::size_t expectedWorks = 0);

    // The works whose line the index holds.
    std::size_t WorkCount() const { return works_.size(); }

    // The layout count the index was built at.
    std::uint64_t GetStamp() const { return stamp_; }

    // The last node of the plan's list that is drawn and lies closer than 8 to
    // the point in x and in y.
    Tvertex* FindNode(const TPosition2D& p) const;
    // The first work, in node-list and chain order, whose horizontal line lies
    // closer than 6 to y and runs from at most x to at least x.
    Tedge* FindWork(std::int32_t x, std::int32_t y) const;

    // Node hits reach 8 units, so a cell of 16 puts any point's neighbours in
    // at most four cells.
    static constexpr double kNodeReach = 8.0;
    static constexpr double kNodeCell = 16.0;
    static constexpr std::int64_t kWorkReach = 6;

private:
    struct NodeEntry {
        std::int64_t cellY;
        std::int64_t cellX;
        std::uint32_t order;
        Tvertex* node;
    };
    struct WorkEntry {
        std::int32_t y;
        std::int32_t x1;
        std::int32_t x2;
        std::uint32_t order;
        Tedge* work;
    };
    // The works whose line lies at one y: entries [first, first + count) of
    // works_, sorted by x1, with maxX2_ holding the largest x2 so far.
    struct Line {
        std::int32_t y;
        std::uint32_t first;
        std::uint32_t count;
    };

    std::uint64_t stamp_ = 0;
    std::vector<NodeEntry> nodes_; // by cell, then by list order
    std::vector<Line> lines_;      // by y
    std::vector<WorkEntry> works_;
    std::vector<std::int32_t> maxX2_;
};
