// What the new-plan dialog decides: the choices it starts with for a fresh plan
// and how the choices made are written into that plan.
#pragma once

#include "platform/datetime.h"
#include "platform/types.h"

class Tpertgra;

// The dialog's controls as plain values.
struct TCreatePlanChoices {
    UnicodeString title;
    TDateTime date = 0; // the date picker; only its whole day counts
    TDateTime time = 0; // the time picker; only its time of day counts
    int drawMode = 0;   // 0 "网络图", 1 "横道图"
    bool operator==(const TCreatePlanChoices&) const = default;
};

class TfmCreatePertInfCtr {
public:
    // The title edit always starts with "工程项目进度计划"; both pickers show the
    // plan's start; the network is chosen unless the plan shows the Gantt chart.
    static TCreatePlanChoices Fill(const Tpertgra& plan);
    // OK: the title (GBK) becomes the network's and the Gantt chart's title;
    // the date's day plus the time's time of day, cut to the whole hour, the
    // project start; "横道图" the Gantt view (0), "网络图" the time-scaled network (1).
    static void Apply(Tpertgra& plan, const TCreatePlanChoices& choices);
};
