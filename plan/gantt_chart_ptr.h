// How the plan owns its Gantt charts while it sees them only through a forward
// declaration: they are made and deleted where their type is known.
#pragma once

#include <memory>

class Tgantt;

struct TGanttChartDeleter {
    void operator()(Tgantt* chart) const;
};
using TGanttChartPtr = std::unique_ptr<Tgantt, TGanttChartDeleter>;
TGanttChartPtr NewGanttChart();
