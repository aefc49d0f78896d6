#include "netview/hit_index.h"

#include "core/layout_stamp.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/pertgra.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// The cell of a coordinate; far-away coordinates share the outermost cells, and
// a query there still compares the true positions.
std::int64_t CellOf(double v)
{
    constexpr double kLimit = 4.0e18;
    const double c = std::floor(v / TPlanHitIndex::kNodeCell);
    return static_cast<std::int64_t>(std::clamp(c, -kLimit, kLimit));
}

} // namespace

TPlanHitIndex::TPlanHitIndex(const Tpertgra& plan, std::size_t expectedWorks) : stamp_(layoutstamp::Current())
{
    nodes_.reserve(plan.nodes.size());
    works_.reserve(expectedWorks);
    std::uint32_t nodeOrder = 0, workOrder = 0;
    for (const auto& v : plan.nodes) {
        const Tvertex* node = v.get();
        if (!node) continue;
        const TPosition2D at = node->GetPosition();
        // A position that is not a number is near nothing.
        if (std::isfinite(at.x) && std::isfinite(at.y))
            nodes_.push_back({CellOf(at.y), CellOf(at.x), nodeOrder, v.get()});
        ++nodeOrder;
        for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork(), ++workOrder) {
            const TPoint* p = w->GetDrawnPoints();
            // A line running backwards holds no x.
            if (p[1].x <= p[2].x) works_.push_back({p[1].y, p[1].x, p[2].x, workOrder, w});
        }
    }
    // Plain comparisons: a tuple's three-way ones cost the sorts of a big plan
    // half of the index's making.
    std::sort(nodes_.begin(), nodes_.end(), [](const NodeEntry& a, const NodeEntry& b) {
        if (a.cellY != b.cellY) return a.cellY < b.cellY;
        if (a.cellX != b.cellX) return a.cellX < b.cellX;
        return a.order < b.order;
    });

    // Works grouped by the y of their line, then by their left end.
    std::sort(works_.begin(), works_.end(), [](const WorkEntry& a, const WorkEntry& b) {
        if (a.y != b.y) return a.y < b.y;
        if (a.x1 != b.x1) return a.x1 < b.x1;
        return a.order < b.order;
    });
    maxX2_.resize(works_.size());
    for (std::size_t k = 0; k < works_.size(); ++k) {
        if (lines_.empty() || lines_.back().y != works_[k].y) {
            lines_.push_back({works_[k].y, static_cast<std::uint32_t>(k), 0});
            maxX2_[k] = works_[k].x2;
        } else {
            maxX2_[k] = std::max(maxX2_[k - 1], works_[k].x2);
        }
        ++lines_.back().count;
    }
}

Tvertex* TPlanHitIndex::FindNode(const TPosition2D& p) const
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return nullptr;
    const std::int64_t y0 = CellOf(p.y - kNodeReach), y1 = CellOf(p.y + kNodeReach);
    const std::int64_t x0 = CellOf(p.x - kNodeReach), x1 = CellOf(p.x + kNodeReach);
    const NodeEntry* best = nullptr;
    for (std::int64_t cy = y0; cy <= y1; ++cy) {
        for (std::int64_t cx = x0; cx <= x1; ++cx) {
            auto lo = std::lower_bound(nodes_.begin(), nodes_.end(), std::make_pair(cy, cx),
                                       [](const NodeEntry& e, const std::pair<std::int64_t, std::int64_t>& k) {
                                           return std::tie(e.cellY, e.cellX) < std::tie(k.first, k.second);
                                       });
            auto hi = lo;
            while (hi != nodes_.end() && hi->cellY == cy && hi->cellX == cx) ++hi;
            // The last matching node of the list wins: walk the cell backwards.
            for (auto it = hi; it != lo;) {
                --it;
                if (best && it->order < best->order) break;
                const TPosition2D at = it->node->GetPosition();
                if (std::fabs(p.x - at.x) < kNodeReach && std::fabs(p.y - at.y) < kNodeReach && it->node->IsDrawn()) {
                    best = &*it;
                    break;
                }
            }
        }
    }
    return best ? best->node : nullptr;
}

Tedge* TPlanHitIndex::FindWork(std::int32_t x, std::int32_t y) const
{
    const std::int64_t low = static_cast<std::int64_t>(y) - (kWorkReach - 1);
    const std::int64_t high = static_cast<std::int64_t>(y) + (kWorkReach - 1);
    auto line =
        std::lower_bound(lines_.begin(), lines_.end(), low, [](const Line& l, std::int64_t v) { return l.y < v; });
    const WorkEntry* best = nullptr;
    for (; line != lines_.end() && line->y <= high; ++line) {
        const auto first = works_.begin() + line->first;
        const auto end = std::upper_bound(first, first + line->count, x,
                                          [](std::int32_t v, const WorkEntry& e) { return v < e.x1; });
        // Every line left of here starts at or before x; going back, the largest
        // right end so far tells when none of the rest can reach x.
        for (auto it = end; it != first;) {
            --it;
            const std::size_t k = static_cast<std::size_t>(it - works_.begin());
            if (maxX2_[k] < x) break;
            if (it->x2 >= x && (!best || it->order < best->order)) best = &*it;
        }
    }
    return best ? best->work : nullptr;
}
