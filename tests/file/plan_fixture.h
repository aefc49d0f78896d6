// Plans built in the tests of the plan file, and saving and opening them.
#pragma once

#include "calendar/rest_days.h"
#include "file/plan_file.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/work_kinds.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "tests/support/test_support.h"

#include <memory>
#include <string>
#include <vector>

namespace filetest {

constexpr std::int32_t kDay = 86400;
// 2024-03-04 00:00 on the plan's clock.
constexpr std::int32_t kStart = 1709481600;

// Nodes and works added to a plan by hand, degrees kept as editing keeps them.
struct Net {
    Tpertgra& plan;
    std::vector<Tvertex*> n;

    explicit Net(Tpertgra& p, int nodes) : plan(p)
    {
        for (int i = 0; i < nodes; ++i) n.push_back(plan.AddNode(std::make_unique<Tvertex>()));
    }
    Tedge* Work(int from, int to, double duration, const std::string& name, const char* type = nullptr)
    {
        auto w = std::make_unique<Tedge>();
        w->SetDuration(duration);
        w->SetName(name);
        if (type) w->GetWorkdata()->SetType(type);
        // As the work dialog stores a work: its rows (none here) and the uses built from them.
        w->GetWorkdata()->SetWorkResources({});
        Tedge* work = n[static_cast<std::size_t>(from)]->AppendWork(std::move(w));
        work->SetNodes(n[static_cast<std::size_t>(from)], n[static_cast<std::size_t>(to)]);
        n[static_cast<std::size_t>(from)]->SetOutDegree(n[static_cast<std::size_t>(from)]->GetOutDegree() + 1);
        n[static_cast<std::size_t>(to)]->SetInDegree(n[static_cast<std::size_t>(to)]->GetInDegree() + 1);
        return work;
    }
};

// A chain of works 0 -> 1 -> ... under the plan, and below its first work a
// child plan of the same kind, depth levels deep.
inline void AddChildChain(Tpertgra& plan, Tedge* parent, int depth)
{
    if (depth <= 0) return;
    Tpertgra* child = parent->GetOrCreateSubNetwork(&plan);
    Net c(*child, 3);
    Tedge* first = c.Work(0, 1, 2.0, "child " + std::to_string(depth));
    c.Work(1, 2, 3.0, "child end " + std::to_string(depth));
    AddChildChain(*child, first, depth - 1);
    child->RenumberAndRecalculate();
}

// A plan with the settings changed, rest days, a display range, a work split
// into two segments, a dummy work and child plans three deep.
inline std::unique_ptr<Tpertgra> RichPlan()
{
    auto plan = std::make_unique<Tpertgra>();
    Tpertgra& p = *plan;
    p.SetProjectStartSeconds(kStart);
    p.title = "Plan \xb2\xe2\xca\xd4";
    p.titleGap = 31;
    p.dateMode = 2;
    p.criticalDoubleLine = true;
    p.showTitleLine = false;
    p.progressDate = kStart + 5 * kDay;
    p.SetDisplayRange(kStart + kDay, kStart + 40 * kDay);
    TPertTime_out rest;
    rest.Intervals = {Ttimeintval(kStart + 5 * kDay, kStart + 7 * kDay), Ttimeintval(kStart + 12 * kDay, kStart + 14 * kDay)};
    p.SetRestDays(rest);
    p.metrics.rowHeight = 61;
    p.printMetrics.printZoomX = 80;
    p.AddDisplacement(4.0, 1.5, 6.0);

    Net net(p, 6);
    net.Work(0, 1, 4.0, "A");
    Tedge* first = net.Work(1, 2, 3.0, "B");
    Tedge* second = net.Work(2, 3, 2.0, "B");
    first->SetNextSegment(second);
    second->SetIsSegment(1);
    net.n[2]->SetSegmentJoint(1);
    net.Work(0, 3, 0.0, "", workkind::Dummy);
    Tedge* parent = net.Work(3, 4, 12.0, "C");
    net.Work(4, 5, 1.5, "D");
    p.RenumberAndRecalculate();
    AddChildChain(p, parent, 3);
    p.RenumberAndRecalculate();
    return plan;
}

// The bytes of a file.
inline std::string FileBytes(const std::string& path) { return testsupport::ReadAll(path); }

inline bool Save(Tpertgra& plan, const std::string& path) { return TPertHeader(&plan).SaveToFile(path); }

// A fresh plan read from the file; null when the open failed.
inline std::unique_ptr<Tpertgra> Open(const std::string& path)
{
    auto plan = std::make_unique<Tpertgra>();
    if (!TPertHeader(plan.get()).LoadFromFile(path)) return nullptr;
    return plan;
}

// Wraps a network section in the envelope of a current plan file.
inline std::string Envelope(const std::string& versionText, const std::string& body)
{
    std::string bytes;
    auto put32 = [&bytes](std::int32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    put32(static_cast<std::int32_t>(versionText.size()));
    bytes += versionText;
    bytes += body;
    put32(static_cast<std::int32_t>(bytes.size() + 4));
    return bytes;
}

} // namespace filetest
