/*
 * Creates charts whose rows use the chart's own text layout, deletes them, and exposes them as
 * TGanttState.
 */
#include "gantt/gantt.h"

Tgantt::Tgantt() { rows.SetTextLayout(&textLayout); }

Tgantt::~Tgantt() = default;

TGanttState& GanttState(Tgantt& chart) { return chart; }

const TGanttState& GanttState(const Tgantt& chart) { return chart; }

void TGanttChartDeleter::operator()(Tgantt* chart) const { delete chart; }

TGanttChartPtr NewGanttChart() { return TGanttChartPtr(new Tgantt); }
