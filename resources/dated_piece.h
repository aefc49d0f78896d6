// One dated piece of a resource's usage: a resource record over an interval of
// seconds [start, end), whose amount is the amount used per day, and the drawing
// kind of the resource curve. Usage profiles are lists of such pieces.
#pragma once

#include "core/zktime.h"
#include "platform/datetime.h"
#include "resources/resource_record.h"

#include <cstdint>

class TRecSource_dt {
public:
    // Both bounds the current time; every creator sets the interval before it
    // hands the piece on.
    TRecSource_dt() = default;
    TRecSource_dt(std::int32_t startSeconds, std::int32_t endSeconds);

    void SetInterval(TDateTime start, TDateTime end);
    void SetIntervalSeconds(std::int32_t startSeconds, std::int32_t endSeconds);
    void GetInterval(double& start, double& end) const;
    // Inline: building a profile compares piece bounds many times.
    std::int32_t GetStartSeconds() const { return start_.GetSeconds(); }
    std::int32_t GetEndSeconds() const { return end_.GetSeconds(); }

    // Copies the whole record in; times and kind stay.
    void SetRecSource(const TRecSource& record) { record_.Assign(record); }
    const TRecSource& GetRecSource() const { return record_; }

    double GetPerDayAmount() const { return record_.Amount; }
    void SetPerDayAmount(double amount) { record_.Amount = amount; }

    // Drawing kind of the curve: 0 straight line, 1 histogram, 2 curve.
    std::int32_t Kind = 0;

private:
    TZkTime start_;
    TZkTime end_;
    TRecSource record_;
};
