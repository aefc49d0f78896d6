// Small plans built by hand for the plan tests: nodes with times, works between
// them with durations and kinds, degrees kept as the editing operations keep them.
#pragma once

#include "calendar/project_calendar.h"
#include "calendar/rest_days.h"
#include "core/zktime.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/pertgra.h"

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
