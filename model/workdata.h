// Everything the planner states about one work apart from its place in the
// network, and the last schedule written into it. A plain value: copies share
// nothing with their source.
//
// Texts are GBK byte strings. The resources are held twice: the typed resource
// list is what the file stores and the work dialog edits; the resource uses are
// rebuilt from it and are what sums, the Gantt columns and the resource curves read.
#pragma once

#include "core/font_brush.h"
#include "platform/datetime.h"
#include "platform/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPrjCalendar;

class Tworkdata {
public:
    Tworkdata();
    Tworkdata(const Tworkdata& source);
    Tworkdata& operator=(const Tworkdata& source);
    ~Tworkdata();

    void SetDefaults();
    void Assign(const Tworkdata& source);
    bool IsEqual(const Tworkdata* other) const;
    std::unique_ptr<Tworkdata> Clone() const;

    double GetDuration() const { return duration; }
    void SetDuration(double d) { duration = d; }
    double GetStart() const { return start; }
    void SetStart(double s) { start = s; }
    double GetFinish() const { return start + duration; }
    double GetProgressPoint() const { return start + duration * completionRatio; }
    TDateTime GetStartDate(const TPrjCalendar* calendar, std::int32_t mode) const;
    std::string GetName() const { return name; }
    void SetName(std::string text) { name = std::move(text); }
    std::string GetType() const { return type; }
    void SetType(std::string text) { type = std::move(text); }
    // 0: real work, 1: dummy work; other values change nothing.
    void SetDummy(std::int32_t flag);
    double GetQuantity() const { return quantity; }

    // Record in the plan file (version 6 written; every older layout read).
    void SaveToFile(int handle) const;
    void LoadFromFile(int handle);
    void LoadFromFileV2To5(std::uint32_t version, int handle);
    void LoadFromFileOld(int handle, double programVersion);

    double duration = 0.0;
    double start = 0.0;
    std::string captionText;
    std::int32_t groupNumber = 0;
    std::string groupName;
    double quantity = 0.0;
    std::string name;
    TZkFont font;
    bool customFont = false;
    bool customLineWidth = false;
    bool customLineColor = false;
    bool customLineStyle = false;
    double milestoneWidth = -100.0;
    std::int32_t lineWidth = 1;
    TColor lineColor = clYellow;
    std::string lineStyle;
    std::int32_t ownBarStyleFlag = 0;
    std::int32_t placement = 0;
    std::int32_t namePosition = 0;
    std::string type;
    double earliestStart = 0.0;
    double latestStart = 0.0;
    bool critical = false;
    std::string quantityUnit;
    std::string budgetCategory;
    std::string spareText;
    std::int32_t workNumber = 0;
    double completionRatio = -0.01;
};
