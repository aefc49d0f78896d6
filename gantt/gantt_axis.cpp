// The Gantt chart's time axis: the table on the left takes the shown columns'
// widths, the chart starts right of it, and days map to x through the state's
// own piecewise scale.
#include "gantt/gantt.h"

#include <cmath>

double Tgantt::GetTableWidth() const
{
    double width = 0.0;
    for (const TGanttShowData& column : columns.Get())
        if (column.Shown) width += column.Width;
    return width;
}

double Tgantt::GetChartLeft() const { return GetTableWidth() + originX; }

double Tgantt::TimeToX(double left, double t) const { return left + rulerScale.TimeToX(t); }

double Tgantt::XToTime(double x) const { return rulerScale.XToTime(x - GetChartLeft()); }

bool Tgantt::IsSpanVisible(double t, double d) const { return std::fabs(GetLengthAt(t, d)) >= 1e-8; }
