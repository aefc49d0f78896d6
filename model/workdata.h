// Everything the planner states about one work apart from its place in the
// network, and the last schedule written into it. A plain value: copies share
// nothing with their source.
//
// Texts are GBK byte strings. The resources are held twice: the typed resource
// list is what the file stores and the work dialog edits; the resource uses are
// rebuilt from it and are what sums, the Gantt columns and the resource curves read.
#pragma once

#include "core/font_brush.h"
#include "model/default_holder.h"
#include "model/schedule_stamp.h"
#include "platform/datetime.h"
#include "platform/types.h"
#include "resources/resource_use.h"
#include "resources/work_resources.h"
#include "styles/bar_style.h"
#include "styles/show_data.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPrjCalendar;
class TPertReslist;
class TRecSource_dt;

// A work's own Gantt bar style. Few works have one, so a style that was never
// set takes no storage: it reads as the default style until it is edited.
class TOwnBarStyle {
public:
    TOwnBarStyle() = default;
    TOwnBarStyle(const TOwnBarStyle& other);
    TOwnBarStyle& operator=(const TOwnBarStyle& other);
    TOwnBarStyle(TOwnBarStyle&&) noexcept = default;
    TOwnBarStyle& operator=(TOwnBarStyle&&) noexcept = default;

    // The style, or the default style when none was set.
    const TGanttgraStyle& Get() const;
    // The style to change, made from the default style when none was set.
    TGanttgraStyle& Edit();
    void Assign(const TGanttgraStyle& style) { Edit().Assign(style); }
    // Reads a bar-style record; a record of the default style takes no storage.
    void LoadFromFile(int handle);
    bool IsEqual(const TOwnBarStyle& other) const { return Get().IsEqual(other.Get()); }

private:
    std::unique_ptr<TGanttgraStyle> style_;
};

class Tworkdata {
public:
    // The font of a new work: "宋体", 9 points, yellow.
    static const TZkFont& DefaultFont();
    static bool IsSameFont(const TZkFont& a, const TZkFont& b) { return a.GetFont() == b.GetFont(); }

    Tworkdata();
    Tworkdata(const Tworkdata& source);
    Tworkdata& operator=(const Tworkdata& source);
    ~Tworkdata();
    // Every work has one: made with new, they live in a pool of their own.
    static void* operator new(std::size_t size);
    static void operator delete(void* data, std::size_t size) noexcept;

    void SetDefaults();
    void Assign(const Tworkdata& source);
    bool IsEqual(const Tworkdata* other) const;
    std::unique_ptr<Tworkdata> Clone() const;

    double GetDuration() const { return duration; }
    // The duration of data no work holds is read by no pass: setting it moves
    // no stamp, so that the data an add is handed leaves what the passes
    // gathered to the add.
    void SetDuration(double d)
    {
        duration = d;
        if (heldByWork_.on) schedulestamp::Bump();
    }
    double GetStart() const { return start; }
    void SetStart(double s)
    {
        start = s;
        schedulestamp::BumpTime();
    }
    double GetFinish() const { return start + duration; }
    double GetProgressPoint() const { return start + duration * completionRatio; }
    // Set by the work that holds this data; a copy is nobody's until a work takes it.
    void SetHeldByWork() { heldByWork_.on = true; }
    TDateTime GetStartDate(const TPrjCalendar* calendar, std::int32_t mode) const;
    std::string GetName() const { return name; }
    void SetName(std::string text) { name = std::move(text); }
    std::string GetType() const { return type; }
    void SetType(std::string text) { type = std::move(text); }
    // 0: real work, 1: dummy work; other values change nothing.
    void SetDummy(std::int32_t flag);
    double GetQuantity() const { return quantity; }

    // Own Gantt bar style.
    bool HasOwnBarStyle() const { return ownBarStyleFlag == 1; }
    void SetOwnBarStyle(bool flag, const TGanttgraStyle& style);

    // Custom information values: one item of data kind -1 per field, found by index.
    TGanttShowData GetCustomInfo(std::int32_t index) const;
    void SetCustomInfoList(const TShowDataList& list);
    // 1 when an item was removed, else 0.
    std::int32_t RemoveCustomInfo(std::int32_t index);

    // Typed resource list and resource uses.
    TWorkReslist* GetWorkResList() { return &resList; }
    void SetWorkResources(const std::vector<TWorkRes>& rows);
    void RebuildResourceUses(std::vector<Trecsource>& uses) const;
    // Rebuilds the typed resource list from the uses, registering each resource
    // in the plan's resource list.
    void UpdateWorkResList(TPertReslist& planResources);
    std::int32_t GetResourceUseCount() const { return static_cast<std::int32_t>(resourceUses.size()); }
    void CollectResourceUses(std::vector<Trecsource*>& list);
    bool GetDatedResourceUse(TRecSource_dt* piece, const TPrjCalendar* calendar, const std::string& number,
                             double factor) const;
    UnicodeString GetResourceUseText(std::int32_t number) const;
    // Kind -2: the amount over the whole work; -3: the amount per day.
    double GetResourceCellValue(std::string number, std::int32_t kind);
    double GetResourcePerDay(std::int32_t id) const;
    double GetResourceAmountInPeriod(std::int32_t id, double periodStart, double periodLength) const;
    void RecalculateResourceAmounts();
    double GetResourceTotalByNumber(const std::string& number) const;
    double GetResourceAmountByNumberInPeriod(const std::string& number, double periodStart, double periodEnd) const;
    double GetNamedResourceTotal(const std::string& resourceName) const;
    double GetNamedResourceAmountInPeriod(const std::string& resourceName, double periodStart, double periodEnd) const;
    static std::int32_t FindResourceUse(const std::vector<Trecsource>& list, const Trecsource& use);
    static std::vector<Trecsource> MergeResourceUses(const std::vector<Trecsource>& current,
                                                     const std::vector<Trecsource>& added);
    // Counted lists of use records of the older layouts; appended to the vector.
    static void LoadResourceUses(int handle, std::vector<Trecsource>& uses);
    static void LoadResourceUsesOld(int handle, std::vector<Trecsource>& uses, double programVersion);

    // Record in the plan file (version 6 written; every older layout read).
    void SaveToFile(int handle) const;
    void LoadFromFile(int handle);
    void LoadFromFileV2To5(std::uint32_t version, int handle);
    void LoadFromFileOld(int handle, double programVersion);

    // The fields a push and a recalculation read for every work they reach,
    // kept together (copies, saves and comparisons go by field name, never by
    // layout). Works are pooled in cells of which every other one starts half a
    // cache line in, so the four times share the first 32 bytes and the mark
    // and the kind text (read up to 8 bytes into its inline buffer) the next 32:
    // each group is one line whatever the cell.
    double duration = 0.0;
    double start = 0.0;
    double earliestStart = 0.0;
    double latestStart = 0.0;
    bool critical = false;
    std::string type;
    TWorkReslist resList;
    TRareText captionText;
    std::int32_t groupNumber = 0;
    TRareText groupName;
    double quantity = 0.0;
    std::string name;
    // Name font; only works given another font hold their own.
    TDefaultHolder<TZkFont, &DefaultFont, &IsSameFont> font;
    bool customFont = false;
    bool customLineWidth = false;
    bool customLineColor = false;
    bool customLineStyle = false;
    double milestoneWidth = -100.0;
    std::int32_t lineWidth = 1;
    TColor lineColor = clYellow;
    std::string lineStyle;
    std::int32_t ownBarStyleFlag = 0;
    TOwnBarStyle ownBarStyle;
    std::int32_t placement = 0;
    std::int32_t namePosition = 0;
    std::vector<Trecsource> resourceUses;
    TRareText quantityUnit;
    TRareText budgetCategory;
    TRareText spareText;
    std::int32_t workNumber = 0;
    double completionRatio = -0.01;
    TShowDataList customInfo;
    // Not stored and not compared: set when the data came from a record older
    // than version 6, whose resources arrive as uses only; the plan's reader then
    // rebuilds the typed resource list so that the next save keeps them.
    bool readFromOlderRecord = false;

private:
    // Not stored, not compared and not copied.
    struct THeld {
        bool on = false;
        THeld() = default;
        THeld(const THeld&) {}
        THeld& operator=(const THeld&) { return *this; }
    };
    THeld heldByWork_;
};
