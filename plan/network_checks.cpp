// The structural checks of an arrow diagram: several start or end nodes (and
// merging them into one), work lines overlapping on a row, and dummy works
// that state a dependency the network already gives.
#include "plan/pertgra.h"

#include "calendar/project_calendar.h"
#include "core/zktime.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "netview/time_axis.h"

#include <algorithm>
#include <unordered_map>

namespace {

// A node with nothing before it, or with only a milestone hanging in front.
bool IsStartNode(const Tpertgra& plan, const Tvertex* v)
{
    if (!v->IsDrawn()) return false;
    if (v->GetInDegree() == 0) return true;
    if (v->GetInDegree() != 1) return false;
    const Tedge* in = plan.FindLatestIncomingWork(v);
    return in && in->IsMilestone();
}

bool IsEndNode(const Tvertex* v)
{
    if (!v->IsDrawn()) return false;
    if (v->GetOutDegree() == 0) return true;
    return v->GetOutDegree() == 1 && v->GetFirstWork() && v->GetFirstWork()->IsMilestone();
}

// The node that the others are merged into: the smallest x (start nodes) or
// the largest x (end nodes) of the drawn position, the first found on a tie.
Tvertex* PickMergeTarget(const std::vector<Tvertex*>& list, bool leftMost)
{
    Tvertex* best = list.front();
    for (Tvertex* v : list) {
        const double x = v->GetPosition().x;
        const double b = best->GetPosition().x;
        if (leftMost ? x < b : x > b) best = v;
    }
    return best;
}

void MergeInto(Tpertgra& plan, const std::vector<Tvertex*>& list, bool leftMost)
{
    if (list.size() < 2) return;
    Tvertex* kept = PickMergeTarget(list, leftMost);
    for (Tvertex* v : list)
        if (v != kept) plan.MergeNodes(v, kept);
    plan.SortTopologically();
    plan.CalculateTimesAllParts();
    plan.UpdateNodeTimes();
    if (kept->GetInDegree() > 0) kept->SetTime(kept->GetLatestIncomingFinish(&plan, nullptr), &plan);
    // The works now leaving the kept node start at its date, those of merged
    // nodes that stood later included.
    const TZkTime date(plan.GetCalendar().OffsetToDate(kept->GetTime(), TPrjCalendar::ModeStart));
    std::vector<Tedge*> leaving;
    for (Tedge* w = kept->GetFirstWork(); w; w = w->GetNextWork()) leaving.push_back(w);
    for (Tedge* w : leaving) w->SetStartTime(date, &plan);
    plan.RenumberNodes();
}

} // namespace

std::vector<Tvertex*> Tpertgra::GetStartNodes() const
{
    std::vector<Tvertex*> list;
    for (const auto& v : nodes)
        if (IsStartNode(*this, v.get())) list.push_back(v.get());
    return list;
}

std::vector<Tvertex*> Tpertgra::GetEndNodes() const
{
    std::vector<Tvertex*> list;
    for (const auto& v : nodes)
        if (IsEndNode(v.get())) list.push_back(v.get());
    return list;
}

void Tpertgra::MergeStartNodes() { MergeInto(*this, GetStartNodes(), true); }

void Tpertgra::MergeEndNodes() { MergeInto(*this, GetEndNodes(), false); }

Tedge* Tpertgra::FindOverlappingWorkLine() const
{
    // The answer is the first work w for which FindWorkInRow finds another
    // work on w's row whose span meets w's with both ends open. Asking that for
    // every work would walk the plan once per work; instead each row's spans
    // are sorted by their left end once, and a running maximum of right ends
    // (the two largest, so that w itself can be left out) answers each work.
    struct Span {
        double left, right;
        const Tedge* work;
    };
    const auto axis = GetTimeAxis();
    const double chartLeft = GetChartLeft();
    // The x that FindWorkInRow compares the other works by.
    auto axisX = [&](const Tvertex* v) { return axis->TimeToX(chartLeft, v->GetTime()) + v->GetXOffset(); };
    std::unordered_map<int, std::vector<Span>> rows;
    for (const auto& v : nodes)
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            rows[static_cast<int>(w->GetRow())].push_back({axisX(w->GetStartNode()), axisX(w->GetEndNode()), w});
    struct Prefix {
        double best = 0.0, second = 0.0;
        const Tedge* bestWork = nullptr;
        bool any = false, anySecond = false;
    };
    std::unordered_map<const Tedge*, bool> overlaps;
    for (auto& [row, spans] : rows) {
        std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
        std::vector<Prefix> prefix(spans.size() + 1);
        for (std::size_t i = 0; i < spans.size(); ++i) {
            Prefix p = prefix[i];
            const double r = spans[i].right;
            if (!p.any || r > p.best) {
                if (p.any) p.second = p.best, p.anySecond = true;
                p.best = r;
                p.bestWork = spans[i].work;
                p.any = true;
            } else if (!p.anySecond || r > p.second) {
                p.second = r;
                p.anySecond = true;
            }
            prefix[i + 1] = p;
        }
        for (const Span& s : spans) {
            const double a = s.work->GetStartNodeX(*this);
            const double b = s.work->GetEndNodeX(*this);
            // Spans whose left end lies before b form a prefix of the sorted list.
            const auto end = std::lower_bound(spans.begin(), spans.end(), b,
                                              [](const Span& x, double v) { return x.left < v; });
            const Prefix& p = prefix[static_cast<std::size_t>(end - spans.begin())];
            bool hit = false;
            if (p.any && p.bestWork != s.work) hit = p.best > a;
            else if (p.anySecond) hit = p.second > a;
            overlaps[s.work] = hit;
        }
    }
    for (const auto& v : nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            if (overlaps[w]) return w;
    return nullptr;
}

std::vector<Tedge*> Tpertgra::FindRedundantDummyWorks() const
{
    std::vector<Tedge*> found;
    for (const auto& v : nodes)
        for (Tedge* r = v->GetFirstWork(); r; r = r->GetNextWork()) {
            if (!r->IsDummy()) continue;
            Tvertex* s = r->GetStartNode();
            Tvertex* e = r->GetEndNode();
            if (!s || !e) continue;
            // Joining two nodes that could be one.
            bool redundant = s->GetOutDegree() == 1 || e->GetInDegree() == 1;
            // Another work leaving s ends at e or leads to it. A node enters the
            // visited list only when e cannot be reached from it, which does not
            // depend on where the search came from, so one list serves them all.
            std::vector<Tvertex*> visited;
            for (Tedge* p = s->GetFirstWork(); p && !redundant; p = p->GetNextWork()) {
                if (p == r || !p->GetEndNode()) continue;
                redundant = p->GetEndNode() == e || PathExists(p->GetEndNode(), e, nullptr, visited);
            }
            if (redundant) found.push_back(r);
        }
    return found;
}
