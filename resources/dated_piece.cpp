/*
 * Keeps the bounds as two TZkTime values, set from date-times or seconds and read back as
 * date-times; the setters leave record and kind alone and do not check the order.
 */
#include "resources/dated_piece.h"

TRecSource_dt::TRecSource_dt(std::int32_t startSeconds, std::int32_t endSeconds)
{
    SetIntervalSeconds(startSeconds, endSeconds);
}

void TRecSource_dt::SetInterval(TDateTime start, TDateTime end)
{
    start_.SetDateTime(start);
    end_.SetDateTime(end);
}

void TRecSource_dt::SetIntervalSeconds(std::int32_t startSeconds, std::int32_t endSeconds)
{
    start_ = TZkTime(startSeconds);
    end_ = TZkTime(endSeconds);
}

void TRecSource_dt::GetInterval(double& start, double& end) const
{
    start = start_.ToDateTime();
    end = end_.ToDateTime();
}
