// One datum shown for a work (a Gantt column, a text at a Gantt bar, or a custom
// information field and its value), and the lists such items are kept in.
//
// An item stands for its datum by the pair (index, data kind): kinds 0 to 13 are
// the standard data (group number ... free float), -1 a custom information field
// numbered by its index, -2 and -3 the amount and the daily amount of the
// resource whose identifier is the index. Every lookup in a list matches that
// pair and takes the first match in list order.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <string>
#include <vector>

class TGanttShowData {
public:
    TGanttShowData(int index, int kind);

    void SetDefaults();
    void SetKind(int kind) { DataKind = kind; }
    int GetKind() const { return DataKind; }
    // The texts become exactly this one text.
    void SetText(const UnicodeString& text);
    // The texts joined without a separator.
    UnicodeString GetText() const;
    // Replaces texts, width, alignment and shown; kind, index, reserved and merge stay.
    void Set(const std::vector<std::string>& texts, double width, int alignment, bool shown);
    void Get(std::vector<std::string>& texts, double& width, int& alignment) const;
    bool IsEqual(const TGanttShowData& other) const;
    // Every field agrees exactly (IsEqual allows a small width difference).
    friend bool operator==(const TGanttShowData&, const TGanttShowData&) = default;

    void SaveToFile(int handle) const;
    void LoadFromFile(int handle);

    std::int32_t DataKind = -1;
    std::int32_t Index = 0;
    std::vector<std::string> Texts; // GBK; the column title, a bar-text label or a field's value
    std::int32_t Reserved = 0;      // kept, copied, compared and stored; nothing else uses it
    double Width = 0.0;
    std::int32_t Alignment = 0; // 0 left, 1 centre, 2 right
    bool Shown = true;
    bool Merge = false; // equal neighbouring cells of the column merge
};

using TShowDataList = std::vector<TGanttShowData>;

// Title of a custom information field that was just added.
inline constexpr char16_t kNewCustomInfoTitle[] = u"新自定义信息";

int IndexOfShowData(const TGanttShowData& item, const TShowDataList& list);
// One line per item, its joined texts; lines already there stay.
void AddShowDataToStrings(std::vector<UnicodeString>& lines, const TShowDataList& list);
// Inserts a copy before the item at the position; a position outside the list appends it.
void InsertShowDataItem(TShowDataList& list, int position, const TGanttShowData& item);
// Replaces the item at the position, or appends when the position is outside the list.
void SetShowDataItemAt(TShowDataList& list, int position, const TGanttShowData& item);
TShowDataList GetShownShowDataItems(const TShowDataList& list);
TShowDataList GetStandardShowDataItems(const TShowDataList& list);
TShowDataList GetCustomInfoItems(const TShowDataList& list);
void SetShowDataShown(int index, int kind, bool shown, TShowDataList& list);
void UpdateShowDataItem(const TGanttShowData& item, TShowDataList& list);
bool IsEqualShowDataList(const TShowDataList& a, const TShowDataList& b);
void AssignShowDataList(TShowDataList& destination, const TShowDataList& source);
int GetMaxCustomInfoIndex(const TShowDataList& list);
void SetShowDataTexts(TShowDataList& list, int index, int kind, const std::vector<std::string>& texts);
// Appends a new custom information field numbered one above the largest in use; returns its index.
int AddNewCustomInfoItem(TShowDataList& list);
bool RemoveCustomInfoItem(TShowDataList& list, int index);
void AddShowDataItemUnique(const TGanttShowData& item, TShowDataList& list);
void DeleteShowDataItem(int index, int kind, TShowDataList& list);
bool FindShowDataItem(int index, int kind, TGanttShowData& item, const TShowDataList& list);

// List record: int32 count, then the item records.
void WriteShowDataList(const TShowDataList& list, int handle);
void ReadShowDataList(TShowDataList& list, int handle);
