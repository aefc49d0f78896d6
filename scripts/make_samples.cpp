// Writes the sample plans of data/Sample from the model's own functions:
//   make_samples <folder>
// The plans are built the way the editing operations build them (nodes, works
// with their kinds, rows and durations, degrees kept), then numbered and
// scheduled, and saved through the document wrapper.
#include "calendar/rest_days.h"
#include "core/zktime.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/work_kinds.h"
#include "model/workdata.h"
#include "plan/biaozhu.h"
#include "plan/pertgra.h"
#include "platform/text.h"
#include "resources/plan_resources.h"
#include "resources/work_resources.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::int32_t kDay = 86400;

std::string G(const char* utf8) { return platform::Utf8ToGbk(utf8); }

std::int32_t Date(int year, int month, int day) { return TZkTime::DateTimeToSeconds(EncodeDate(year, month, day)); }

// Nodes and works added as the editing operations add them.
struct Builder {
    Tpertgra& plan;
    std::vector<Tvertex*> n;
    std::int32_t numbered = 0;

    Builder(Tpertgra& p, int nodes) : plan(p)
    {
        for (int i = 0; i < nodes; ++i) n.push_back(plan.AddNode(std::make_unique<Tvertex>()));
    }
    Tedge* Work(int from, int to, double duration, const char* name, int row, const char* type = nullptr)
    {
        auto w = std::make_unique<Tedge>();
        w->SetDuration(duration);
        w->SetName(G(name));
        w->SetRow(row);
        if (type) w->GetWorkdata()->SetType(type);
        Tvertex* a = n[static_cast<std::size_t>(from)];
        Tvertex* b = n[static_cast<std::size_t>(to)];
        // A new work takes the next number of its plan, as the editing operations give it.
        w->SetWorkNumber(++numbered);
        Tedge* work = a->AppendWork(std::move(w));
        work->SetNodes(a, b);
        a->SetOutDegree(a->GetOutDegree() + 1);
        b->SetInDegree(b->GetInDegree() + 1);
        return work;
    }
    Tedge* Dummy(int from, int to, int row) { return Work(from, to, 0.0, "", row, workkind::Dummy); }
};

TWorkRes Resource(const char* name, const char* unit, double amount, std::int32_t mode)
{
    TWorkRes row;
    row.GetRecSource().NameSpec = G(name);
    row.GetRecSource().Unit = G(unit);
    row.GetRecSource().Amount = amount;
    row.SetMeasureMode(mode);
    return row;
}

void GiveResources(Tpertgra& plan, Tedge* work, const std::vector<TWorkRes>& rows)
{
    TWorkReslist list;
    list.SetItems(rows);
    TPertHeader(&plan).SetWorkResources(work->GetWorkdata(), list);
}

// Every resource of the plan gets its band under the chart, in the order of the
// plan's resource list: the works' uses carry the resource's id as their number.
void ShowEveryResource(Tpertgra& plan)
{
    std::vector<std::string> numbers;
    for (const TPertRes& resource : plan.resources.GetItems()) numbers.push_back(std::to_string(resource.RecSource.Id));
    plan.SetShownResources(numbers);
}

// The table shows the listed works numbered 1..n in their order, as a reorder
// leaves them; dummy works and later segments have no row of their own.
void NumberListedWorks(Tpertgra& plan)
{
    std::int32_t number = 0;
    for (Tedge* w : plan.GetWorksInOrder())
        if (Tpertgra::IsListedWork(w)) w->SetWorkNumber(++number);
}

void SetTitle(Tpertgra& plan, const char* title)
{
    plan.title = G(title);
    plan.GetGantt()->title = G(title);
}

// An office building: preparation, foundations, a structure whose floors are
// a child network, a roof, fitting-out split by the spring holiday, services
// beside it, acceptance; rest days, resources, two notes rows and a note.
std::unique_ptr<Tpertgra> OfficeBuilding()
{
    auto plan = std::make_unique<Tpertgra>();
    Tpertgra& p = *plan;
    SetTitle(p, "办公楼工程施工进度计划");
    const std::int32_t start = Date(2025, 3, 3);
    p.SetProjectStart(TZkTime(start));
    TPertTime_out rest;
    // A single rest day, the May holiday and another single day, in the
    // ascending order the calendar keeps.
    rest.Intervals = {Ttimeintval(Date(2025, 4, 4), Date(2025, 4, 5)), Ttimeintval(Date(2025, 5, 1), Date(2025, 5, 6)),
                      Ttimeintval(Date(2025, 6, 2), Date(2025, 6, 3))};
    p.SetRestDays(rest);

    Builder b(p, 10);
    Tedge* prepare = b.Work(0, 1, 5, "施工准备", 0);
    Tedge* foundation = b.Work(1, 2, 15, "基础工程", 0);
    b.Work(1, 7, 12, "临时设施", 4);
    Tedge* structure = b.Work(2, 3, 30, "主体结构", 0);
    b.Work(3, 4, 8, "屋面工程", 0);
    Tedge* fitFirst = b.Work(4, 5, 10, "装饰装修", 0);
    Tedge* fitSecond = b.Work(5, 6, 12, "装饰装修", 0);
    fitFirst->SetNextSegment(fitSecond);
    fitSecond->SetIsSegment(1);
    b.n[5]->SetSegmentJoint(1);
    Tedge* services = b.Work(3, 7, 20, "水电安装", 2);
    b.Work(7, 8, 6, "设备调试", 2);
    b.Dummy(8, 6, 2);
    b.Work(6, 9, 3, "竣工验收", 0);
    // The services' nodes stand on the services' row, as nodes drawn with
    // their works do; on the main row the fit-out would seem to pass them.
    b.n[7]->SetRow(2);
    b.n[8]->SetRow(2);
    NumberListedWorks(p);
    p.RenumberAndRecalculate();

    // The floors of the structure.
    Tpertgra* floors = structure->GetOrCreateSubNetwork(&p);
    Builder f(*floors, 5);
    f.Work(0, 1, 10, "一层结构", 0);
    f.Work(1, 2, 9, "二层结构", 0);
    f.Work(2, 3, 9, "三层结构", 0);
    f.Work(3, 4, 2, "结构验收", 0);
    floors->RenumberAndRecalculate();
    p.RenumberAndRecalculate();

    GiveResources(
        p, foundation,
        {Resource("钢筋", "吨", 45.0, 0), Resource("混凝土", "立方米", 380.0, 0), Resource("劳动力", "工日", 30.0, 1)});
    GiveResources(p, structure,
                  {Resource("钢筋", "吨", 120.0, 0), Resource("混凝土", "立方米", 900.0, 0),
                   Resource("劳动力", "工日", 45.0, 1)});
    GiveResources(p, services, {Resource("劳动力", "工日", 12.0, 1)});
    GiveResources(p, prepare, {Resource("劳动力", "工日", 10.0, 1)});
    ShowEveryResource(p);

    // The notes column is wide enough for its texts, which stand in a font that
    // shows on the screen's dark background and prints black. Each note's
    // divider lies on an empty row line, as a drag of it leaves it: the civil
    // works above row 1, the services down to row 3.
    p.SetGroupColumnWidth(60);
    auto addNote = [&p](const char* text, double bottomRow) {
        Tfenzu cell;
        cell.text = G(text);
        cell.font.SetFont(G("宋体"), 10, RGBColor(255, 255, 255));
        cell.printColor = clBlack;
        double top = p.groups.position.y;
        for (const Tfenzu& above : p.groups.cells) top += above.height;
        cell.height = p.GetChartTop() + bottomRow * p.GetRowHeight() - top;
        p.groups.AddCell(cell);
    };
    addNote("土建工程", 1);
    addNote("安装工程", 3);

    auto note = std::make_unique<TBiaoZhu>();
    note->anchorTime = 40;
    note->rowPosition = 3.5;
    note->width = 120;
    note->height = 36;
    note->SetText(G("雨季施工注意排水"));
    p.annotations.push_back(std::move(note));
    return plan;
}

// What each trade of the estate uses: its crew every day, and the concrete and
// steel that the structural trades build in. Every work of the estate takes the
// resources of the trade its name ends with; every resource is shown.
void GiveEstateResources(Tpertgra& p)
{
    struct TradeUse {
        const char* trade;
        std::vector<TWorkRes> rows;
    };
    const TradeUse uses[] = {
        {"测量放线", {Resource("劳动力", "工日", 4.0, 1)}},
        {"土方开挖", {Resource("劳动力", "工日", 8.0, 1)}},
        {"垫层", {Resource("劳动力", "工日", 10.0, 1), Resource("混凝土", "立方米", 60.0, 0)}},
        {"基础钢筋", {Resource("劳动力", "工日", 14.0, 1), Resource("钢筋", "吨", 18.0, 0)}},
        {"基础模板", {Resource("劳动力", "工日", 12.0, 1)}},
        {"基础混凝土", {Resource("劳动力", "工日", 16.0, 1), Resource("混凝土", "立方米", 220.0, 0)}},
        {"回填土", {Resource("劳动力", "工日", 8.0, 1)}},
        {"主体钢筋", {Resource("劳动力", "工日", 18.0, 1), Resource("钢筋", "吨", 35.0, 0)}},
        {"主体模板", {Resource("劳动力", "工日", 16.0, 1)}},
        {"主体混凝土", {Resource("劳动力", "工日", 20.0, 1), Resource("混凝土", "立方米", 300.0, 0)}},
        {"砌体", {Resource("劳动力", "工日", 22.0, 1)}},
        {"抹灰", {Resource("劳动力", "工日", 18.0, 1)}},
    };
    for (Tedge* work : p.GetWorksInOrder()) {
        if (!Tpertgra::IsListedWork(work)) continue;
        const std::string name = work->GetName();
        for (const TradeUse& use : uses) {
            if (name.ends_with(G(use.trade))) {
                GiveResources(p, work, use.rows);
                break;
            }
        }
    }
    ShowEveryResource(p);
}

// A residential estate: twelve buildings, each a flow of twelve trades in
// four sections, the sections linked by the crews moving on (about 600 works).
std::unique_ptr<Tpertgra> ResidentialEstate()
{
    static const char* trades[] = {"测量放线", "土方开挖", "垫层",     "基础钢筋",   "基础模板", "基础混凝土",
                                   "回填土",   "主体钢筋", "主体模板", "主体混凝土", "砌体",     "抹灰"};
    constexpr int kBuildings = 12;
    constexpr int kSections = 4;
    constexpr int kTrades = 12;
    auto plan = std::make_unique<Tpertgra>();
    Tpertgra& p = *plan;
    SetTitle(p, "住宅小区施工总进度计划");
    p.SetProjectStart(TZkTime(Date(2025, 2, 17)));
    TPertTime_out rest;
    for (int month = 3; month <= 12; ++month)
        rest.Intervals.push_back(Ttimeintval(Date(2025, month, 1), Date(2025, month, 1) + kDay));
    p.SetRestDays(rest);
    // Wide enough days that the name of a two-day work wraps into a few lines
    // rather than one character a line.
    p.SetRangeScale(-1.0, -1.0, 28.0);

    // Node (b, s, t) ends trade t of section s of building b; one start node.
    const int perBuilding = kSections * kTrades;
    Builder g(p, 1 + kBuildings * perBuilding + 1);
    auto node = [&](int building, int section, int trade) {
        return 1 + building * perBuilding + section * kTrades + trade;
    };
    const int finish = 1 + kBuildings * perBuilding;
    // Row 0 is left free: the names above its line would stand in the rulers.
    // Every node stands on the row of the section whose trade it ends, as a
    // node drawn with its work does.
    int row = 1;
    g.n[0]->SetRow(row);
    for (int bld = 0; bld < kBuildings; ++bld) {
        for (int s = 0; s < kSections; ++s, row += 2) {
            for (int t = 0; t < kTrades; ++t) {
                // Each building starts when the foundations of the first section of the one before are cast.
                const int first = bld == 0 ? 0 : node(bld - 1, 0, 5);
                const int from = t == 0 ? (s == 0 ? first : node(bld, s - 1, 0)) : node(bld, s, t - 1);
                const std::string name = std::to_string(bld + 1) + "#" + std::to_string(s + 1) + G("段") + G(trades[t]);
                auto w = std::make_unique<Tedge>();
                w->SetDuration(2 + (bld * 7 + s * 3 + t) % 5);
                w->SetName(name);
                w->SetRow(row);
                w->SetWorkNumber(++g.numbered);
                Tvertex* a = g.n[static_cast<std::size_t>(from)];
                Tvertex* z = g.n[static_cast<std::size_t>(node(bld, s, t))];
                z->SetRow(row);
                Tedge* work = a->AppendWork(std::move(w));
                work->SetNodes(a, z);
                a->SetOutDegree(a->GetOutDegree() + 1);
                z->SetInDegree(z->GetInDegree() + 1);
                // The crew of this trade moves on from the section before.
                if (s > 0 && t > 0) g.Dummy(node(bld, s - 1, t), node(bld, s, t), row);
            }
        }
        g.Dummy(node(bld, kSections - 1, kTrades - 1), finish, row);
    }
    NumberListedWorks(p);
    p.RenumberAndRecalculate();
    GiveEstateResources(p);
    return plan;
}

// Saved under its bare name from inside the folder: a plan file keeps the name
// it was saved under, and a sample should not carry the folder of the machine
// that made it.
bool Write(Tpertgra& plan, const char* name)
{
    if (TPertHeader(&plan).SaveToFile(name)) return true;
    std::fprintf(stderr, "cannot write %s\n", name);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples <folder>\n");
        return 2;
    }
    if (::chdir(argv[1]) != 0) {
        std::fprintf(stderr, "no folder %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    ok = Write(*OfficeBuilding(), "office-building.prt") && ok;
    ok = Write(*ResidentialEstate(), "residential-estate.prt") && ok;
    return ok ? 0 : 1;
}
