// Plans built in the tests of the plan file, and saving and opening them.
#pragma once

#include "calendar/rest_days.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/work_kinds.h"
#include "model/workdata.h"
#include "plan/biaozhu.h"
#include "plan/pertgra.h"
#include "resources/resource_use.h"
#include "resources/work_resources.h"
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

// A typed resource row: name and specification, amount, measurement mode.
inline TWorkRes ResourceRow(const std::string& name, double amount, std::int32_t mode)
{
    TWorkRes row;
    row.GetRecSource().NameSpec = name;
    row.GetRecSource().Unit = "t";
    row.GetRecSource().Amount = amount;
    row.SetMeasureMode(mode);
    return row;
}

inline void GiveResources(Tpertgra& plan, Tedge* work, const std::vector<TWorkRes>& rows)
{
    TWorkReslist list;
    list.SetItems(rows);
    TPertHeader(&plan).SetWorkResources(work->GetWorkdata(), list);
}

inline std::unique_ptr<Trecsource> CustomUse(const std::string& number, float perDay)
{
    auto use = std::make_unique<Trecsource>();
    use->Number = number;
    use->NameSpec = "custom " + number;
    use->DayAmount = perDay;
    use->Mode = 1;
    return use;
}

inline std::unique_ptr<TBiaoZhu> Annotation(double time, double row, const std::string& text)
{
    auto a = std::make_unique<TBiaoZhu>();
    a->anchorTime = time;
    a->rowPosition = row;
    a->width = 80;
    a->height = 30;
    a->SetText(text);
    return a;
}

// A plan with the settings changed, rest days, a display range, a work split
// into two segments, a dummy work, child plans three deep, typed resources,
// custom resources, annotations and notes rows.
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
    rest.Intervals = {Ttimeintval(kStart + 5 * kDay, kStart + 7 * kDay),
                      Ttimeintval(kStart + 12 * kDay, kStart + 14 * kDay)};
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
    Tedge* last = net.Work(4, 5, 1.5, "D");
    p.RenumberAndRecalculate();
    AddChildChain(p, parent, 3);
    p.RenumberAndRecalculate();

    GiveResources(p, first, {ResourceRow("steel", 12.0, 0), ResourceRow("crew", 3.0, 1)});
    GiveResources(p, last, {ResourceRow("steel", 2.0, 1)});
    p.ResizeCustomResourceDays(0, 10);
    p.customResources[2] = CustomUse("7", 1.5f);
    p.customResources[2]->SetNext(CustomUse("8", 4.0f));
    p.customResources[6] = CustomUse("7", 2.5f);
    p.SetShownResources({"7", "1"});
    p.annotations.push_back(Annotation(3.0, 1.5, "note one"));
    p.annotations.push_back(Annotation(9.0, 0.0, ""));
    p.GetGantt()->annotations.push_back(Annotation(1.0, 2.0, "gantt note"));
    Tfenzu cell;
    cell.text = "rows 1-2";
    cell.height = 120;
    p.groups.AddCell(cell);
    cell.text = "rows 3-4";
    cell.lineShown = false;
    p.groups.AddCell(cell);
    p.resourceScreenBrush.Color = 0x00AA00;
    p.scaleIntervals.SetScale(5.0, 15.0, 20.0);
    p.timeDataShowMode.Set(TTimeDataShowMode::ShowFF, true);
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
