// Small plans built by hand for the plan tests: nodes with times, works between
// them with durations and kinds, degrees kept as the editing operations keep them.
#pragma once

#include "calendar/project_calendar.h"
#include "calendar/rest_days.h"
#include "core/draw_mode.h"
#include "core/zktime.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/text.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// 2024-01-01 00:00 on the program's clock.
inline constexpr std::int32_t kPlanStart = 1704038400;
inline constexpr std::int32_t kDay = 86400;

struct PlanBuilder {
    Tpertgra& plan;
    std::vector<Tvertex*> n;

    explicit PlanBuilder(Tpertgra& p) : plan(p) {}
    void Nodes(int count, float time = 0.0f)
    {
        for (int i = 0; i < count; ++i) {
            auto v = std::make_unique<Tvertex>();
            v->SetTimeValue(time);
            n.push_back(plan.AddNode(std::move(v)));
        }
    }
    Tedge* Work(int from, int to, double duration, const char* type = nullptr)
    {
        auto w = std::make_unique<Tedge>();
        w->SetDuration(duration);
        if (type) w->GetWorkdata()->SetType(type);
        Tedge* work = n[from]->AppendWork(std::move(w));
        work->SetNodes(n[from], n[to]);
        n[from]->SetOutDegree(n[from]->GetOutDegree() + 1);
        n[to]->SetInDegree(n[to]->GetInDegree() + 1);
        return work;
    }
    // A fixed project start and rest intervals given as first and last calendar
    // day counted from it, each ending where the next day begins.
    void Calendar(const std::vector<std::pair<int, int>>& restDays = {})
    {
        plan.SetProjectStart(TZkTime(kPlanStart));
        TPertTime_out rest;
        for (auto [first, last] : restDays)
            rest.Intervals.push_back(Ttimeintval(kPlanStart + first * kDay, kPlanStart + (last + 1) * kDay));
        plan.SetRestDays(rest);
    }
    Tedge* Named(Tedge* work, const std::string& name)
    {
        work->SetName(name);
        return work;
    }
    void Schedule()
    {
        plan.SortTopologically();
        plan.CalculateTimesAllParts();
        plan.UpdateNodeTimes();
        plan.SortTopologically();
        plan.CalculateTimes();
    }
};

// Works one after the other with these durations in the time-scaled network,
// numbered, calculated and laid out: the plan the window tests press on.
inline std::unique_ptr<Tpertgra> TimeScaledChain(const std::vector<double>& durations)
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar();
    plan->SetViewKind(1);
    b.Nodes(static_cast<int>(durations.size()) + 1);
    for (std::size_t i = 0; i < durations.size(); ++i)
        b.Work(static_cast<int>(i), static_cast<int>(i) + 1, durations[i]);
    plan->RenumberAndRecalculate();
    plan->Refresh(TPertDrawMode());
    return plan;
}

// A small site plan of five named works and a dummy over a rest weekend, one
// work moved to a second row, with a title: the plan the picture and print
// tests draw. The caller refreshes it after any settings of its own.
inline void BuildSitePlan(Tpertgra& plan)
{
    PlanBuilder b(plan);
    b.Calendar({{5, 6}});
    plan.SetViewKind(1);
    plan.SetOrigin(20.0, 90.0);
    b.Nodes(6);
    b.Named(b.Work(0, 1, 4.0), platform::Utf8ToGbk("基础开挖"));
    b.Named(b.Work(1, 2, 3.0), platform::Utf8ToGbk("垫层浇筑"));
    b.Named(b.Work(1, 3, 6.0), platform::Utf8ToGbk("钢筋绑扎"));
    b.Named(b.Work(2, 4, 2.5), platform::Utf8ToGbk("模板安装"));
    b.Named(b.Work(3, 5, 5.0), platform::Utf8ToGbk("混凝土浇筑"));
    b.Work(4, 3, 0.0, "\xd0\xe9\xb9\xa4\xd7\xf7"); // dummy
    plan.RenumberAndRecalculate();
    b.n[2]->GetFirstWork()->SetRow(1);
    b.n[4]->SetRow(1);
    plan.SetTitle(platform::Utf8ToGbk("综合楼进度计划"));
}
